// JPEG pictures through the IJG library, our memory source and error exit.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzDecodePicture(data, size, "fuzz.jpg", PictureType::Jpg);
}
