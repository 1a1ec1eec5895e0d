#include <gtest/gtest.h>

#include <set>

#include "platform/platform_sdl_keys.h"

namespace {

struct KeyCase {
    SDL_Scancode scancode;
    int virtualKey;
};

// Every key the program acts on, by position.
const KeyCase usedKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 8},   {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_UP, 0x26},       {SDL_SCANCODE_DOWN, 0x28},   {SDL_SCANCODE_1, 0x31},
    {SDL_SCANCODE_2, 0x32},        {SDL_SCANCODE_3, 0x33},      {SDL_SCANCODE_4, 0x34},
    {SDL_SCANCODE_0, 0x30},        {SDL_SCANCODE_9, 0x39},      {SDL_SCANCODE_A, 0x41},
    {SDL_SCANCODE_Q, 0x51},        {SDL_SCANCODE_Z, 0x5A},      {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_PAGEUP, 0x21},   {SDL_SCANCODE_PAGEDOWN, 0x22}, {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24},     {SDL_SCANCODE_LEFT, 0x25},   {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_INSERT, 0x2D},   {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_F1, 0x70},
    {SDL_SCANCODE_F11, 0x7A},      {SDL_SCANCODE_F12, 0x7B},    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_KP_ENTER, 13},   {SDL_SCANCODE_LSHIFT, 0x10}, {SDL_SCANCODE_KP_5, 0x65},
};

TEST(KeyTranslation, UsedKeysGetTheirVirtualKeyCodes)
{
    for (const KeyCase& key : usedKeys)
        EXPECT_EQ(SdlScancodeToVirtualKey(key.scancode), key.virtualKey)
            << SDL_GetScancodeName(key.scancode);
}

TEST(KeyTranslation, DistinctKeysGiveDistinctCodesAndUnknownKeysNone)
{
    std::set<int> seen;
    for (int code = SDL_SCANCODE_A; code <= SDL_SCANCODE_F12; ++code) {
        int vk = SdlScancodeToVirtualKey(static_cast<SDL_Scancode>(code));
        if (code == SDL_SCANCODE_KP_ENTER) continue;
        if (vk) {
            EXPECT_TRUE(seen.insert(vk).second) << "duplicate code " << vk;
        }
    }
    EXPECT_EQ(SdlScancodeToVirtualKey(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(SdlScancodeToVirtualKey(SDL_SCANCODE_AC_BACK), 0);
}

} // namespace
