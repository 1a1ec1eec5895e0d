#include "game/high_scores.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "diag/log.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/game_turn.h"
#include "game/screen_layout.h"
#include "gfx/font.h"
#include "shell/keyboard.h"
#include "sound/sound.h"

namespace {

sCategory* CurrentCategory(sGameContext* context) { return context->categories[context->currentCategory]; }

// Clears the first width x 25 pixels of the text buffer and prints into it.
void StartTextBlock(sGameContext* context, int width)
{
    std::fill_n(context->textBuffer.begin(), size_t(width) * textLineHeight, 0);
    DemoSetTextTarget(context->textBuffer.data(), width, screenHeight);
}

void ShowTextBlock(sGameContext* context, int x, int y, int width)
{
    DemoBlitToScreen(context->screen, x, y, context->textBuffer.data(), width, textLineHeight);
}

void PrintCell(sGameContext* context, const RankCell& cell, int y, const char* format, ...)
    PLAT_PRINTF_FORMAT(4, 5);
void PrintCell(sGameContext* context, const RankCell& cell, int y, const char* format, ...)
{
    char text[printBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    StartTextBlock(context, cell.width);
    DemoPrintf("%s", text);
    ShowTextBlock(context, cell.x, y, cell.width);
}

// A key that types its own code as a character on the score screen.
bool IsNameKey(int key)
{
    static constexpr int symbols[] = {0x20, 0x21, 0x23, 0x24, 0x26, 0x28, 0x29, 0x2A,
                                      0x2B, 0x2C, 0x2D, 0x2E, 0x3C, 0x3D, 0x3E, 0x3F};
    return std::find(std::begin(symbols), std::end(symbols), key) != std::end(symbols) ||
           (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

// A table that could not be read takes no new entry: its file is the
// player's stored table, not the defaults shown in its place.
bool ScoreMakesTable(sGameContext* context)
{
    const int32_t score = context->game->score;
    if (CurrentCategory(context)->rankFileUnreadable) return false;
    const auto& ranks = CurrentCategory(context)->ranks;
    return std::any_of(ranks.begin(), ranks.end(), [score](const sRank& rank) { return rank.score < score; });
}

} // namespace

void PrintCentered(sGameContext* context, int y, const char* format, ...)
{
    char text[printBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    // Only the first line is shown: a '/' ends it and is centred by its own
    // width; a line that wraps is shown by its first part across the whole
    // width.
    const int firstLine = int(std::strcspn(text, "/"));
    StartTextBlock(context, centredTextWidth);
    DemoPrintf("%.*s", firstLine, text);
    const int width = textLineY > 0 ? centredTextWidth : DemoGetTextX();
    if (width <= 0) return;
    StartTextBlock(context, width);
    DemoPrintf("%.*s", firstLine, text);
    ShowTextBlock(context, (screenWidth - width) / 2, y, width);
}

void DrawRankTable(sGameContext* context)
{
    const sCategory* category = CurrentCategory(context);
    if (category->rankFileUnreadable) {
        PrintCentered(context, rankTableY, "%s", unreadableTableLine);
        return;
    }
    for (int i = 0; i < rankCount; ++i) {
        const int y = rankTableY + textLineHeight * i;
        PrintCell(context, rankNumberCell, y, "#%d.", i + 1);
        PrintCell(context, rankNameCell, y, "%s", category->ranks[i].name.c_str());
        PrintCell(context, rankScoreCell, y, "%d", category->ranks[i].score);
    }
}

void InsertRank(sGameContext* context, const String& name, int32_t score)
{
    sCategory* category = CurrentCategory(context);
    if (category->rankFileUnreadable) {
        LogPrint("!!![ZUBMENU] %s was not read: the score %d of %s is not kept", category->rankFileName.c_str(),
                 score, name.c_str());
        return;
    }
    auto& ranks = category->ranks;
    const auto place = std::find_if(ranks.begin(), ranks.end(), [score](const sRank& rank) { return rank.score < score; });
    if (place != ranks.end()) {
        std::move_backward(place, ranks.end() - 1, ranks.end());
        *place = sRank{name, score};
    }
    WriteRankFile(category);
}

void OpenScoreScreen(sGameContext* context)
{
    context->redraw = true;
    context->screenState = ScreenScore;
    sCategory* category = CurrentCategory(context);
    if (!category->rankFileUnreadable) return;
    category->ranks = defaultRanks;
    ReadRankFile(category);
    if (!category->rankFileUnreadable) {
        LogPrint("   [ZUBMENU] Rank file %s read now", category->rankFileName.c_str());
        return;
    }
    LogPrint("!!![ZUBMENU] %s still cannot be read: this score of %d cannot be kept", category->rankFileName.c_str(),
             context->game->score);
    std::fprintf(stderr, "The high scores of %s cannot be read (%s): this score of %d cannot be kept.\n",
                 category->name.c_str(), category->rankFileProblem.c_str(), context->game->score);
}

void HighScoreFrame(sGameContext* context)
{
    if (context->redraw) {
        context->redraw = false;
        DemoCopyScreen(context->screen, context->scorePicture.data());
        PrintCentered(context, categoryNameY, "%s", CurrentCategory(context)->name.c_str());
        DrawRankTable(context);
    }
    if (DemoKeyWaiting() && DemoGetKey() == VK_ESCAPE) {
        DemoSoundPlaySample(context->selectSample);
        context->redraw = true;
        context->screenState = ScreenMenu;
    }
}

void ScoreFrame(sGameContext* context)
{
    const bool madeTable = ScoreMakesTable(context);
    if (context->redraw) {
        context->redraw = false;
        DemoCopyScreen(context->screen, context->scorePicture.data());
        PrintCentered(context, categoryNameY, "%s", CurrentCategory(context)->name.c_str());
        PrintCentered(context, scoreLineY, "your score: %d", context->game->score);
        if (madeTable) PrintCentered(context, playerNameY, "%s<", context->playerName.c_str());
        if (CurrentCategory(context)->rankFileUnreadable) PrintCentered(context, playerNameY, "%s", scoreNotKeptLine);
        DrawRankTable(context);
    }
    if (!DemoKeyWaiting()) return;
    const int key = DemoGetKey();
    if (!madeTable) {
        if (key == VK_ESCAPE) {
            DemoSoundPlaySample(context->selectSample);
            context->redraw = true;
            context->screenState = ScreenHighScores;
        }
        return;
    }
    if (key == VK_ESCAPE || key == VK_RETURN) {
        DemoSoundPlaySample(context->selectSample);
        context->redraw = true;
        context->screenState = ScreenHighScores;
        InsertRank(context, String(context->playerName), context->game->score);
    }
    if (key == VK_BACK) {
        if (!context->playerName.empty()) context->playerName.pop_back();
        context->redraw = true;
        DemoSoundPlaySample(context->backSample);
    }
    if (context->playerName.size() >= maxPlayerName) return;
    if (IsNameKey(key)) {
        DemoSoundPlaySample(context->typeSample);
        context->playerName += char(key);
        context->redraw = true;
    }
}
