// What the picture harnesses share: DemoDecodePicture on any bytes as a file
// in memory. A damaged picture must end in a fatal error, never a stray
// access; a decoded one must be whole.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "diag/log.h"
#include "files/archive.h"
#include "fuzz_support.h"
#include "gfx/picture.h"

inline int FuzzDecodePicture(const uint8_t* data, size_t size, const char* name, PictureType type)
{
    static bool started = [] {
        FuzzInstallFatalHook();
        LogInit();
        return true;
    }();
    (void)started;
    if (size > INT32_MAX)
        return 0;

    sMemFile file;
    file.data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size)
        std::memcpy(file.data, data, size);
    file.size = int32_t(size);
    file.valid = 1;
    int width = 0, height = 0;
    try {
        Pixel* picture = DemoDecodePicture(name, type, &file, width, height);
        if (width <= 0 || height <= 0 || int64_t(width) * height > maxPicturePixels)
            std::abort();
        // Touch the last pixel: the whole picture must be there.
        volatile Pixel last = picture[size_t(width) * height - 1];
        (void)last;
        delete[] picture;
    } catch (const FuzzFatal&) {
    }
    VD_CloseFile(&file);
    if (demoLog.logLength > (1u << 20))
        LogClear();
    return 0;
}
