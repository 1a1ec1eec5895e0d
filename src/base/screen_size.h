// The size of the virtual screen, which every layer of the framework and the
// game draws, presents or lays out against.
#pragma once

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int screenPixels = screenWidth * screenHeight;
