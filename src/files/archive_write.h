// Writing archives: the layout the reader expects, around packed entries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using String = std::string;

struct sLibSource {
    String name;
    std::vector<uint8_t> packed;   // a stream from VD_Pack
    uint32_t size = 0;             // unpacked size
};

// Why these names cannot go into one archive (too many, too long, not a
// plain file name, the same name twice in any case mix); empty when they can.
String VD_CheckEntryNames(std::span<const String> names);

// The whole archive file: header, data blocks, directory. Names must pass
// VD_CheckEntryNames; an archive that would not fit 32-bit offsets is empty.
std::vector<uint8_t> VD_BuildLib(std::span<const sLibSource> entries);
