#include "game/screen_picture.h"

#include <memory>

#include "gfx/picture.h"

void LoadScreenPicture(const String& name, Pixel* destination, int width, int height)
{
    std::unique_ptr<Pixel[]> picture(DemoLoadPicture(name, width, height));
    DemoFlipCopy(picture.get(), destination, width, height);
}

std::vector<Pixel> LoadScreenPicture(const String& name, int width, int height)
{
    std::vector<Pixel> pixels(size_t(width) * height);
    LoadScreenPicture(name, pixels.data(), width, height);
    return pixels;
}
