/*
 * Builds small PNG, JPEG and PCX pictures in memory, so that a test decides their pixels, palettes
 * and header fields itself. The PNG and JPEG builders run libpng and libjpeg with output to
 * memory, while the PCX bytes are put together by hand. The results are plain byte vectors, which
 * a test can change or write to disk as loose files.
 */
#include "support/picture_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <jpeglib.h>
#include <png.h>

#include "files/archive.h"
#include "platform/platform_files.h"

namespace fs = std::filesystem;

namespace {

// libpng hands over its output in pieces. The pointer registered with png_set_write_fn comes back
// here as the vector that each piece is appended to.
void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory output has nothing to flush. Without a function of its own, libpng would use its default,
// which takes the output pointer for a FILE.
void FlushPng(png_structp) {}

} // namespace

Bytes PngBytes(const PngSpec& spec)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "could not write the test PNG";
        return {};
    }
    png_set_write_fn(png, &out, AppendPng, FlushPng);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const Rgb& c : spec.palette)
        palette.push_back({c.r, c.g, c.b});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // The alpha values belong to the palette entries from 0 upwards. A list shorter than the
    // palette leaves the remaining entries opaque.
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    // libpng takes pointers to rows and does not copy them, so the spec's rows must stay alive
    // until the picture is written. It reads one pointer for each line of the height, so there
    // must be at least that many rows.
    std::vector<png_bytep> rows;
    for (const Bytes& row : spec.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes RgbPng(int width, int height, const std::vector<Rgb>& pixels)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int y = 0; y < height; ++y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            // Pixels are stored row by row: with a width of 2, the pixel at x 1, y 1 is element 3.
            const Rgb& c = pixels[size_t(y) * width + x];
            row.insert(row.end(), {c.r, c.g, c.b});
        }
        spec.rows.push_back(row);
    }
    return PngBytes(spec);
}

Bytes JpegBytes(int width, int height, const std::vector<Rgb>& pixels, int quality, bool grey)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates the memory itself and leaves it to the caller, hence
    // the free at the end.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also overwrite the
    // quality and sampling factors, so those come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (!grey) {
        // No chroma subsampling, so small solid areas keep their colour.
        for (int i = 0; i < 3; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row;
    // jpeg_write_scanlines moves next_scanline on, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        row.clear();
        for (int x = 0; x < width; ++x) {
            const Rgb& c = pixels[size_t(cinfo.next_scanline) * width + x];
            if (grey)
                row.push_back(c.r);
            else
                row.insert(row.end(), {c.r, c.g, c.b});
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress. The bytes are copied
    // before the buffer is freed.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<Rgb> Solid(int width, int height, Rgb colour)
{
    return std::vector<Rgb>(size_t(width) * height, colour);
}

Bytes PcxBytes(int minX, int minY, int maxX, int maxY, const Bytes& data, bool marker, size_t paletteBytes)
{
    Bytes out(128, 0);
    out[0] = 10;   // manufacturer, version, encoding, bits: never read
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    // Stores the low byte first: 639 becomes 127, then 2.
    auto put16 = [&](int at, int value) {
        out[at] = uint8_t(value & 0xFF);
        out[at + 1] = uint8_t((value >> 8) & 0xFF);
    };
    put16(4, minX);
    put16(6, minY);
    put16(8, maxX);
    put16(10, maxY);
    for (uint8_t byte : data)
        out.push_back(byte);
    if (marker) {
        out.push_back(12);
        Bytes palette = TestPalette();
        // The cap at 768 keeps the copy inside the palette, and a smaller count gives a file whose
        // palette is cut short.
        out.insert(out.end(), palette.begin(), palette.begin() + long(std::min<size_t>(paletteBytes, 768)));
    }
    return out;
}

Bytes TestPalette()
{
    Bytes palette;
    // Entry 200, for example, is (200, 55, 100). The 256 entries of three bytes make 768 in all.
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    return palette;
}

void WriteFile(const std::string& name, const Bytes& bytes)
{
    // The stream is a temporary, so the file is flushed and closed before the function returns.
    std::ofstream(PlatPath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
