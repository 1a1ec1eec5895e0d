#include "gfx/pixels.h"

#include <algorithm>
#include <cstring>

namespace {

// The part of a rectangle that lies on the screen: screen lines top..bottom-1,
// columns left..right-1. Computed in 64 bits so that no position overflows.
struct ScreenClip {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
};

ScreenClip ClipToScreen(int x, int y, int w, int h)
{
    ScreenClip clip;
    if (w <= 0 || h <= 0)
        return clip;
    clip.left = int(std::clamp<int64_t>(x, 0, screenWidth));
    clip.right = int(std::clamp<int64_t>(int64_t(x) + w, 0, screenWidth));
    clip.top = int(std::clamp<int64_t>(y, 0, screenHeight));
    clip.bottom = int(std::clamp<int64_t>(int64_t(y) + h, 0, screenHeight));
    return clip;
}

// Screen line y (from the top) is memory row 479 - y.
Pixel* ScreenRow(Pixel* screen, int line) { return screen + (screenHeight - 1 - line) * screenWidth; }

// Per-byte mask of a pixel: 0xFF where the byte is not zero.
inline uint32_t NonZeroBytes(uint32_t p)
{
    uint32_t high = (((p & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | p) & 0x80808080u;
    return (high >> 7) * 0xFFu;
}

} // namespace

void DemoFlipCopy(const Pixel* source, Pixel* destination, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t rowBytes = size_t(width) * sizeof(Pixel);
    for (int row = 0; row < height; ++row)
        std::memcpy(destination + size_t(height - 1 - row) * width, source + size_t(row) * width, rowBytes);
}

void DemoBlitToScreen(Pixel* screen, int x, int y, const Pixel* source, int w, int h)
{
    const ScreenClip clip = ClipToScreen(x, y, w, h);
    if (clip.Empty())
        return;
    const size_t rowBytes = size_t(clip.right - clip.left) * sizeof(Pixel);
    for (int line = clip.top; line < clip.bottom; ++line) {
        const Pixel* from = source + size_t(line - y) * w + (clip.left - x);
        std::memcpy(ScreenRow(screen, line) + clip.left, from, rowBytes);
    }
}

void DemoCopyScreen(Pixel* screen, const Pixel* picture)
{
    std::memcpy(screen, picture, size_t(screenPixels) * sizeof(Pixel));
}

void DemoCopyScreenRect(Pixel* screen, const Pixel* picture, int x, int y, int w, int h)
{
    const ScreenClip clip = ClipToScreen(x, y, w, h);
    if (clip.Empty())
        return;
    const size_t rowBytes = size_t(clip.right - clip.left) * sizeof(Pixel);
    for (int line = clip.top; line < clip.bottom; ++line) {
        const size_t offset = size_t(screenHeight - 1 - line) * screenWidth + clip.left;
        std::memcpy(screen + offset, picture + offset, rowBytes);
    }
}

namespace {

// The row of a screen-order w x h picture placed at line y that shows on
// screen line `line`, starting at its first visible column.
const Pixel* PictureRow(const Pixel* picture, int x, int y, int w, int h, int line, int left)
{
    return picture + size_t(h - 1 - (line - y)) * w + (left - x);
}

} // namespace

void DemoBlitScreenOrder(Pixel* screen, int x, int y, const Pixel* picture, int w, int h)
{
    const ScreenClip clip = ClipToScreen(x, y, w, h);
    if (clip.Empty())
        return;
    const size_t rowBytes = size_t(clip.right - clip.left) * sizeof(Pixel);
    for (int line = clip.top; line < clip.bottom; ++line)
        std::memcpy(ScreenRow(screen, line) + clip.left, PictureRow(picture, x, y, w, h, line, clip.left), rowBytes);
}

void DemoBlitZeroKeyed(Pixel* screen, int x, int y, const Pixel* picture, int w, int h)
{
    const ScreenClip clip = ClipToScreen(x, y, w, h);
    if (clip.Empty())
        return;
    const int count = clip.right - clip.left;
    for (int line = clip.top; line < clip.bottom; ++line) {
        Pixel* to = ScreenRow(screen, line) + clip.left;
        const Pixel* from = PictureRow(picture, x, y, w, h, line, clip.left);
        for (int i = 0; i < count; ++i) {
            const uint32_t mask = NonZeroBytes(from[i]);
            to[i] = (to[i] & ~mask) | (from[i] & mask);
        }
    }
}

void DemoFillRect(Pixel* screen, int x, int y, int w, int h, Pixel colour)
{
    const ScreenClip clip = ClipToScreen(x, y, w, h);
    if (clip.Empty())
        return;
    for (int line = clip.top; line < clip.bottom; ++line)
        std::fill(ScreenRow(screen, line) + clip.left, ScreenRow(screen, line) + clip.right, colour);
}
