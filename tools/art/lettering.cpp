#include "lettering.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL_ttf.h>

#include "platform/platform_files.h"

float Mask::sample(float x, float y) const {
    x -= 0.5f, y -= 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float a = get(x0, y0), b = get(x0 + 1, y0), c = get(x0, y0 + 1), d = get(x0 + 1, y0 + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

namespace {

void EnsureTtf() {
    static bool ready = false;
    if (!ready) {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init failed: ") + TTF_GetError());
        ready = true;
    }
}

Mask Pad(const Mask& m, int margin) {
    Mask out(m.width + 2 * margin, m.height + 2 * margin);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) out.at(x + margin, y + margin) = m.at(x, y);
    return out;
}

}  // namespace

RenderedText RenderText(std::string_view fontName, int pixelsPerEm, std::string_view text) {
    EnsureTtf();
    const std::string path = PlatFontFile(std::string(fontName));
    if (path.empty()) throw std::runtime_error("no TrueType font on this system stands in for " + std::string(fontName));
    if (!PlatIsRegularFile(path))
        throw std::runtime_error("the TrueType font " + path + " is missing: install the package fonts-dejavu-core");
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelsPerEm);
    if (!font) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    std::string str(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, str.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        TTF_CloseFont(font);
        throw std::runtime_error("cannot render text '" + str + "': " + TTF_GetError());
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) {
        TTF_CloseFont(font);
        throw std::runtime_error("cannot convert rendered text");
    }
    RenderedText result;
    result.baseline = TTF_FontAscent(font);
    result.mask = Mask(surface->w, surface->h);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) result.mask.at(x, y) = float(row[x] >> 24) / 255.0f;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    TTF_CloseFont(font);
    return result;
}

InkBox FindInkBox(const Mask& m, float threshold) {
    InkBox box{m.width, m.height, 0, 0};
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y) > threshold) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    if (box.empty()) box = {};
    return box;
}

Mask Crop(const Mask& m, const InkBox& box, int margin) {
    Mask out(box.right - box.left + 2 * margin, box.bottom - box.top + 2 * margin);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = m.get(box.left - margin + x, box.top - margin + y);
    return out;
}

Mask Resample(const Mask& src, int outW, int outH, const std::function<std::pair<float, float>(float, float)>& map,
              int ss) {
    Mask out(outW, outH);
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            float sum = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    auto [sx, sy] = map(x + (i + 0.5f) / ss, y + (j + 0.5f) / ss);
                    sum += src.sample(sx, sy);
                }
            out.at(x, y) = sum / float(ss * ss);
        }
    return out;
}

Mask ScaleTo(const Mask& src, int w, int h) {
    float kx = float(src.width) / float(w), ky = float(src.height) / float(h);
    int ss = std::clamp(int(std::ceil(std::max(kx, ky))) + 1, 2, 12);
    return Resample(src, w, h, [&](float x, float y) { return std::pair{x * kx, y * ky}; }, ss);
}

Mask Dilate(const Mask& m, float radius) {
    if (radius <= 0) return m;
    int r = int(std::ceil(radius));
    Mask out(m.width, m.height);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    float w = Clamp01(radius + 0.5f - d);
                    if (w > 0) best = std::max(best, m.get(x + dx, y + dy) * w);
                }
            out.at(x, y) = best;
        }
    return out;
}

Mask Blur(const Mask& m, int radius) {
    if (radius <= 0) return m;
    Mask tmp(m.width, m.height), out(m.width, m.height);
    float n = float(2 * radius + 1);
    for (int pass = 0; pass < 2; ++pass) {
        const Mask& in = pass == 0 ? m : out;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += in.get(x + k, y);
                tmp.at(x, y) = s / n;
            }
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += tmp.get(x, y + k);
                out.at(x, y) = s / n;
            }
    }
    return out;
}

void DrawLettering(Image& img, const Mask& mask, int x, int y, const LetterStyle& st) {
    int margin = int(std::ceil(st.outlineWidth)) + std::max(std::abs(st.shadowDx), std::abs(st.shadowDy)) +
                 st.glowRadius * 3 + 2;
    Mask m = Pad(mask, margin);
    int ox = x - margin, oy = y - margin;
    Mask outline = Dilate(m, st.outlineWidth);
    auto layer = [&](const Mask& l, int dx, int dy, Colour c, float alpha) {
        for (int j = 0; j < l.height; ++j)
            for (int i = 0; i < l.width; ++i)
                if (float a = l.at(i, j) * alpha; a > 0) BlendPixel(img, ox + i + dx, oy + j + dy, c, a);
    };
    if (st.glowAlpha > 0) layer(Blur(Dilate(m, float(st.glowRadius)), st.glowRadius), 0, 0, st.glow, st.glowAlpha);
    if (st.shadowAlpha > 0) layer(Blur(outline, 1), st.shadowDx, st.shadowDy, st.shadow, st.shadowAlpha);
    if (st.outlineWidth > 0) layer(outline, 0, 0, st.outline, 1);
    for (int j = 0; j < m.height; ++j) {
        float t = float(j - margin) / float(std::max(1, mask.height - 1));
        Colour c = Gradient(st.fill, t);
        for (int i = 0; i < m.width; ++i)
            if (float a = m.at(i, j); a > 0) BlendPixel(img, ox + i, oy + j, c, a);
    }
}

Mask TextMask(std::string_view fontName, std::string_view text, int inkHeight, int maxW) {
    int ppem = std::max(16, inkHeight * 6);
    RenderedText r = RenderText(fontName, ppem, text);
    InkBox box = FindInkBox(r.mask);
    if (box.empty()) return Mask(1, inkHeight);
    Mask ink = Crop(r.mask, box);
    int w = std::max(1, int(std::lround(float(ink.width) * float(inkHeight) / float(ink.height))));
    return ScaleTo(ink, std::min(w, maxW), inkHeight);
}

void DrawTextCentred(Image& img, std::string_view fontName, std::string_view text, int cx, int top, int inkHeight,
                     int maxW, const LetterStyle& style) {
    Mask m = TextMask(fontName, text, inkHeight, maxW);
    DrawLettering(img, m, cx - m.width / 2, top, style);
}
