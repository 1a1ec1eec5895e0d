// The question pictures zubassets draws, each kind known by the prefix of
// its file name.
#include <string_view>
#include <utility>

#include "flags.h"
#include "generators.h"
#include "question_pictures.h"

bool generateQuestionPicture(const std::filesystem::path& outDir, const std::string& name) {
    using Writer = bool (*)(const std::filesystem::path&, const std::string&);
    static const std::pair<std::string_view, Writer> kinds[] = {
        {"flag_", writeFlag},         {"sky_", writeConstellation}, {"wave_", writeWaveform},
        {"keys_", writeKeyboard},     {"pix_", writePixelPicture},
    };
    const std::string_view suffix = ".png";
    for (const auto& [prefix, write] : kinds)
        if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix))
            return write(outDir, name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    return false;
}
