#include "flags.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "generators.h"
#include "image_io.h"
#include "raster.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Flag coordinates: y runs 0..1 from the top edge, x 0..length from the hoist.
using Painter = std::function<Colour(float x, float y)>;

struct Flag {
    const char* code;
    const char* country;
    float length;  // width / height
    Painter paint;
};

Colour C(uint32_t hex) { return rgbHex(hex); }

const Colour kWhite = C(0xFFFFFF), kBlack = C(0x000000);

// Equal bands along t in 0..1.
Colour bands(float t, std::initializer_list<Colour> colours) {
    int n = int(colours.size());
    int i = std::clamp(int(t * float(n)), 0, n - 1);
    return *(colours.begin() + i);
}

// Bands with relative sizes.
Colour weighted(float t, std::initializer_list<std::pair<float, Colour>> parts) {
    float total = 0;
    for (auto& p : parts) total += p.first;
    float at = 0;
    for (auto& p : parts) {
        at += p.first / total;
        if (t < at) return p.second;
    }
    return (parts.end() - 1)->second;
}

bool disc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; }

bool star(float x, float y, float cx, float cy, float r, float rotation = 0) {
    if (!disc(x, y, cx, cy, r)) return false;
    return pointInPolygon(starPolygon(cx, cy, r, rotation), x, y);
}

// Rotation that turns a star's first point towards (tx, ty).
float pointing(float cx, float cy, float tx, float ty) { return std::atan2(tx - cx, -(ty - cy)); }

bool polygon(float x, float y, std::initializer_list<std::pair<float, float>> pts) {
    return pointInPolygon(std::vector<std::pair<float, float>>(pts), x, y);
}

// Signed distance from the line through (x0, y0) and (x1, y1); positive to the left of the direction.
float sideOf(float x, float y, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0;
    return ((x - x0) * dy - (y - y0) * dx) / std::sqrt(dx * dx + dy * dy);
}

// A Nordic cross measured in the flag's own units: the flag is unitsLong by
// unitsHigh, the upright bar covers [x0, x1) and the cross bar [y0, y1).
bool nordicBar(float x, float y, float unitsHigh, float x0, float x1, float y0, float y1) {
    float ux = x * unitsHigh, uy = y * unitsHigh;
    return (ux >= x0 && ux < x1) || (uy >= y0 && uy < y1);
}

// The small crosses of the Georgian flag: arms that widen towards their ends.
bool flaredCross(float x, float y, float cx, float cy, float arm) {
    float dx = std::abs(x - cx), dy = std::abs(y - cy);
    auto halfWidth = [&](float along) { return arm * (0.16f + 0.26f * (along / arm) * (along / arm)); };
    return (dx <= arm && dy <= halfWidth(dx)) || (dy <= arm && dx <= halfWidth(dy));
}

