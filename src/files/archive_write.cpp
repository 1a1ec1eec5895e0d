#include "files/archive_write.h"

#include <cstring>
#include <unordered_map>

#include "files/archive.h"
#include "files/little_endian.h"

namespace {

String Lowered(const String& name)
{
    String lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

} // namespace

String VD_CheckEntryNames(std::span<const String> names)
{
    if (names.size() > size_t(libMaxEntries))
        return "an archive holds at most " + std::to_string(libMaxEntries) + " entries, not " +
               std::to_string(names.size());
    std::unordered_map<String, const String*> seen;
    for (const String& name : names) {
        if (!VD_IsPlainFileName(name))
            return "'" + name + "' is not a plain file name";
        if (name.size() > size_t(libNameSize - 1))
            return "the name '" + name + "' is longer than " + std::to_string(libNameSize - 1) +
                   " bytes";
        auto [it, added] = seen.emplace(Lowered(name), &name);
        if (!added) return "the names '" + *it->second + "' and '" + name + "' are the same entry";
    }
    return {};
}

std::vector<uint8_t> VD_BuildLib(std::span<const sLibSource> entries)
{
    size_t count = entries.size();
    std::vector<uint8_t> out = {'Z', 'B', uint8_t(count), uint8_t(count >> 8)};
    std::vector<uint32_t> offsets;
    for (const sLibSource& entry : entries) {
        if (out.size() + 4 + entry.packed.size() > UINT32_MAX) return {};
        offsets.push_back(uint32_t(out.size()));
        out.resize(out.size() + 4);
        WriteLe32(&out[out.size() - 4], uint32_t(entry.packed.size()));
        out.insert(out.end(), entry.packed.begin(), entry.packed.end());
    }
    for (size_t i = 0; i < count; ++i) {
        size_t at = out.size();
        out.resize(at + libEntrySize);   // zero: name padding and the reserved word
        std::memcpy(&out[at], entries[i].name.data(),
                    std::min(entries[i].name.size(), size_t(libNameSize - 1)));
        WriteLe32(&out[at + 128], offsets[i]);
        WriteLe32(&out[at + 132], entries[i].size);
    }
    return out;
}
