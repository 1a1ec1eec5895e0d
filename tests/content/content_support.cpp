#include "content_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include "support/test_support.h"

int Picture::brightest(int x, int y) const {
    const uint8_t* p = at(x, y);
    return std::max({p[0], p[1], p[2]});
}

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf back;
};

void JpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1); }

Picture DecodeJpeg(const fs::path& path) {
    Picture pic;
    std::string bytes = ReadBytes(path);
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        ADD_FAILURE() << "libjpeg cannot decode " << path;
        return Picture{};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    pic.width = int(info.output_width);
    pic.height = int(info.output_height);
    pic.rgb.resize(size_t(pic.width) * pic.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pic.rgb.data() + size_t(info.output_scanline) * pic.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pic;
}

Picture DecodePng(const fs::path& path) {
    Picture pic;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ADD_FAILURE() << "cannot open " << path;
        return pic;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        ADD_FAILURE() << "libpng cannot decode " << path;
        return Picture{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 w, h;
    int depth, type;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    pic.width = int(w), pic.height = int(h), pic.colourType = type, pic.bitDepth = depth;
    if (type == PNG_COLOR_TYPE_RGB && depth == 8) {
        pic.rgb.resize(size_t(w) * h * 3);
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = pic.rgb.data() + size_t(y) * w * 3;
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return pic;
}

void MakeCategory(const fs::path& root, const std::string& folder, const std::string& name, const std::string& questions) {
    fs::create_directories(root / folder);
    WriteBytes(root / folder / "info.txt", name + "\r\n");
    WriteBytes(root / folder / "question.txt", questions);
}

std::vector<fs::path>& FoldersToRemove() {
    static std::vector<fs::path> folders;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit([] {
            std::error_code ec;
            for (const fs::path& p : FoldersToRemove()) fs::remove_all(p, ec);
        });
    }
    return folders;
}

// Beside the output, not in it: the tests compare the output's file list.
fs::path SampleStamp(const fs::path& out) { return fs::path(out).concat(".made"); }

}  // namespace

Picture LoadPicture(const fs::path& path) {
    std::string ext = path.extension().string();
    if (ext == ".png") return DecodePng(path);
    return DecodeJpeg(path);
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::path ScratchFolder(const std::string& name) {
    fs::path p = MakeScratchFolder("content_" + name);
    FoldersToRemove().push_back(p);
    return p;
}

ToolRun RunZubassets(const fs::path& out, const fs::path& content) {
    ToolRun run;
    fs::path log = fs::temp_directory_path() / ("zub_content_" + std::to_string(getpid()) + ".log");
    pid_t child = fork();
    if (child == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1), dup2(fd, 2);
        execl(ZUBASSETS_PATH, ZUBASSETS_PATH, out.c_str(), content.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadBytes(log);
    fs::remove(log);
    return run;
}

const fs::path& TestContent() {
    static const fs::path root = [] {
        fs::path r = ScratchFolder("content");
        MakeCategory(r, "alpha", "Alpha Test",
                     "[xxflag_jp.png]Which country has this flag?|4|Japan|Palau|Laos|Peru|0|\n"
                     "Two plus two?|3|3|4|5|1|\n");
        MakeCategory(r, "beta", "Beta Quiz", "Which is a colour?|2|Red|Dog|0|\r\n");
        // One question for every picture the picture tests look at.
        std::string pictures;
        for (const char* name : kPictureKindSamples) pictures += std::string("[xx") + name + "]What is this?|2|a|b|0|\n";
        MakeCategory(r, "gamma", "Gamma Pictures", pictures);
        fs::create_directories(r / "not a category");  // no info.txt: skipped
        return r;
    }();
    return root;
}

const fs::path& TestOutput() {
    static const fs::path out = [] {
        // Made once for the whole run by the sample fixture; by hand, here.
        const char* made = std::getenv(kSampleOutputVariable);
        if (made && *made && fs::exists(SampleStamp(made))) return fs::path(made);
        fs::path o = ScratchFolder("out");
        ToolRun run = RunZubassets(o, TestContent());
        EXPECT_EQ(run.status, 0) << run.output;
        return o;
    }();
    return out;
}

int MakeSampleOutput(const fs::path& out) {
    std::error_code ignored;
    fs::remove(SampleStamp(out), ignored);
    fs::remove_all(out, ignored);
    fs::create_directories(out);
    ToolRun run = RunZubassets(out, TestContent());
    std::fputs(run.output.c_str(), stdout);
    if (run.status != 0) return 1;
    WriteBytes(SampleStamp(out), "");
    return 0;
}

fs::path StockContent() { return ZUB_CONTENT_DIR; }

const fs::path& StockOutput() {
    static const fs::path out = ZUB_STOCK_ASSETS;
    return out;
}

std::vector<fs::path> ListFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root));
    std::sort(files.begin(), files.end());
    return files;
}