const std::vector<Flag>& flags() {
    static const std::vector<Flag> list = {
        // Vertical tricolours.
        {"fr", "France", 1.5f, [](float x, float) { return bands(x / 1.5f, {C(0x0055A4), kWhite, C(0xEF4135)}); }},
        {"it", "Italy", 1.5f, [](float x, float) { return bands(x / 1.5f, {C(0x009246), kWhite, C(0xCE2B37)}); }},
        {"ie", "Ireland", 2.0f, [](float x, float) { return bands(x / 2, {C(0x169B62), kWhite, C(0xFF883E)}); }},
        {"be", "Belgium", 15.0f / 13, [](float x, float) { return bands(x * 13 / 15, {kBlack, C(0xFDDA24), C(0xEF3340)}); }},
        {"ro", "Romania", 1.5f, [](float x, float) { return bands(x / 1.5f, {C(0x002B7F), C(0xFCD116), C(0xCE1126)}); }},
        {"ml", "Mali", 1.5f, [](float x, float) { return bands(x / 1.5f, {C(0x14B53A), C(0xFCD116), C(0xCE1126)}); }},
        {"gn", "Guinea", 1.5f, [](float x, float) { return bands(x / 1.5f, {C(0xCE1126), C(0xFCD116), C(0x009460)}); }},
        {"ng", "Nigeria", 2.0f, [](float x, float) { return bands(x / 2, {C(0x008751), kWhite, C(0x008751)}); }},
        {"pe", "Peru", 1.5f, [](float x, float) { return bands(x / 1.5f, {C(0xD91023), kWhite, C(0xD91023)}); }},
        {"ci", "Ivory Coast", 1.5f, [](float x, float) { return bands(x / 1.5f, {C(0xF77F00), kWhite, C(0x009E60)}); }},
        {"cm", "Cameroon", 1.5f, [](float x, float y) {
             if (star(x, y, 0.75f, 0.5f, 0.15f)) return C(0xFCD116);
             return bands(x / 1.5f, {C(0x007A5E), C(0xCE1126), C(0xFCD116)});
         }},
        {"sn", "Senegal", 1.5f, [](float x, float y) {
             if (star(x, y, 0.75f, 0.5f, 0.15f)) return C(0x00853F);
             return bands(x / 1.5f, {C(0x00853F), C(0xFDEF42), C(0xE31B23)});
         }},
        // Horizontal stripes.
        {"de", "Germany", 5.0f / 3, [](float, float y) { return bands(y, {kBlack, C(0xDD0000), C(0xFFCE00)}); }},
        {"nl", "Netherlands", 1.5f, [](float, float y) { return bands(y, {C(0xAE1C28), kWhite, C(0x21468B)}); }},
        {"ru", "Russia", 1.5f, [](float, float y) { return bands(y, {kWhite, C(0x0039A6), C(0xD52B1E)}); }},
        {"hu", "Hungary", 2.0f, [](float, float y) { return bands(y, {C(0xCD2A3E), kWhite, C(0x436F4D)}); }},
        {"at", "Austria", 1.5f, [](float, float y) { return bands(y, {C(0xC8102E), kWhite, C(0xC8102E)}); }},
        {"bg", "Bulgaria", 5.0f / 3, [](float, float y) { return bands(y, {kWhite, C(0x00966E), C(0xD62612)}); }},
        {"lt", "Lithuania", 5.0f / 3, [](float, float y) { return bands(y, {C(0xFDB913), C(0x006A44), C(0xC1272D)}); }},
        {"ee", "Estonia", 11.0f / 7, [](float, float y) { return bands(y, {C(0x0072CE), kBlack, kWhite}); }},
        {"lu", "Luxembourg", 5.0f / 3, [](float, float y) { return bands(y, {C(0xEA141D), kWhite, C(0x51ADDA)}); }},
        {"ye", "Yemen", 1.5f, [](float, float y) { return bands(y, {C(0xCE1126), kWhite, kBlack}); }},
        {"sl", "Sierra Leone", 1.5f, [](float, float y) { return bands(y, {C(0x1EB53A), kWhite, C(0x0072C6)}); }},
        {"ga", "Gabon", 4.0f / 3, [](float, float y) { return bands(y, {C(0x009E60), C(0xFCD116), C(0x3A75C4)}); }},
        {"am", "Armenia", 2.0f, [](float, float y) { return bands(y, {C(0xD90012), C(0x0033A0), C(0xF2A800)}); }},
        {"co", "Colombia", 1.5f, [](float, float y) {
             return weighted(y, {{2, C(0xFCD116)}, {1, C(0x003893)}, {1, C(0xCE1126)}});
         }},
        {"ua", "Ukraine", 1.5f, [](float, float y) { return bands(y, {C(0x0057B7), C(0xFFD700)}); }},
        {"pl", "Poland", 1.6f, [](float, float y) { return bands(y, {kWhite, C(0xDC143C)}); }},
        {"id", "Indonesia", 1.5f, [](float, float y) { return bands(y, {C(0xCE1126), kWhite}); }},
        {"th", "Thailand", 1.5f, [](float, float y) {
             return weighted(y, {{1, C(0xA51931)}, {1, kWhite}, {2, C(0x2D2A4A)}, {1, kWhite}, {1, C(0xA51931)}});
         }},
        {"mu", "Mauritius", 1.5f, [](float, float y) {
             return bands(y, {C(0xEA2839), C(0x1A206D), C(0xFFD500), C(0x00A551)});
         }},
        {"lv", "Latvia", 2.0f, [](float, float y) { return weighted(y, {{2, C(0x9E3039)}, {1, kWhite}, {2, C(0x9E3039)}}); }},
        {"bw", "Botswana", 1.5f, [](float, float y) {
             return weighted(y, {{9, C(0x75AADB)}, {1, kWhite}, {4, kBlack}, {1, kWhite}, {9, C(0x75AADB)}});
         }},
        {"gm", "Gambia", 1.5f, [](float, float y) {
             return weighted(y, {{6, C(0xCE1126)}, {1, kWhite}, {4, C(0x0C1C8C)}, {1, kWhite}, {6, C(0x3A7728)}});
         }},
        // Nordic crosses.
        {"se", "Sweden", 1.6f, [](float x, float y) {
             return nordicBar(x, y, 10, 5, 7, 4, 6) ? C(0xFECC00) : C(0x006AA7);
         }},
        {"dk", "Denmark", 37.0f / 28, [](float x, float y) {
             return nordicBar(x, y, 28, 12, 16, 12, 16) ? kWhite : C(0xC8102E);
         }},
        {"no", "Norway", 22.0f / 16, [](float x, float y) {
             if (nordicBar(x, y, 16, 7, 9, 7, 9)) return C(0x00205B);
             return nordicBar(x, y, 16, 6, 10, 6, 10) ? kWhite : C(0xBA0C2F);
         }},
        {"fi", "Finland", 18.0f / 11, [](float x, float y) {
             return nordicBar(x, y, 11, 5, 8, 4, 7) ? C(0x002F6C) : kWhite;
         }},
        {"is", "Iceland", 25.0f / 18, [](float x, float y) {
             if (nordicBar(x, y, 18, 8, 10, 8, 10)) return C(0xDC1E35);
             return nordicBar(x, y, 18, 7, 11, 7, 11) ? kWhite : C(0x02529C);
         }},
        // Discs.
        {"jp", "Japan", 1.5f, [](float x, float y) { return disc(x, y, 0.75f, 0.5f, 0.3f) ? C(0xBC002D) : kWhite; }},
        {"bd", "Bangladesh", 5.0f / 3, [](float x, float y) {
             return disc(x, y, 0.75f, 0.5f, 1.0f / 3) ? C(0xF42A41) : C(0x006A4E);
         }},
        {"pw", "Palau", 1.6f, [](float x, float y) { return disc(x, y, 0.7f, 0.5f, 0.3f) ? C(0xFFDE00) : C(0x4AADD6); }},
        {"la", "Laos", 1.5f, [](float x, float y) {
             if (disc(x, y, 0.75f, 0.5f, 0.2f)) return kWhite;
             return weighted(y, {{1, C(0xCE1126)}, {2, C(0x002868)}, {1, C(0xCE1126)}});
         }},
        // Crosses.
        {"ch", "Switzerland", 1.0f, [](float x, float y) {
             float ux = x * 32, uy = y * 32;
             bool cross = (ux >= 13 && ux < 19 && uy >= 6 && uy < 26) || (uy >= 13 && uy < 19 && ux >= 6 && ux < 26);
             return cross ? kWhite : C(0xDA291C);
         }},
        {"gr", "Greece", 1.5f, [](float x, float y) {
             const Colour blue = C(0x0D5EAF);
             if (x < 5.0f / 9 && y < 5.0f / 9) {
                 float ux = x * 9, uy = y * 9;  // canton of 5 by 5 stripe widths
                 return (ux >= 2 && ux < 3) || (uy >= 2 && uy < 3) ? kWhite : blue;
             }
             return int(y * 9) % 2 == 0 ? blue : kWhite;
         }},
        {"ge", "Georgia", 1.5f, [](float x, float y) {
             const Colour red = C(0xFF0000);
             if (std::abs(x - 0.75f) < 0.1f || std::abs(y - 0.5f) < 0.1f) return red;
             float cx = x < 0.75f ? 0.325f : 1.175f, cy = y < 0.5f ? 0.2f : 0.8f;
             return flaredCross(x, y, cx, cy, 0.12f) ? red : kWhite;
         }},
        // Triangles, bands and wedges.
        {"cz", "Czech Republic", 1.5f, [](float x, float y) {
             if (polygon(x, y, {{0, 0}, {0.75f, 0.5f}, {0, 1}})) return C(0x11457E);
             return y < 0.5f ? kWhite : C(0xD7141A);
         }},
        {"jm", "Jamaica", 2.0f, [](float x, float y) {
             float d1 = sideOf(x, y, 0, 0, 2, 1), d2 = sideOf(x, y, 0, 1, 2, 0);
             const float half = 0.085f;
             if (std::abs(d1) < half || std::abs(d2) < half) return C(0xFED100);
             return (d1 > 0) == (d2 > 0) ? kBlack : C(0x009B3A);
         }},
        {"bs", "Bahamas", 2.0f, [](float x, float y) {
             if (polygon(x, y, {{0, 0}, {0.866f, 0.5f}, {0, 1}})) return kBlack;
             return bands(y, {C(0x00778B), C(0xFFC72C), C(0x00778B)});
         }},
        {"kw", "Kuwait", 2.0f, [](float x, float y) {
             if (polygon(x, y, {{0, 0}, {0.5f, 1.0f / 3}, {0.5f, 2.0f / 3}, {0, 1}})) return kBlack;
             return bands(y, {C(0x007A3D), kWhite, C(0xCE1126)});
         }},
        {"ae", "United Arab Emirates", 2.0f, [](float x, float y) {
             if (x < 0.5f) return C(0xFF0000);
             return bands(y, {C(0x00732F), kWhite, kBlack});
         }},
        {"bj", "Benin", 1.5f, [](float x, float y) {
             if (x < 0.6f) return C(0x008751);
             return y < 0.5f ? C(0xFCD116) : C(0xE8112D);
         }},
        {"mg", "Madagascar", 1.5f, [](float x, float y) {
             if (x < 0.5f) return kWhite;
             return y < 0.5f ? C(0xFC3D32) : C(0x007E3A);
         }},
        {"sc", "Seychelles", 2.0f, [](float x, float y) {
             // Five rays from the lower hoist corner.
             if (polygon(x, y, {{0, 1}, {0, -0.01f}, {2.0f / 3, -0.01f}})) return C(0x003F87);
             if (polygon(x, y, {{0, 1}, {2.0f / 3, -0.01f}, {4.0f / 3, -0.01f}})) return C(0xFCD856);
             if (polygon(x, y, {{0, 1}, {4.0f / 3, -0.01f}, {2.01f, -0.01f}, {2.01f, 1.0f / 3}})) return C(0xD62828);
             if (polygon(x, y, {{0, 1}, {2.01f, 1.0f / 3}, {2.01f, 2.0f / 3}})) return kWhite;
             return C(0x007A3D);
         }},
        {"tz", "Tanzania", 1.5f, [](float x, float y) {
             float d = sideOf(x, y, 0, 1, 1.5f, 0);
             if (std::abs(d) < 0.13f) return kBlack;
             if (std::abs(d) < 0.18f) return C(0xFCD116);
             return d > 0 ? C(0x1EB53A) : C(0x00A3DD);
         }},
        {"cg", "Republic of the Congo", 1.5f, [](float x, float y) {
             float d = sideOf(x, y, 0, 1, 1.5f, 0);
             if (std::abs(d) < 0.19f) return C(0xFBDE4A);
             return d > 0 ? C(0x009543) : C(0xDC241F);
         }},
        // Stars and crescents.
        {"vn", "Vietnam", 1.5f, [](float x, float y) { return star(x, y, 0.75f, 0.5f, 0.3f) ? C(0xFFFF00) : C(0xDA251D); }},
        {"so", "Somalia", 1.5f, [](float x, float y) { return star(x, y, 0.75f, 0.5f, 0.26f) ? kWhite : C(0x4189DD); }},
        {"tr", "Turkey", 1.5f, [](float x, float y) {
             if (disc(x, y, 0.5f, 0.5f, 0.25f) && !disc(x, y, 0.5625f, 0.5f, 0.2f)) return kWhite;
             if (star(x, y, 0.8125f, 0.5f, 0.125f, -kPi / 2)) return kWhite;
             return C(0xE30A17);
         }},
        {"cl", "Chile", 1.5f, [](float x, float y) {
             if (x < 0.5f && y < 0.5f) return star(x, y, 0.25f, 0.25f, 0.125f) ? kWhite : C(0x0039A6);
             return y < 0.5f ? kWhite : C(0xD52B1E);
         }},
        {"cu", "Cuba", 2.0f, [](float x, float y) {
             if (polygon(x, y, {{0, 0}, {0.866f, 0.5f}, {0, 1}}))
                 return star(x, y, 0.289f, 0.5f, 0.15f) ? kWhite : C(0xCB1515);
             return int(y * 5) % 2 == 0 ? C(0x002A8F) : kWhite;
         }},
        {"gh", "Ghana", 1.5f, [](float x, float y) {
             if (star(x, y, 0.75f, 0.5f, 0.17f)) return kBlack;
             return bands(y, {C(0xCE1126), C(0xFCD116), C(0x006B3F)});
         }},
        {"bf", "Burkina Faso", 1.5f, [](float x, float y) {
             if (star(x, y, 0.75f, 0.5f, 0.19f)) return C(0xFCD116);
             return y < 0.5f ? C(0xEF2B2D) : C(0x009E49);
         }},
        {"pa", "Panama", 1.5f, [](float x, float y) {
             const Colour red = C(0xDA121A), blue = C(0x072357);
             if (x < 0.75f && y < 0.5f) return star(x, y, 0.375f, 0.25f, 0.1f) ? blue : kWhite;
             if (x >= 0.75f && y >= 0.5f) return star(x, y, 1.125f, 0.75f, 0.1f) ? red : kWhite;
             return y < 0.5f ? red : blue;
         }},
        {"cn", "China", 1.5f, [](float x, float y) {
             const Colour yellow = C(0xFFFF00);
             float ux = x * 20, uy = y * 20;  // the flag's 30 by 20 grid
             if (star(ux, uy, 5, 5, 3)) return yellow;
             const float small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
             for (auto& s : small)
                 if (star(ux, uy, s[0], s[1], 1, pointing(s[0], s[1], 5, 5))) return yellow;
             return C(0xEE1C25);
         }},
    };
    return list;
}

}  // namespace

