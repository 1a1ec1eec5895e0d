// VD_Depack on any bytes: the first two give the output size, the rest is
// the stream. Whatever it decodes is packed again and must come back (up to
// a size where packing does not slow the run down much).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/depack.h"
#include "files/pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    size_t outputSize = size_t(data[0]) | size_t(data[1]) << 8;
    // Exact-size heap copies, so the sanitizer sees a single byte too far.
    std::vector<uint8_t> stream(data + 2, data + size);
    std::vector<uint8_t> output(outputSize);
    sDepackResult result = VD_Depack(stream.data(), stream.size(), output.data(), output.size());
    if (result.written > outputSize || result.consumed > stream.size()) std::abort();
    if (result.status != DepackStatus::ok || result.written > 2048) return 0;

    std::vector<uint8_t> unpacked(output.begin(), output.begin() + ptrdiff_t(result.written));
    std::vector<uint8_t> packed = VD_Pack(unpacked);
    std::vector<uint8_t> again(unpacked.size());
    sDepackResult check = VD_Depack(packed.data(), packed.size(), again.data(), again.size());
    if (check.status != DepackStatus::ok || check.written != unpacked.size() ||
        check.consumed != packed.size() || again != unpacked)
        std::abort();
    return 0;
}
