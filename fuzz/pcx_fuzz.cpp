// 8-bit PCX pictures through our own decoder, expanded through the palette.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzDecodePicture(data, size, "fuzz.pcx", PictureType::Pcx);
}
