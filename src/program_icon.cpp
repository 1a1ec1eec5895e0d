#include "program_icon.h"

namespace {

// The desktop icon's picture at 64 x 64, drawn by zubicon when the game is built.
const uint32_t icon64[64 * 64] = {
#include "zub_icon_64.inc"
};

const sDemoIcon icons[] = {{102, 64, 64, icon64}};

} // namespace

const std::span<const sDemoIcon> programIcons = icons;
