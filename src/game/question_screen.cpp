#include "game/question_screen.h"

#include <algorithm>

#include "diag/log.h"
#include "game/game_turn.h"
#include "game/screen_layout.h"
#include "gfx/font.h"

namespace {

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
    DemoBlitToScreen(game->screen, questionTextBox.x, questionTextBox.y, game->textBuffer.data(),
                     questionTextBox.width, questionTextBox.height);

    ClearText(game);
    for (int i = 0; i < question.answerCount; ++i) {
        DemoPrintf("%d.", i + 1);
        DemoSetTextX(answerTextX);
        DemoPrintf("%s", question.answers[i].c_str());
        DemoNewLine();
    }
    DemoBlitToScreen(game->screen, answersBox.x, answersBox.y, game->textBuffer.data(), answersBox.width,
                     answersBox.height);

    DemoBlitScreenOrder(game->screen, questionPictureBox.x, questionPictureBox.y, question.picture,
                        questionPictureBox.width, questionPictureBox.height);
    LogPrint("preparing question done");
}
