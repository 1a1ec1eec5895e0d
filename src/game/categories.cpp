#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/screen_picture.h"
#include "platform/platform_files.h"

const std::array<sRank, rankCount> defaultRanks = {{
    {"tovel", 20}, {"munt", 19}, {"h-bop", 18}, {"pellard", 17},
    {"h-bop", 16}, {"munt", 14}, {"pellard", 12}, {"tovel", 10},
}};

bool IsCategoryArchiveName(const String& name)
{
    constexpr size_t extensionLength = 4;
    return name.size() >= extensionLength &&
           VD_SameNameIgnoringCase(name.c_str() + name.size() - extensionLength, ".zbk");
}

namespace {

// The "*.zbk" files of the working directory, sorted by name for an order
// that does not depend on the file system.
std::vector<String> ListCategoryArchives()
{
    std::vector<String> names = PlatListFiles(".");
    std::erase_if(names, [](const String& name) { return !IsCategoryArchiveName(name); });
    std::sort(names.begin(), names.end());
    return names;
}

String FirstLine(const sMemFile& file)
{
    const char* text = reinterpret_cast<const char*>(file.data);
    const size_t size = file.size > 0 ? size_t(file.size) : 0;
    const char* lineFeed = size ? static_cast<const char*>(std::memchr(text, '\n', size)) : nullptr;
    return String(text, lineFeed ? size_t(lineFeed - text) : size);
}

} // namespace

sCategory* LoadCategory(sCategory* category, const String& archiveFileName)
{
    category->hiddenMode = false;
    category->archive = VD_OpenLib(new sDemoLib, archiveFileName);
    category->infoPicture = LoadScreenPicture("info.jpg", infoPictureWidth, infoPictureHeight);
    category->gameInfoPicture = LoadScreenPicture("gameinfo.jpg", questionPictureSize, questionPictureSize);
    category->questionPicture.assign(size_t(questionPictureSize) * questionPictureSize, 0);

    category->questionCount = 0;
    category->questions.clear();
    LoadQuestions(category);

    sMemFile info = VD_GetFile("info.txt");
    category->name = FirstLine(info);
    VD_CloseFile(&info);
    LogPrint("   [CATEGORIE] Loaded categorie: %s", category->name.c_str());

    category->ranks = defaultRanks;
    category->rankFileName = RankFileNameFor(archiveFileName);
    ReadRankFile(category);
    return category;
}

void InitCategories(sGameContext* context)
{
    LogPrint("   [ZUBMENU] Initializing categories");
    context->categoryCount = 0;
    const std::vector<String> archives = ListCategoryArchives();
    if (archives.empty())
        DemoFatalError("No quiz category found: there is no *.zbk file in the working directory");
    size_t leftOut = 0;
    for (const String& archive : archives) {
        if (context->categoryCount == maxCategories) {
            LogPrint("!!![ZUBMENU] Too many categories (at most %d): %s is left out", maxCategories,
                     archive.c_str());
            ++leftOut;
            continue;
        }
        sCategory* category = LoadCategory(new sCategory, archive);
        context->categories[context->categoryCount] = category;
        category->hiddenMode = context->hiddenMode;
        ++context->categoryCount;
    }
    if (leftOut) {
        // On standard error too, not only in the log: a terminal shows it.
        const String& first = archives[archives.size() - leftOut];
        char message[512];
        std::snprintf(message, sizeof message,
                      "ZUB plays at most %d categories: %zu %s left out, in file-name order from %s on",
                      maxCategories, leftOut, leftOut == 1 ? "archive is" : "archives are", first.c_str());
        std::fprintf(stderr, "%s\n", message);
        LogPrint("!!![ZUBMENU] %s", message);
    }
    context->currentCategory = 0;
    VD_MakeArchiveCurrent(context->archive);
}
