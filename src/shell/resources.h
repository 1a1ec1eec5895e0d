// Resources built into a program: its icons, by resource number. The entry
// point names its own before the framework starts; a program that names
// none runs with the platform's default icon.
#pragma once

#include <cstdint>
#include <span>

struct sDemoIcon {
    int id = 0;
    int width = 0;
    int height = 0;
    const uint32_t* argb = nullptr;   // 0xAARRGGBB, top row first
};
extern std::span<const sDemoIcon> demoIcons;

// The icon with this number, or null.
const sDemoIcon* DemoFindIcon(int id);
