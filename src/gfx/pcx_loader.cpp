// 8-bit PCX pictures: one plane of run-length coded palette indices after a
// 128-byte header, then the palette marker 12 and 256 palette entries.
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "gfx/picture.h"

namespace {

constexpr size_t pcxHeaderSize = 128;
constexpr size_t pcxPaletteSize = 768;
constexpr uint8_t pcxPaletteMarker = 12;

int HeaderInt16(const uint8_t* header, int offset)
{
    return int(int16_t(uint16_t(header[offset] | header[offset + 1] << 8)));
}

// The first number names the byte found where the palette marker belongs,
// or is -1 when the file ended before it (or before its palette).
[[noreturn]] void InvalidPcx(int found, size_t decoded)
{
    DemoFatalError("invalid pcx %d %d", found, int(decoded));
}

} // namespace

bool DemoPcxSize(const sMemFile* file, int& width, int& height)
{
    if (!file->valid || !file->data || file->position < 0 || file->position > file->size
        || file->size - file->position < int32_t(pcxHeaderSize))
        return false;
    const uint8_t* header = file->data + file->position;
    const int minX = HeaderInt16(header, 4), minY = HeaderInt16(header, 6);
    const int maxX = HeaderInt16(header, 8), maxY = HeaderInt16(header, 10);
    if (maxX < minX || maxY < minY)
        return false;
    width = maxX - minX + 1;
    height = maxY - minY + 1;
    return true;
}

uint8_t* DemoPcxDecode(sMemFile* file, const char* name, int& width, int& height)
{
    if (!DemoPcxSize(file, width, height))
        DemoFatalError("invalid pcx header: %s", name);
    if (int64_t(width) * height > maxPicturePixels)
        DemoFatalError("DemoLoadPcx8: %s is %d x %d pixels, too large to load", name, width, height);

    const size_t count = size_t(width) * size_t(height);
    std::unique_ptr<uint8_t[]> result(new uint8_t[count + pcxPaletteSize]);
    const uint8_t* data = file->data + file->position;
    const size_t length = size_t(file->size - file->position);
    size_t at = pcxHeaderSize;
    size_t decoded = 0;
    while (decoded < count) {
        if (at >= length)
            InvalidPcx(-1, decoded);
        const uint8_t code = data[at++];
        if ((code & 0xC0) != 0xC0) {
            result[decoded++] = code;
            continue;
        }
        if (at >= length)
            InvalidPcx(-1, decoded);
        const uint8_t value = data[at++];
        // A run never reaches past the picture: the palette follows it.
        const size_t run = std::min<size_t>(code & 0x3F, count - decoded);
        std::memset(result.get() + decoded, value, run);
        decoded += run;
    }
    if (at >= length)
        InvalidPcx(-1, decoded);
    if (data[at] != pcxPaletteMarker)
        InvalidPcx(data[at], decoded);
    if (length - at - 1 < pcxPaletteSize)
        InvalidPcx(-1, decoded);
    std::memcpy(result.get() + count, data + at + 1, pcxPaletteSize);
    return result.release();
}

void DemoExpandPcx(const uint8_t* indexed, Pixel* destination, int width, int height)
{
    const size_t count = size_t(width) * size_t(height);
    const uint8_t* palette = indexed + count;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = palette + 3 * indexed[i];
        destination[i] = Pixel(entry[0]) << 16 | Pixel(entry[1]) << 8 | Pixel(entry[2]);
    }
}

uint8_t* DemoLoadPcx8(const String& name, int* width, int* height)
{
    LogPrint("   [DEMOGFX] Loading 8bit pcx: %s", name.c_str());
    sMemFile file = VD_GetFile(name);
    const sMemFileCloser closer{&file};
    int pictureWidth = 0, pictureHeight = 0;
    uint8_t* result = DemoPcxDecode(&file, name.c_str(), pictureWidth, pictureHeight);
    if (width)
        *width = pictureWidth;
    if (height)
        *height = pictureHeight;
    return result;
}
