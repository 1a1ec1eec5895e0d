#include <algorithm>

#include "diag/log.h"
#include "game/game_turn.h"
#include "gfx/font.h"

namespace {

constexpr int textX = 100, textY = 200, textHeight = 75;
constexpr int answersX = 100, answersY = 320, answersHeight = 100;
constexpr int answerTextX = 30;
constexpr int pictureX = 100, pictureY = 30;

void ClearText(sGame* game)
{
    std::fill(game->textBuffer.begin(), game->textBuffer.end(), 0);
    DemoSetTextTarget(game->textBuffer.data(), gameTextWidth, gameTextHeight);
}

} // namespace

void DrawQuestionScreen(sGame* game)
{
    LogPrint("preparing question");
    const sRetrivedQuestion& question = game->question;
    ClearText(game);
    DemoPrintf("%s", question.text.c_str());
    DemoBlitToScreen(game->screen, textX, textY, game->textBuffer.data(), gameTextWidth, textHeight);

    ClearText(game);
    for (int i = 0; i < question.answerCount; ++i) {
        DemoPrintf("%d.", i + 1);
        DemoSetTextX(answerTextX);
        DemoPrintf("%s", question.answers[i].c_str());
        DemoNewLine();
    }
    DemoBlitToScreen(game->screen, answersX, answersY, game->textBuffer.data(), gameTextWidth, answersHeight);

    DemoBlitScreenOrder(game->screen, pictureX, pictureY, question.picture, questionPictureSize,
                        questionPictureSize);
    LogPrint("preparing question done");
}
