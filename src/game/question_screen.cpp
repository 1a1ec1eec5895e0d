#include "game/question_screen.h"

#include <algorithm>

#include "diag/log.h"
#include "game/screen_layout.h"
#include "gfx/font.h"

namespace {

void ClearText(std::vector<Pixel>* textBuffer)
{
    std::fill(textBuffer->begin(), textBuffer->end(), 0);
    DemoSetTextTarget(textBuffer->data(), gameTextWidth, gameTextHeight);
}

} // namespace

void DrawQuestionScreen(Pixel* screen, const sRetrivedQuestion& question, std::vector<Pixel>* textBuffer)
{
    LogPrint("preparing question");
    ClearText(textBuffer);
    DemoPrintf("%s", question.text.c_str());
    DemoBlitToScreen(screen, questionTextBox.x, questionTextBox.y, textBuffer->data(),
                     questionTextBox.width, questionTextBox.height);

    ClearText(textBuffer);
    for (int i = 0; i < question.answerCount; ++i) {
        DemoPrintf("%d.", i + 1);
        DemoSetTextX(answerTextX);
        DemoPrintf("%s", question.answers[i].c_str());
        DemoNewLine();
    }
    DemoBlitToScreen(screen, answersBox.x, answersBox.y, textBuffer->data(), answersBox.width,
                     answersBox.height);

    DemoBlitScreenOrder(screen, questionPictureBox.x, questionPictureBox.y, question.picture,
                        questionPictureBox.width, questionPictureBox.height);
    LogPrint("preparing question done");
}
