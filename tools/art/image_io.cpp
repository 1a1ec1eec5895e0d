#include "image_io.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/platform_files.h"

namespace {

std::vector<uint8_t> ToRgb(const Image& img) {
    std::vector<uint8_t> rgb(size_t(img.width) * img.height * 3);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        rgb[i * 3 + 0] = ToByte(img.pixels[i].r);
        rgb[i * 3 + 1] = ToByte(img.pixels[i].g);
        rgb[i * 3 + 2] = ToByte(img.pixels[i].b);
    }
    return rgb;
}

struct File {
    FILE* f;
    explicit File(const std::filesystem::path& path) : f(PlatOpenFile(PlatPathName(path), "wb")) {
        if (!f) throw std::runtime_error("cannot write " + PlatPathName(path));
    }
    ~File() {
        if (f) std::fclose(f);
    }
    void close(const std::filesystem::path& path) {
        int rc = std::fclose(f);
        f = nullptr;
        if (rc != 0) throw std::runtime_error("cannot write " + PlatPathName(path));
    }
};

}  // namespace

void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    File out(path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.f) == bytes.size();
    out.close(path);
    if (!written) throw std::runtime_error("cannot write " + PlatPathName(path));
}

void WriteText(const std::filesystem::path& path, std::string_view text) {
    WriteBytes(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void WriteJpeg(const std::filesystem::path& path, const Image& img, int quality) {
    std::vector<uint8_t> rgb = ToRgb(img);
    File file(path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.f);
    cinfo.image_width = JDIMENSION(img.width);
    cinfo.image_height = JDIMENSION(img.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.next_scanline) * img.width * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    file.close(path);
}

namespace {

// 8 bits a channel, rows of width * channels bytes, deflated at zlib's
// `level` (0: stored).
void WritePngRows(const std::filesystem::path& path, int width, int height, int colourType, int channels,
                  std::span<const uint8_t> bytes, int level) {
    if (bytes.size() != size_t(width) * height * channels)
        throw std::runtime_error("bad PNG buffer for " + PlatPathName(path));
    File file(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng setup failed for " + PlatPathName(path));
    }
    // libpng reports errors by jumping back here; nothing with a destructor
    // is created between this point and the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to write " + PlatPathName(path));
    }
    png_init_io(png, file.f);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, bytes.data() + size_t(y) * width * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    file.close(path);
}

}  // namespace

void WritePngRgb(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgb,
                 int compression) {
    WritePngRows(path, width, height, PNG_COLOR_TYPE_RGB, 3, rgb, compression);
}

void WritePngRgba(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba) {
    WritePngRows(path, width, height, PNG_COLOR_TYPE_RGB_ALPHA, 4, rgba, 9);
}

void WritePng(const std::filesystem::path& path, const Image& img) {
    std::vector<uint8_t> rgb = ToRgb(img);
    WritePngRgb(path, img.width, img.height, rgb);
}
