// zubassets OUTDIR CONTENTDIR
//
// Writes the interface files into OUTDIR/interface and, for every folder of
// CONTENTDIR that holds an info.txt, the category's pictures, its info.txt and
// question.txt and the pictures its questions name into OUTDIR/<folder>.
// The output depends only on the inputs: every run writes the same bytes.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "generators.h"
#include "image_io.h"
#include "question_file.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void generateCategory(const fs::path& outRoot, const fs::path& source) {
    const std::string folder = source.filename().string();
    const fs::path out = outRoot / folder;
    fs::create_directories(out);

    const std::string info = readFile(source / "info.txt");
    const std::string questions = readFile(source / "question.txt");
    const std::string title = firstLine(info);
    if (title.empty()) throw std::runtime_error(folder + "/info.txt: the first line (the name) is empty");

    QuestionFile parsed = parseQuestionFile(questions);
    for (const std::string& w : parsed.warnings) std::fprintf(stderr, "zubassets: %s/question.txt %s\n", folder.c_str(), w.c_str());
    if (!parsed.errors.empty()) {
        for (const std::string& e : parsed.errors)
            std::fprintf(stderr, "zubassets: %s/question.txt %s\n", folder.c_str(), e.c_str());
        throw std::runtime_error(folder + "/question.txt has lines the game cannot load");
    }
    if (parsed.questions.empty()) throw std::runtime_error(folder + "/question.txt holds no question");

    writeText(out / "info.txt", info);
    writeText(out / "question.txt", questions);
    generateCategoryArt(out, folder, title);

    std::vector<std::string> pictures;
    for (const QuestionLine& q : parsed.questions)
        if (!q.picture.empty() && std::find(pictures.begin(), pictures.end(), q.picture) == pictures.end())
            pictures.push_back(q.picture);
    for (const std::string& name : pictures) {
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
            throw std::runtime_error(folder + "/question.txt: picture name '" + name + "' is not a plain file name");
        if (fs::is_regular_file(source / name)) {
            writeText(out / name, readFile(source / name));
        } else if (!generateQuestionPicture(out, name)) {
            throw std::runtime_error(folder + "/question.txt names the picture '" + name +
                                     "', which is neither in the folder nor one zubassets can draw");
        }
    }
    std::printf("zubassets: %s \"%s\": %zu questions, %zu pictures\n", folder.c_str(), title.c_str(),
                parsed.questions.size(), pictures.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zubassets OUTDIR CONTENTDIR\n");
        return 2;
    }
    try {
        const fs::path outRoot = argv[1], contentDir = argv[2];
        const fs::path interface = outRoot / "interface";
        fs::create_directories(interface);
        generateFontSheet(interface);
        generateBackgrounds(interface);
        generateCursor(interface);
        generateSounds(interface);
        generateMusic(interface);

        std::vector<fs::path> categories;
        for (const fs::directory_entry& e : fs::directory_iterator(contentDir))
            if (e.is_directory() && fs::is_regular_file(e.path() / "info.txt")) categories.push_back(e.path());
        std::sort(categories.begin(), categories.end());
        for (const fs::path& c : categories) generateCategory(outRoot, c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zubassets: %s\n", e.what());
        return 1;
    }
    return 0;
}
