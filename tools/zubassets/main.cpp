// zubassets OUTDIR CONTENTDIR
//
// Writes, for every folder of CONTENTDIR that holds an info.txt, the
// category's pictures, its info.txt and question.txt and the pictures its
// questions name into OUTDIR/<folder>, and the names of those files, one a
// line in archive order, into OUTDIR/<folder>.files for the build to pack;
// then the interface files into OUTDIR/interface.
// The output depends only on the inputs: every run writes the same bytes.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/question_file.h"
#include "generators.h"
#include "image_io.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pictures the questions name, in order of first use, read by the game's
// rules; a line the game would refuse stops the generation.
std::vector<std::string> QuestionPictures(const std::string& folder, std::string bytes, int* questionCount) {
    sMemFile file;
    file.data = reinterpret_cast<uint8_t*>(bytes.data());
    file.size = int32_t(std::min<size_t>(bytes.size(), INT32_MAX));
    std::vector<std::string> pictures;
    std::string line;
    int lineNumber = 0, refused = 0;
    int& questions = *questionCount;
    questions = 0;
    while (file.position < file.size) {
        ++lineNumber;
        sQuestion question;
        std::optional<sQuestionFault> fault = ReadQuestionLine(&file, &line);
        if (!fault) fault = ParseQuestionLine(line, &question);
        if (fault) {
            std::fprintf(stderr, "zubassets: %s/question.txt:%d: %s\n", folder.c_str(), lineNumber,
                         DescribeQuestionFault(*fault).c_str());
            ++refused;
            continue;
        }
        ++questions;
        if (!IsPictureQuestion(question.text)) continue;
        const std::string name = QuestionPictureName(question.text);
        if (std::find(pictures.begin(), pictures.end(), name) == pictures.end()) pictures.push_back(name);
    }
    if (refused) throw std::runtime_error(folder + "/question.txt has lines the game cannot load");
    if (questions == 0) throw std::runtime_error(folder + "/question.txt holds no question");
    return pictures;
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void GenerateCategory(const fs::path& outRoot, const fs::path& source) {
    const std::string folder = source.filename().string();
    const fs::path out = outRoot / folder;
    fs::create_directories(out);

    const std::string info = ReadFile(source / "info.txt");
    const std::string questions = ReadFile(source / "question.txt");
    const std::string title = FirstLine(info);
    if (title.empty()) throw std::runtime_error(folder + "/info.txt: the first line (the name) is empty");

    int questionCount = 0;
    const std::vector<std::string> pictures = QuestionPictures(folder, questions, &questionCount);

    WriteText(out / "info.txt", info);
    WriteText(out / "question.txt", questions);
    GenerateCategoryArt(out, folder, title);
    for (const std::string& name : pictures) {
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
            throw std::runtime_error(folder + "/question.txt: picture name '" + name + "' is not a plain file name");
        if (fs::is_regular_file(source / name)) {
            WriteText(out / name, ReadFile(source / name));
        } else if (!GenerateQuestionPicture(out, name)) {
            throw std::runtime_error(folder + "/question.txt names the picture '" + name +
                                     "', which is neither in the folder nor one zubassets can draw");
        }
    }
    std::string entries = "info.jpg\ngameinfo.jpg\ninfo.txt\nquestion.txt\n";
    for (const std::string& name : pictures) entries += name + "\n";
    WriteText(outRoot / (folder + ".files"), entries);
    std::printf("zubassets: %s \"%s\": %d questions, %zu pictures\n", folder.c_str(), title.c_str(), questionCount,
                pictures.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zubassets OUTDIR CONTENTDIR\n");
        return 2;
    }
    try {
        const fs::path outRoot = argv[1], contentDir = argv[2];
        // The categories first: a question file the game would refuse stops
        // the run before the long work of the interface.
        std::vector<fs::path> categories;
        for (const fs::directory_entry& e : fs::directory_iterator(contentDir))
            if (e.is_directory() && fs::is_regular_file(e.path() / "info.txt")) categories.push_back(e.path());
        std::sort(categories.begin(), categories.end());
        for (const fs::path& c : categories) GenerateCategory(outRoot, c);

        const fs::path interface = outRoot / "interface";
        fs::create_directories(interface);
        GenerateFontSheet(interface);
        GenerateBackgrounds(interface);
        GenerateCursor(interface);
        GenerateSounds(interface);
        GenerateMusic(interface);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zubassets: %s\n", e.what());
        return 1;
    }
    return 0;
}
