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
        if (vk) EXPECT_TRUE(seen.insert(vk).second) << "duplicate code " << vk;
    }
    EXPECT_EQ(SdlScancodeToVirtualKey(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(SdlScancodeToVirtualKey(SDL_SCANCODE_AC_BACK), 0);
}

struct LayoutCase {
    const char* layout;
    SDL_Scancode position;   // where the key is
    SDL_Keycode printed;     // what the layout puts on it
    int virtualKey;
};

// Keys of three layouts: letters follow what the key prints, digits and
// named keys keep their position whatever the layout puts on them.
const LayoutCase layoutKeys[] = {
    {"us", SDL_SCANCODE_A, SDLK_a, 'A'},          {"us", SDL_SCANCODE_Q, SDLK_q, 'Q'},
    {"us", SDL_SCANCODE_Y, SDLK_y, 'Y'},          {"us", SDL_SCANCODE_Z, SDLK_z, 'Z'},
    {"us", SDL_SCANCODE_M, SDLK_m, 'M'},          {"us", SDL_SCANCODE_1, SDLK_1, '1'},
    {"us", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, VK_OEM_1},
    {"de", SDL_SCANCODE_Y, SDLK_z, 'Z'},          {"de", SDL_SCANCODE_Z, SDLK_y, 'Y'},
    {"de", SDL_SCANCODE_A, SDLK_a, 'A'},          {"de", SDL_SCANCODE_2, SDLK_2, '2'},
    {"de", SDL_SCANCODE_SEMICOLON, 0xF6, VK_OEM_1},          // ö
    {"de", SDL_SCANCODE_MINUS, 0xDF, VK_OEM_MINUS},          // ß
    {"de", SDL_SCANCODE_LEFTBRACKET, 0xFC, VK_OEM_4},        // ü
    {"fr", SDL_SCANCODE_Q, SDLK_a, 'A'},          {"fr", SDL_SCANCODE_A, SDLK_q, 'Q'},
    {"fr", SDL_SCANCODE_W, SDLK_z, 'Z'},          {"fr", SDL_SCANCODE_Z, SDLK_w, 'W'},
    {"fr", SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},  {"fr", SDL_SCANCODE_M, SDLK_COMMA, VK_OEM_COMMA},
    {"fr", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},  {"fr", SDL_SCANCODE_2, 0xE9, '2'},   // é
    {"fr", SDL_SCANCODE_0, 0xE0, '0'},            {"fr", SDL_SCANCODE_4, SDLK_QUOTE, '4'},
    {"fr", SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN},
    {"fr", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
    {"fr", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, VK_BACK},
    {"fr", SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
    {"fr", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, VK_PRIOR},
    {"fr", SDL_SCANCODE_UP, SDLK_UP, VK_UP},
    {"fr", SDL_SCANCODE_F12, SDLK_F12, VK_F12},
    {"ru", SDL_SCANCODE_F, 0x430, 'F'},           // а: another script keeps the position
};

TEST(KeyTranslation, LettersFollowTheLayoutAndOtherKeysTheirPosition)
{
    for (const LayoutCase& key : layoutKeys)
        EXPECT_EQ(SdlKeyToVirtualKey(key.position, key.printed), key.virtualKey)
            << key.layout << " " << SDL_GetScancodeName(key.position);
}

} // namespace