const std::vector<FlagInfo>& flagList() {
    static const std::vector<FlagInfo> list = [] {
        std::vector<FlagInfo> l;
        for (const Flag& f : flags()) l.push_back({f.code, f.country});
        return l;
    }();
    return list;
}

bool writeFlag(const std::filesystem::path& outDir, const std::string& code) {
    const Flag* flag = nullptr;
    for (const Flag& f : flags())
        if (code == f.code) flag = &f;
    if (!flag) return false;

    constexpr int kSize = 128, kMaxW = 116, kMaxH = 88, kSub = 4;
    int w = kMaxW, h = int(std::lround(kMaxW / flag->length));
    if (h > kMaxH) h = kMaxH, w = int(std::lround(kMaxH * flag->length));
    const int x0 = (kSize - w) / 2, y0 = (kSize - h) / 2;

    // Dark backdrop with a soft light in the middle.
    Image img(kSize, kSize);
    paint(img, [](float x, float y) {
        float d = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64)) / 90.0f;
        return mix(rgb8(26, 30, 58), rgb8(4, 5, 12), clamp01(d));
    });
    // Shadow under the flag.
    for (int y = y0 - 2; y < y0 + h + 8; ++y)
        for (int x = x0 - 2; x < x0 + w + 8; ++x) {
            float dx = std::max({float(x0 + 3 - x), float(x - (x0 + w + 2)), 0.0f});
            float dy = std::max({float(y0 + 4 - y), float(y - (y0 + h + 3)), 0.0f});
            float k = 0.7f * (1 - clamp01(std::sqrt(dx * dx + dy * dy) / 5));
            if (img.contains(x, y)) img.at(x, y) = img.at(x, y) * (1 - k);
        }
    // The flag, sampled kSub x kSub times per pixel, with a faint cloth shading.
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            Colour sum;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    float fx = (px + (i + 0.5f) / kSub) / float(h), fy = (py + (j + 0.5f) / kSub) / float(h);
                    sum = sum + flag->paint(fx, fy);
                }
            Colour c = sum * (1.0f / (kSub * kSub));
            float u = float(px) / float(w), v = float(py) / float(h);
            float shade = 1 + 0.06f * std::sin(2 * kPi * (u * 1.6f + v * 0.35f)) - 0.05f * u;
            img.at(x0 + px, y0 + py) = c * shade;
        }
    frameRect(img, x0, y0, w, h, 1, rgb8(0, 0, 0));
    writePng(outDir / ("flag_" + code + ".png"), img);
    return true;
}

bool generateQuestionPicture(const std::filesystem::path& outDir, const std::string& name) {
    const std::string prefix = "flag_", suffix = ".png";
    if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix))
        return writeFlag(outDir, name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    return false;
}
