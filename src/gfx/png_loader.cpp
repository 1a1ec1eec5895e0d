// PNG pictures through libpng, read from a file in memory.
//
// libpng reports errors through a function that must not return. Ours jumps
// back to the small protected step that called the library; those steps hold
// nothing with a destructor, and the C++ code around them cleans up and ends
// in the fatal error.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>

#include "base/demo_sys.h"
#include "gfx/picture.h"

namespace {

struct PngErrorState {
    std::jmp_buf returnPoint;
    bool armed = false;
};

void DemoPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::fprintf(stderr, "libpng error: %s\n", message);
    if (state->armed)
        std::longjmp(state->returnPoint, 1);
    // Not in a protected step: libpng's own return point takes over.
}

void DemoPngRead(png_structp png, png_bytep destination, png_size_t count)
{
    auto* file = static_cast<sMemFile*>(png_get_io_ptr(png));
    if (count > size_t(INT32_MAX) || VD_ReadFile(file, destination, int32_t(count)) != int32_t(count))
        png_error(png, "Read Error: file ends early");
}

// The read and information structures, released however the load ends.
struct PngReader {
    PngErrorState errors;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, &info, &endInfo); }
};

struct PngHeader {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, channels = 0;
    size_t rowBytes = 0;
};

// Creates the structures and reads the header; with `convert`, asks libpng
// for 8-bit RGB rows whatever the file holds. False after a library error.
bool ReadPngHeader(PngReader* reader, bool convert, PngHeader* header)
{
    if (setjmp(reader->errors.returnPoint))
        return false;
    reader->errors.armed = true;
    png_read_info(reader->png, reader->info);
    png_get_IHDR(reader->png, reader->info, &header->width, &header->height, &header->bitDepth,
                 &header->colourType, nullptr, nullptr, nullptr);
    if (convert) {
        png_set_expand(reader->png);
        png_set_strip_16(reader->png);
        png_set_strip_alpha(reader->png);
        png_set_gray_to_rgb(reader->png);
        png_set_interlace_handling(reader->png);
        png_read_update_info(reader->png, reader->info);
        header->bitDepth = png_get_bit_depth(reader->png, reader->info);
        header->channels = png_get_channels(reader->png, reader->info);
        header->rowBytes = png_get_rowbytes(reader->png, reader->info);
    }
    reader->errors.armed = false;
    return true;
}

bool ReadPngRows(PngReader* reader, png_bytepp rows)
{
    if (setjmp(reader->errors.returnPoint))
        return false;
    reader->errors.armed = true;
    png_read_image(reader->png, rows);
    reader->errors.armed = false;
    return true;
}

[[noreturn]] void PngFailed(const char* name) { DemoFatalError("DemoLoadPng24to32: Could not load %s", name); }

} // namespace

void DemoPngDecode(sMemFile* file, const char* name, Pixel* destination, bool queryOnly, int& width, int& height)
{
    if (!file->valid)
        PngFailed(name);
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.errors, DemoPngError, nullptr);
    if (!reader.png)
        PngFailed(name);
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        PngFailed(name);
    reader.endInfo = png_create_info_struct(reader.png);
    if (!reader.endInfo)
        PngFailed(name);
    png_set_read_fn(reader.png, file, DemoPngRead);

    PngHeader header;
    if (!ReadPngHeader(&reader, !queryOnly, &header))
        PngFailed(name);
    if (queryOnly) {
        width = int(header.width);
        height = int(header.height);
        return;
    }
    // The destination holds width x height pixels: the picture must still be that size.
    if (header.width != png_uint_32(width) || header.height != png_uint_32(height) || header.channels != 3
        || header.bitDepth != 8 || header.rowBytes < size_t(header.width) * 3)
        PngFailed(name);

    std::vector<png_byte> pixels(header.rowBytes * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = pixels.data() + y * header.rowBytes;
    if (!ReadPngRows(&reader, rows.data()))
        PngFailed(name);

    Pixel* to = destination;
    for (png_uint_32 y = 0; y < header.height; ++y) {
        const png_byte* from = rows[y];
        for (png_uint_32 x = 0; x < header.width; ++x, from += 3)
            *to++ = Pixel(from[0]) << 16 | Pixel(from[1]) << 8 | Pixel(from[2]);
    }
}

void DemoLoadPng24to32(const char* fileName, Pixel* destination, bool queryOnly, int& width, int& height)
{
    sMemFile file = VD_GetFile(fileName);
    const sMemFileCloser closer{&file};
    DemoPngDecode(&file, fileName, destination, queryOnly, width, height);
}
