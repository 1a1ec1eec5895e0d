#include "game/game_turn.h"

#include <algorithm>

#include "diag/log.h"
#include "game/category.h"
#include "game/question_screen.h"
#include "game/screen_layout.h"
#include "game/screen_picture.h"
#include "game/timer_bar.h"
#include "gfx/font.h"
#include "shell/demo_time.h"
#include "shell/keyboard.h"
#include "sound/sound.h"

namespace {

// The time left is counted in whole hundredths of a second: a question
// times out once less than one is left, at questionTime - 9 ms.
bool QuestionTimedOut(uint32_t elapsed)
{
    constexpr int64_t msPerCount = 10;
    return (int64_t(questionTime) - int64_t(elapsed)) / msPerCount <= 0;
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
    {
        // A picture question's picture is looked up in its category's archive.
        const sCurrentArchiveScope categoryArchive(game->category->archive);
        game->question = PrepareQuestion(game->category);
    }
    game->redraw = true;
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
    game->score += TimerBarPoints(DemoTime() - game->questionStartTime);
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
        DrawTimerBar(game->screen);
        DrawQuestionScreen(game->screen, game->question, &game->textBuffer);
    }
    DrawScore(game);
    game->barPosition = UpdateTimerBar(game->screen, DemoTime() - game->questionStartTime, game->barPosition);

    if (!game->hiddenMode && QuestionTimedOut(DemoTime() - game->questionStartTime)) {
        DemoSoundPlaySample(game->wrongSample);
        NextQuestion(game);
        // The tenth question timed out: the next frame ends the game as after
        // a tenth answer, and a key waiting now is left for the score screen
        // rather than answering the eleventh question, which is never shown.
        if (TenQuestionsPlayed(game)) return TurnGoOn;
    }

    if (DemoKeyWaiting()) {
        const int key = DemoGetKey();
        if (key >= '1' && key < '1' + shownAnswers) {
            AnswerQuestion(game, key - '1');
        } else if (key == VK_ESCAPE) {
            DemoSoundPlaySample(leaveSample);
            return TurnLeft;
        }
    }
    LogPrint("after keys");
    return TurnGoOn;
}
