#include "game/game_turn.h"

#include <algorithm>

#include "diag/log.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/screen_layout.h"
#include "gfx/font.h"
#include "shell/keyboard.h"
#include "sound/sound.h"

namespace {

// Points for a right answer: those of the timer band the bar's top is in
// (5, 4, 3 or 1), 0 from ten seconds on (only hidden mode gets there).
int PointsFor(uint32_t elapsed)
{
    // The bar's lines left, one for every 25 ms.
    const float t = float((double(questionTime) - double(elapsed)) * 0.04);
    int bandBottom = timerBarHeight;
    for (int band = 0; band < timerBandCount; ++band) {
        bandBottom -= timerBandHeights[band];
        if (t > bandBottom) return timerBandPoints[band];
    }
    return 0;
}

// Past the tenth question the game is over (hidden mode has no end).
bool TenQuestionsPlayed(const sGame* game)
{
    return !game->hiddenMode && game->questionNumber > questionsPerGame;
}

void DrawScore(sGame* game)
{
    std::fill_n(game->textBuffer.begin(), scoreBox.width * scoreBox.height, 0);
    DemoSetTextTarget(game->textBuffer.data(), scoreBox.width, gameTextHeight);
    DemoPrintf("%d", game->score);
    DemoBlitToScreen(game->screen, scoreBox.x, scoreBox.y, game->textBuffer.data(), scoreBox.width, scoreBox.height);
}

} // namespace

sGame* InitGame(sGame* game, Pixel* screen, bool hiddenMode)
{
    game->hiddenMode = hiddenMode;
    LogPrint("   [ZUBGAME] Initializing game");
    game->screen = screen;
    game->background = LoadScreenPicture("game.jpg", screenWidth, screenHeight);
    game->correctSample = DemoSoundLoadSample("correct.wav");
    game->wrongSample = DemoSoundLoadSample("wrong.wav");
    game->textBuffer.assign(size_t(gameTextWidth) * gameTextHeight, 0);
    game->redraw = true;
    game->startNewGame = false;
    return game;
}

void StartNewGame(sGame* game)
{
    game->questionNumber = 0;
    NextQuestion(game);
    game->score = 0;
    game->startNewGame = false;
}

void NextQuestion(sGame* game)
{
    sDemoLib* remembered = currentArchive;
    currentArchive = game->category->archive;
    game->question = PrepareQuestion(game->category);
    game->redraw = true;
    currentArchive = remembered;
    ++game->questionNumber;
    game->barPosition = 0;
    game->questionStartTime = DemoTime();
}

void AnswerQuestion(sGame* game, int slot)
{
    if (slot >= game->question.answerCount) return;
    if (slot != game->question.correctSlot) {
        DemoSoundPlaySample(game->wrongSample);
        NextQuestion(game);
        return;
    }
    game->score += PointsFor(DemoTime() - game->questionStartTime);
    DemoSoundPlaySample(game->correctSample);
    NextQuestion(game);
}

int GameTurnFrame(sGame* game, sCategory* category, int leaveSample)
{
    game->category = category;
    if (game->startNewGame) StartNewGame(game);
    // The eleventh question is drawn by the last answer but never shown.
    if (TenQuestionsPlayed(game)) return TurnGameOver;

    if (game->redraw) {
        game->redraw = false;
        DemoCopyScreen(game->screen, game->background.data());
        DrawTimerBar(game);
        DrawQuestionScreen(game);
    }
    DrawScore(game);
    UpdateTimerBar(game);

    const int64_t remaining = (int64_t(questionTime) - int64_t(DemoTime() - game->questionStartTime)) / 10;
    if (!game->hiddenMode && remaining <= 0) {
        DemoSoundPlaySample(game->wrongSample);
        NextQuestion(game);
        // The tenth question timed out: the next frame ends the game as after
        // a tenth answer, and a key waiting now is left for the score screen
        // rather than answering the eleventh question, which is never shown.
        if (TenQuestionsPlayed(game)) return TurnGoOn;
    }

    if (DemoKeyWaiting()) {
        const int key = DemoGetKey();
        if (key >= '1' && key <= '4') {
            AnswerQuestion(game, key - '1');
        } else if (key == VK_ESCAPE) {
            DemoSoundPlaySample(leaveSample);
            return TurnLeft;
        }
    }
    LogPrint("after keys");
    return TurnGoOn;
}
