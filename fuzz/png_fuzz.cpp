// PNG pictures through libpng and our own error handler.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzDecodePicture(data, size, "fuzz.png", PictureType::Png);
}
