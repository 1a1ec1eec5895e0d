// The one picture loader the rest of the program calls: picks the decoder by
// the name's extension and hands back top-down 32-bit pixels of every type.
#include <memory>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "gfx/picture.h"

PictureType DemoPictureType(const String& name)
{
    if (name.size() < 3)
        return PictureType::Unknown;
    String extension = name.substr(name.size() - 3);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (extension == "PNG")
        return PictureType::Png;
    if (extension == "JPG")
        return PictureType::Jpg;
    if (extension == "PCX")
        return PictureType::Pcx;
    return PictureType::Unknown;
}

namespace {

// Refuses a size the caller did not ask for, or one too large to allocate.
void CheckPictureSize(const String& name, int width, int height, int requiredWidth, int requiredHeight)
{
    if ((requiredWidth > 0 || requiredHeight > 0) && (width != requiredWidth || height != requiredHeight))
        DemoFatalError("DemoLoadPicture: %s is %d x %d pixels, %d x %d required", name.c_str(), width, height,
                       requiredWidth, requiredHeight);
    if (width <= 0 || height <= 0 || int64_t(width) * height > maxPicturePixels)
        DemoFatalError("DemoLoadPicture: %s is %d x %d pixels, too large to load", name.c_str(), width, height);
}

std::unique_ptr<Pixel[]> NewPicture(int width, int height)
{
    return std::unique_ptr<Pixel[]>(new Pixel[size_t(width) * size_t(height)]());
}

Pixel* LoadPicture(const String& name, int& width, int& height, int requiredWidth, int requiredHeight)
{
    const PictureType type = DemoPictureType(name);
    switch (type) {
    case PictureType::Png:
        LogPrint("   [DEMOGFX] Loading 24bit PNG: %s", name.c_str());
        break;
    case PictureType::Jpg:
        LogPrint("   [DEMOGFX] Loading 24bit JPG: %s", name.c_str());
        break;
    case PictureType::Pcx:
        LogPrint("   [DEMOGFX] Loading 8bit pcx: %s", name.c_str());
        break;
    case PictureType::Unknown:
        DemoFatalError("!!![VDEMOGFX] Could not determine which picture this is: %s", name.c_str());
    }
    sMemFile file = VD_GetFile(name);
    const sMemFileCloser closer{&file};
    return DemoDecodePicture(name, type, &file, width, height, requiredWidth, requiredHeight);
}

} // namespace

Pixel* DemoDecodePicture(const String& name, PictureType type, sMemFile* file, int& width, int& height,
                         int requiredWidth, int requiredHeight)
{
    const int32_t start = file->position;
    const char* cName = name.c_str();
    switch (type) {
    case PictureType::Png: {
        DemoPngDecode(file, cName, nullptr, true, width, height);
        CheckPictureSize(name, width, height, requiredWidth, requiredHeight);
        auto picture = NewPicture(width, height);
        file->position = start;
        DemoPngDecode(file, cName, picture.get(), false, width, height);
        return picture.release();
    }
    case PictureType::Jpg: {
        if (!DemoJpegDecode(file, cName, nullptr, true, width, height))
            DemoFatalError("load_jpg: Could not find %s", cName);
        CheckPictureSize(name, width, height, requiredWidth, requiredHeight);
        auto picture = NewPicture(width, height);
        file->position = start;
        // A picture the library gives up on keeps the rows decoded so far.
        DemoJpegDecode(file, cName, picture.get(), false, width, height);
        return picture.release();
    }
    case PictureType::Pcx: {
        if (!DemoPcxSize(file, width, height))
            DemoFatalError("invalid pcx header: %s", cName);
        CheckPictureSize(name, width, height, requiredWidth, requiredHeight);
        std::unique_ptr<uint8_t[]> indexed(DemoPcxDecode(file, cName, width, height));
        auto picture = NewPicture(width, height);
        DemoExpandPcx(indexed.get(), picture.get(), width, height);
        return picture.release();
    }
    case PictureType::Unknown:
        break;
    }
    DemoFatalError("!!![VDEMOGFX] Could not determine which picture this is: %s", cName);
}

Pixel* DemoLoadPicture(const String& name)
{
    int width = 0, height = 0;
    return LoadPicture(name, width, height, 0, 0);
}

Pixel* DemoLoadPicture(const String& name, int requiredWidth, int requiredHeight)
{
    int width = 0, height = 0;
    return LoadPicture(name, width, height, requiredWidth, requiredHeight);
}

Pixel* DemoLoadPictureAndSize(const String& name, int& width, int& height)
{
    return LoadPicture(name, width, height, 0, 0);
}
