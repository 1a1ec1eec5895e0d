#include "flags.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>

#include "game/screen_layout.h"
#include "image_io.h"
#include "raster.h"

namespace {

// Flag coordinates: y runs 0..1 from the top edge, x 0..length from the hoist.
using Painter = std::function<Colour(float x, float y)>;

struct Flag {
    const char* code;
    const char* country;
    float length;  // width / height
    Painter paint;
};

Colour C(uint32_t hex) { return RgbHex(hex); }

const Colour flagWhite = C(0xFFFFFF), flagBlack = C(0x000000);

// Equal bands along t in 0..1.
Colour Bands(float t, std::initializer_list<Colour> colours) {
    int n = int(colours.size());
    int i = std::clamp(int(t * float(n)), 0, n - 1);
    return *(colours.begin() + i);
}

// Bands with relative sizes.
Colour Weighted(float t, std::initializer_list<std::pair<float, Colour>> parts) {
    float total = 0;
    for (auto& p : parts) total += p.first;
    float at = 0;
    for (auto& p : parts) {
        at += p.first / total;
        if (t < at) return p.second;
    }
    return (parts.end() - 1)->second;
}

bool Disc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; }

bool Star(float x, float y, float cx, float cy, float r, float rotation = 0, int points = 5,
          float innerRatio = 0.381966f) {
    if (!Disc(x, y, cx, cy, r)) return false;
    return PointInPolygon(StarPolygon(cx, cy, r, rotation, points, innerRatio), x, y);
}

// A crescent: the Disc (cx, cy, r) without the Disc (ix, iy, ir).
bool Crescent(float x, float y, float cx, float cy, float r, float ix, float iy, float ir) {
    return Disc(x, y, cx, cy, r) && !Disc(x, y, ix, iy, ir);
}

// Rotation that turns a star's first point towards (tx, ty).
float Pointing(float cx, float cy, float tx, float ty) { return std::atan2(tx - cx, -(ty - cy)); }

bool Polygon(float x, float y, std::initializer_list<std::pair<float, float>> pts) {
    return PointInPolygon(std::vector<std::pair<float, float>>(pts), x, y);
}

// Signed distance from the line through (x0, y0) and (x1, y1); positive to the left of the direction.
float SideOf(float x, float y, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0;
    return ((x - x0) * dy - (y - y0) * dx) / std::sqrt(dx * dx + dy * dy);
}

// A Nordic cross measured in the flag's own units: the flag is unitsLong by
// unitsHigh, the upright bar covers [x0, x1) and the cross bar [y0, y1).
bool NordicBar(float x, float y, float unitsHigh, float x0, float x1, float y0, float y1) {
    float ux = x * unitsHigh, uy = y * unitsHigh;
    return (ux >= x0 && ux < x1) || (uy >= y0 && uy < y1);
}

// The small crosses of the Georgian flag: arms that widen towards their ends.
bool FlaredCross(float x, float y, float cx, float cy, float arm) {
    float dx = std::abs(x - cx), dy = std::abs(y - cy);
    auto halfWidth = [&](float along) { return arm * (0.16f + 0.26f * (along / arm) * (along / arm)); };
    return (dx <= arm && dy <= halfWidth(dx)) || (dy <= arm && dx <= halfWidth(dy));
}

// The triangle on the hoist edge with its apex at (apex, 0.5), shrunk by
// margin along its two slanted sides (for the borders some flags draw).
bool HoistTriangle(float x, float y, float apex, float margin = 0) {
    return -SideOf(x, y, 0, 0, apex, 0.5f) > margin && SideOf(x, y, 0, 1, apex, 0.5f) > margin;
}

bool NearSegment(float x, float y, float x0, float y0, float x1, float y1, float halfWidth) {
    float dx = x1 - x0, dy = y1 - y0;
    float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
    return ex * ex + ey * ey < halfWidth * halfWidth;
}

// The outline of a five-pointed star drawn as five strokes (a pentagram).
bool Pentagram(float x, float y, float cx, float cy, float r, float halfWidth) {
    auto point = [&](int k) {
        float a = float(k) * 2 * std::numbers::pi_v<float> / 5;
        return std::pair<float, float>{cx + r * std::sin(a), cy - r * std::cos(a)};
    };
    for (int k = 0; k < 5; ++k) {
        auto [x0, y0] = point(k);
        auto [x1, y1] = point(k + 2);
        if (NearSegment(x, y, x0, y0, x1, y1, halfWidth)) return true;
    }
    return false;
}

// Within one of count evenly spaced rays Around (cx, cy), each halfAngle
// wide on either side, the first pointing at angle rotation (0 = up).
bool Ray(float x, float y, float cx, float cy, int count, float halfAngle, float rotation = 0) {
    float a = std::atan2(x - cx, -(y - cy)) - rotation;
    float step = 2 * std::numbers::pi_v<float> / float(count);
    return std::abs(std::remainder(a, step)) < halfAngle;
}

// A sun: a disc with count pointed rays reaching out to rayRadius.
bool Sun(float x, float y, float cx, float cy, float r, float rayRadius, int count) {
    if (Disc(x, y, cx, cy, r)) return true;
    if (!Disc(x, y, cx, cy, rayRadius)) return false;
    float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    float taper = (rayRadius - d) / (rayRadius - r);  // 1 at the disc, 0 at the tip
    return Ray(x, y, cx, cy, count, taper * std::numbers::pi_v<float> / float(count) * 0.8f);
}

const std::vector<Flag>& Flags() {
    static const std::vector<Flag> list = {
        // Vertical tricolours.
        {"fr", "France", 1.5f, [](float x, float) { return Bands(x / 1.5f, {C(0x0055A4), flagWhite, C(0xEF4135)}); }},
        {"it", "Italy", 1.5f, [](float x, float) { return Bands(x / 1.5f, {C(0x009246), flagWhite, C(0xCE2B37)}); }},
        {"ie", "Ireland", 2.0f, [](float x, float) { return Bands(x / 2, {C(0x169B62), flagWhite, C(0xFF883E)}); }},
        {"be", "Belgium", 15.0f / 13, [](float x, float) { return Bands(x * 13 / 15, {flagBlack, C(0xFDDA24), C(0xEF3340)}); }},
        {"ro", "Romania", 1.5f, [](float x, float) { return Bands(x / 1.5f, {C(0x002B7F), C(0xFCD116), C(0xCE1126)}); }},
        {"ml", "Mali", 1.5f, [](float x, float) { return Bands(x / 1.5f, {C(0x14B53A), C(0xFCD116), C(0xCE1126)}); }},
        {"gn", "Guinea", 1.5f, [](float x, float) { return Bands(x / 1.5f, {C(0xCE1126), C(0xFCD116), C(0x009460)}); }},
        {"ng", "Nigeria", 2.0f, [](float x, float) { return Bands(x / 2, {C(0x008751), flagWhite, C(0x008751)}); }},
        {"pe", "Peru", 1.5f, [](float x, float) { return Bands(x / 1.5f, {C(0xD91023), flagWhite, C(0xD91023)}); }},
        {"ci", "Ivory Coast", 1.5f, [](float x, float) { return Bands(x / 1.5f, {C(0xF77F00), flagWhite, C(0x009E60)}); }},
        {"cm", "Cameroon", 1.5f, [](float x, float y) {
             if (Star(x, y, 0.75f, 0.5f, 0.15f)) return C(0xFCD116);
             return Bands(x / 1.5f, {C(0x007A5E), C(0xCE1126), C(0xFCD116)});
         }},
        {"sn", "Senegal", 1.5f, [](float x, float y) {
             if (Star(x, y, 0.75f, 0.5f, 0.15f)) return C(0x00853F);
             return Bands(x / 1.5f, {C(0x00853F), C(0xFDEF42), C(0xE31B23)});
         }},
        // Horizontal stripes.
        {"de", "Germany", 5.0f / 3, [](float, float y) { return Bands(y, {flagBlack, C(0xDD0000), C(0xFFCE00)}); }},
        {"nl", "Netherlands", 1.5f, [](float, float y) { return Bands(y, {C(0xAE1C28), flagWhite, C(0x21468B)}); }},
        {"ru", "Russia", 1.5f, [](float, float y) { return Bands(y, {flagWhite, C(0x0039A6), C(0xD52B1E)}); }},
        {"hu", "Hungary", 2.0f, [](float, float y) { return Bands(y, {C(0xCD2A3E), flagWhite, C(0x436F4D)}); }},
        {"at", "Austria", 1.5f, [](float, float y) { return Bands(y, {C(0xC8102E), flagWhite, C(0xC8102E)}); }},
        {"bg", "Bulgaria", 5.0f / 3, [](float, float y) { return Bands(y, {flagWhite, C(0x00966E), C(0xD62612)}); }},
        {"lt", "Lithuania", 5.0f / 3, [](float, float y) { return Bands(y, {C(0xFDB913), C(0x006A44), C(0xC1272D)}); }},
        {"ee", "Estonia", 11.0f / 7, [](float, float y) { return Bands(y, {C(0x0072CE), flagBlack, flagWhite}); }},
        {"lu", "Luxembourg", 5.0f / 3, [](float, float y) { return Bands(y, {C(0xEA141D), flagWhite, C(0x51ADDA)}); }},
        {"ye", "Yemen", 1.5f, [](float, float y) { return Bands(y, {C(0xCE1126), flagWhite, flagBlack}); }},
        {"sl", "Sierra Leone", 1.5f, [](float, float y) { return Bands(y, {C(0x1EB53A), flagWhite, C(0x0072C6)}); }},
        {"ga", "Gabon", 4.0f / 3, [](float, float y) { return Bands(y, {C(0x009E60), C(0xFCD116), C(0x3A75C4)}); }},
        {"am", "Armenia", 2.0f, [](float, float y) { return Bands(y, {C(0xD90012), C(0x0033A0), C(0xF2A800)}); }},
        {"co", "Colombia", 1.5f, [](float, float y) {
             return Weighted(y, {{2, C(0xFCD116)}, {1, C(0x003893)}, {1, C(0xCE1126)}});
         }},
        {"ua", "Ukraine", 1.5f, [](float, float y) { return Bands(y, {C(0x0057B7), C(0xFFD700)}); }},
        {"pl", "Poland", 1.6f, [](float, float y) { return Bands(y, {flagWhite, C(0xDC143C)}); }},
        {"id", "Indonesia", 1.5f, [](float, float y) { return Bands(y, {C(0xCE1126), flagWhite}); }},
        {"th", "Thailand", 1.5f, [](float, float y) {
             return Weighted(y, {{1, C(0xA51931)}, {1, flagWhite}, {2, C(0x2D2A4A)}, {1, flagWhite}, {1, C(0xA51931)}});
         }},
        {"mu", "Mauritius", 1.5f, [](float, float y) {
             return Bands(y, {C(0xEA2839), C(0x1A206D), C(0xFFD500), C(0x00A551)});
         }},
        {"lv", "Latvia", 2.0f, [](float, float y) { return Weighted(y, {{2, C(0x9E3039)}, {1, flagWhite}, {2, C(0x9E3039)}}); }},
        {"bw", "Botswana", 1.5f, [](float, float y) {
             return Weighted(y, {{9, C(0x75AADB)}, {1, flagWhite}, {4, flagBlack}, {1, flagWhite}, {9, C(0x75AADB)}});
         }},
        {"gm", "Gambia", 1.5f, [](float, float y) {
             return Weighted(y, {{6, C(0xCE1126)}, {1, flagWhite}, {4, C(0x0C1C8C)}, {1, flagWhite}, {6, C(0x3A7728)}});
         }},
        // Nordic crosses.
        {"se", "Sweden", 1.6f, [](float x, float y) {
             return NordicBar(x, y, 10, 5, 7, 4, 6) ? C(0xFECC00) : C(0x006AA7);
         }},
        {"dk", "Denmark", 37.0f / 28, [](float x, float y) {
             return NordicBar(x, y, 28, 12, 16, 12, 16) ? flagWhite : C(0xC8102E);
         }},
        {"no", "Norway", 22.0f / 16, [](float x, float y) {
             if (NordicBar(x, y, 16, 7, 9, 7, 9)) return C(0x00205B);
             return NordicBar(x, y, 16, 6, 10, 6, 10) ? flagWhite : C(0xBA0C2F);
         }},
        {"fi", "Finland", 18.0f / 11, [](float x, float y) {
             return NordicBar(x, y, 11, 5, 8, 4, 7) ? C(0x002F6C) : flagWhite;
         }},
        {"is", "Iceland", 25.0f / 18, [](float x, float y) {
             if (NordicBar(x, y, 18, 8, 10, 8, 10)) return C(0xDC1E35);
             return NordicBar(x, y, 18, 7, 11, 7, 11) ? flagWhite : C(0x02529C);
         }},
        // Discs.
        {"jp", "Japan", 1.5f, [](float x, float y) { return Disc(x, y, 0.75f, 0.5f, 0.3f) ? C(0xBC002D) : flagWhite; }},
        {"bd", "Bangladesh", 5.0f / 3, [](float x, float y) {
             return Disc(x, y, 0.75f, 0.5f, 1.0f / 3) ? C(0xF42A41) : C(0x006A4E);
         }},
        {"pw", "Palau", 1.6f, [](float x, float y) { return Disc(x, y, 0.7f, 0.5f, 0.3f) ? C(0xFFDE00) : C(0x4AADD6); }},
        {"la", "Laos", 1.5f, [](float x, float y) {
             if (Disc(x, y, 0.75f, 0.5f, 0.2f)) return flagWhite;
             return Weighted(y, {{1, C(0xCE1126)}, {2, C(0x002868)}, {1, C(0xCE1126)}});
         }},
        // Crosses.
        {"ch", "Switzerland", 1.0f, [](float x, float y) {
             float ux = x * 32, uy = y * 32;
             bool cross = (ux >= 13 && ux < 19 && uy >= 6 && uy < 26) || (uy >= 13 && uy < 19 && ux >= 6 && ux < 26);
             return cross ? flagWhite : C(0xDA291C);
         }},
        {"gr", "Greece", 1.5f, [](float x, float y) {
             const Colour blue = C(0x0D5EAF);
             if (x < 5.0f / 9 && y < 5.0f / 9) {
                 float ux = x * 9, uy = y * 9;  // canton of 5 by 5 stripe widths
                 return (ux >= 2 && ux < 3) || (uy >= 2 && uy < 3) ? flagWhite : blue;
             }
             return int(y * 9) % 2 == 0 ? blue : flagWhite;
         }},
        {"ge", "Georgia", 1.5f, [](float x, float y) {
             const Colour red = C(0xFF0000);
             if (std::abs(x - 0.75f) < 0.1f || std::abs(y - 0.5f) < 0.1f) return red;
             float cx = x < 0.75f ? 0.325f : 1.175f, cy = y < 0.5f ? 0.2f : 0.8f;
             return FlaredCross(x, y, cx, cy, 0.12f) ? red : flagWhite;
         }},
        // Triangles, bands and wedges.
        {"cz", "Czech Republic", 1.5f, [](float x, float y) {
             if (Polygon(x, y, {{0, 0}, {0.75f, 0.5f}, {0, 1}})) return C(0x11457E);
             return y < 0.5f ? flagWhite : C(0xD7141A);
         }},
        {"jm", "Jamaica", 2.0f, [](float x, float y) {
             float d1 = SideOf(x, y, 0, 0, 2, 1), d2 = SideOf(x, y, 0, 1, 2, 0);
             const float half = 0.085f;
             if (std::abs(d1) < half || std::abs(d2) < half) return C(0xFED100);
             return (d1 > 0) == (d2 > 0) ? flagBlack : C(0x009B3A);
         }},
        {"bs", "Bahamas", 2.0f, [](float x, float y) {
             if (Polygon(x, y, {{0, 0}, {0.866f, 0.5f}, {0, 1}})) return flagBlack;
             return Bands(y, {C(0x00778B), C(0xFFC72C), C(0x00778B)});
         }},
        {"kw", "Kuwait", 2.0f, [](float x, float y) {
             if (Polygon(x, y, {{0, 0}, {0.5f, 1.0f / 3}, {0.5f, 2.0f / 3}, {0, 1}})) return flagBlack;
             return Bands(y, {C(0x007A3D), flagWhite, C(0xCE1126)});
         }},
        {"ae", "United Arab Emirates", 2.0f, [](float x, float y) {
             if (x < 0.5f) return C(0xFF0000);
             return Bands(y, {C(0x00732F), flagWhite, flagBlack});
         }},
        {"bj", "Benin", 1.5f, [](float x, float y) {
             if (x < 0.6f) return C(0x008751);
             return y < 0.5f ? C(0xFCD116) : C(0xE8112D);
         }},
        {"mg", "Madagascar", 1.5f, [](float x, float y) {
             if (x < 0.5f) return flagWhite;
             return y < 0.5f ? C(0xFC3D32) : C(0x007E3A);
         }},
        {"sc", "Seychelles", 2.0f, [](float x, float y) {
             // Five rays from the lower hoist corner.
             if (Polygon(x, y, {{0, 1}, {0, -0.01f}, {2.0f / 3, -0.01f}})) return C(0x003F87);
             if (Polygon(x, y, {{0, 1}, {2.0f / 3, -0.01f}, {4.0f / 3, -0.01f}})) return C(0xFCD856);
             if (Polygon(x, y, {{0, 1}, {4.0f / 3, -0.01f}, {2.01f, -0.01f}, {2.01f, 1.0f / 3}})) return C(0xD62828);
             if (Polygon(x, y, {{0, 1}, {2.01f, 1.0f / 3}, {2.01f, 2.0f / 3}})) return flagWhite;
             return C(0x007A3D);
         }},
        {"tz", "Tanzania", 1.5f, [](float x, float y) {
             float d = SideOf(x, y, 0, 1, 1.5f, 0);
             if (std::abs(d) < 0.13f) return flagBlack;
             if (std::abs(d) < 0.18f) return C(0xFCD116);
             return d > 0 ? C(0x1EB53A) : C(0x00A3DD);
         }},
        {"cg", "Republic of the Congo", 1.5f, [](float x, float y) {
             float d = SideOf(x, y, 0, 1, 1.5f, 0);
             if (std::abs(d) < 0.19f) return C(0xFBDE4A);
             return d > 0 ? C(0x009543) : C(0xDC241F);
         }},
        // Stars and crescents.
        {"vn", "Vietnam", 1.5f, [](float x, float y) { return Star(x, y, 0.75f, 0.5f, 0.3f) ? C(0xFFFF00) : C(0xDA251D); }},
        {"so", "Somalia", 1.5f, [](float x, float y) { return Star(x, y, 0.75f, 0.5f, 0.26f) ? flagWhite : C(0x4189DD); }},
        {"tr", "Turkey", 1.5f, [](float x, float y) {
             if (Disc(x, y, 0.5f, 0.5f, 0.25f) && !Disc(x, y, 0.5625f, 0.5f, 0.2f)) return flagWhite;
             if (Star(x, y, 0.8125f, 0.5f, 0.125f, -std::numbers::pi_v<float> / 2)) return flagWhite;
             return C(0xE30A17);
         }},
        {"cl", "Chile", 1.5f, [](float x, float y) {
             if (x < 0.5f && y < 0.5f) return Star(x, y, 0.25f, 0.25f, 0.125f) ? flagWhite : C(0x0039A6);
             return y < 0.5f ? flagWhite : C(0xD52B1E);
         }},
        {"cu", "Cuba", 2.0f, [](float x, float y) {
             if (Polygon(x, y, {{0, 0}, {0.866f, 0.5f}, {0, 1}}))
                 return Star(x, y, 0.289f, 0.5f, 0.15f) ? flagWhite : C(0xCB1515);
             return int(y * 5) % 2 == 0 ? C(0x002A8F) : flagWhite;
         }},
        {"gh", "Ghana", 1.5f, [](float x, float y) {
             if (Star(x, y, 0.75f, 0.5f, 0.17f)) return flagBlack;
             return Bands(y, {C(0xCE1126), C(0xFCD116), C(0x006B3F)});
         }},
        {"bf", "Burkina Faso", 1.5f, [](float x, float y) {
             if (Star(x, y, 0.75f, 0.5f, 0.19f)) return C(0xFCD116);
             return y < 0.5f ? C(0xEF2B2D) : C(0x009E49);
         }},
        {"pa", "Panama", 1.5f, [](float x, float y) {
             const Colour red = C(0xDA121A), blue = C(0x072357);
             if (x < 0.75f && y < 0.5f) return Star(x, y, 0.375f, 0.25f, 0.1f) ? blue : flagWhite;
             if (x >= 0.75f && y >= 0.5f) return Star(x, y, 1.125f, 0.75f, 0.1f) ? red : flagWhite;
             return y < 0.5f ? red : blue;
         }},
        {"cn", "China", 1.5f, [](float x, float y) {
             const Colour yellow = C(0xFFFF00);
             float ux = x * 20, uy = y * 20;  // the flag's 30 by 20 grid
             if (Star(ux, uy, 5, 5, 3)) return yellow;
             const float small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
             for (auto& s : small)
                 if (Star(ux, uy, s[0], s[1], 1, Pointing(s[0], s[1], 5, 5))) return yellow;
             return C(0xEE1C25);
         }},
        // Stripes with a canton.
        {"us", "United States", 1.9f, [](float x, float y) {
             if (x < 0.76f && y < 7.0f / 13) {
                 // Fifty stars: nine rows of six and five, on a grid of 0.063 by 0.054.
                 for (int row = 0; row < 9; ++row)
                     for (int col = row % 2; col < 11; col += 2)
                         if (Star(x, y, 0.063f * float(col + 1), 0.054f * float(row + 1), 0.0308f)) return flagWhite;
                 return C(0x3C3B6E);
             }
             return int(y * 13) % 2 == 0 ? C(0xB22234) : flagWhite;
         }},
        {"lr", "Liberia", 1.9f, [](float x, float y) {
             if (x < 5.0f / 11 && y < 5.0f / 11)
                 return Star(x, y, 2.5f / 11, 2.5f / 11, 0.15f) ? flagWhite : C(0x002868);
             return int(y * 11) % 2 == 0 ? C(0xBF0A30) : flagWhite;
         }},
        {"tg", "Togo", 1.618f, [](float x, float y) {
             if (x < 0.6f && y < 0.6f) return Star(x, y, 0.3f, 0.3f, 0.2f) ? flagWhite : C(0xD21034);
             return int(y * 5) % 2 == 0 ? C(0x006A4E) : C(0xFFCE00);
         }},
        {"uy", "Uruguay", 1.5f, [](float x, float y) {
             if (x < 5.0f / 9 && y < 5.0f / 9)
                 return Sun(x, y, 2.5f / 9, 2.5f / 9, 0.09f, 0.21f, 16) ? C(0xFCD116) : flagWhite;
             return int(y * 9) % 2 == 0 ? flagWhite : C(0x0038A8);
         }},
        {"ws", "Samoa", 2.0f, [](float x, float y) {
             if (x < 1 && y < 0.5f) {
                 // The Southern Cross: four stars and a smaller fifth.
                 const float stars[5][3] = {
                     {0.5f, 0.1f, 0.06f}, {0.28f, 0.23f, 0.06f}, {0.7f, 0.19f, 0.055f}, {0.5f, 0.4f, 0.065f}, {0.61f, 0.3f, 0.035f}};
                 for (auto& s : stars)
                     if (Star(x, y, s[0], s[1], s[2])) return flagWhite;
                 return C(0x002B7F);
             }
             return C(0xCE1126);
         }},
        {"to", "Tonga", 2.0f, [](float x, float y) {
             const Colour red = C(0xC10000);
             if (x < 0.8f && y < 0.5f) {
                 float dx = std::abs(x - 0.4f), dy = std::abs(y - 0.25f);
                 return (dx < 0.06f && dy < 0.18f) || (dy < 0.06f && dx < 0.18f) ? red : flagWhite;
             }
             return red;
         }},
        // Horizontal stripes with an emblem.
        {"sr", "Suriname", 1.5f, [](float x, float y) {
             if (Star(x, y, 0.75f, 0.5f, 0.2f)) return C(0xECC81D);
             return Weighted(y, {{2, C(0x377E3F)}, {1, flagWhite}, {4, C(0xB40A2D)}, {1, flagWhite}, {2, C(0x377E3F)}});
         }},
        {"mm", "Myanmar", 1.5f, [](float x, float y) {
             if (Star(x, y, 0.75f, 0.53f, 0.38f)) return flagWhite;
             return Bands(y, {C(0xFECB00), C(0x34B233), C(0xEA2839)});
         }},
        {"ne", "Niger", 7.0f / 6, [](float x, float y) {
             if (Disc(x, y, 7.0f / 12, 0.5f, 0.14f)) return C(0xE05206);
             return Bands(y, {C(0xE05206), flagWhite, C(0x0DB02B)});
         }},
        {"in", "India", 1.5f, [](float x, float y) {
             // The wheel: rim, hub and 24 spokes.
             const Colour navy = C(0x000080);
             float d = std::sqrt((x - 0.75f) * (x - 0.75f) + (y - 0.5f) * (y - 0.5f));
             if (d < 0.125f && (d > 0.108f || d < 0.025f || Ray(x, y, 0.75f, 0.5f, 24, 0.006f / d))) return navy;
             return Bands(y, {C(0xFF9933), flagWhite, C(0x138808)});
         }},
        {"sy", "Syria", 1.5f, [](float x, float y) {
             // The flag flown since December 2024: three red stars on the white stripe.
             for (float cx : {0.4f, 0.75f, 1.1f})
                 if (Star(x, y, cx, 0.5f, 0.13f)) return C(0xCE1126);
             return Bands(y, {C(0x007A3D), flagWhite, flagBlack});
         }},
        {"ly", "Libya", 2.0f, [](float x, float y) {
             if (Crescent(x, y, 0.944f, 0.5f, 0.15f, 0.9815f, 0.5f, 0.12f)) return flagWhite;
             if (Star(x, y, 1.1315f, 0.5f, 0.075f, -std::numbers::pi_v<float> / 2)) return flagWhite;
             return Weighted(y, {{1, C(0xE70013)}, {2, flagBlack}, {1, C(0x239E46)}});
         }},
        {"az", "Azerbaijan", 2.0f, [](float x, float y) {
             // Emblem a little larger than the flag's own, so that the star shows its eight points.
             if (Crescent(x, y, 0.95f, 0.5f, 0.15f, 0.99f, 0.5f, 0.125f)) return flagWhite;
             if (Star(x, y, 1.115f, 0.5f, 0.1f, 0, 8, 0.5f)) return flagWhite;
             return Bands(y, {C(0x00B5E2), C(0xEF3340), C(0x509E2F)});
         }},
        {"et", "Ethiopia", 2.0f, [](float x, float y) {
             const Colour yellow = C(0xFCDD09);
             if (Disc(x, y, 1, 0.5f, 0.28f)) {
                 if (Pentagram(x, y, 1, 0.5f, 0.2f, 0.018f)) return yellow;
                 bool rayZone = Disc(x, y, 1, 0.5f, 0.25f) && !Disc(x, y, 1, 0.5f, 0.1f);
                 return rayZone && Ray(x, y, 1, 0.5f, 5, 0.05f, std::numbers::pi_v<float> / 5) ? yellow : C(0x0F47AF);
             }
             return Bands(y, {C(0x078930), yellow, C(0xDA121A)});
         }},
        {"kp", "North Korea", 2.0f, [](float x, float y) {
             if (Disc(x, y, 2.0f / 3, 0.5f, 8.0f / 36)) return Star(x, y, 2.0f / 3, 0.5f, 7.75f / 36) ? C(0xED1C27) : flagWhite;
             return Weighted(y, {{6, C(0x024FA2)}, {1, flagWhite}, {22, C(0xED1C27)}, {1, flagWhite}, {6, C(0x024FA2)}});
         }},
        {"mw", "Malawi", 1.5f, [](float x, float y) {
             const Colour red = C(0xCE1126);
             // A rising sun of 31 rays over the red stripe.
             if (y < 1.0f / 3 && Sun(x, y, 0.75f, 1.0f / 3, 0.1f, 0.28f, 62)) return red;
             return Bands(y, {flagBlack, red, C(0x339E35)});
         }},
        {"hn", "Honduras", 2.0f, [](float x, float y) {
             const Colour blue = C(0x00BCE4);
             const float stars[5][2] = {{1, 0.5f}, {0.72f, 0.42f}, {1.28f, 0.42f}, {0.72f, 0.58f}, {1.28f, 0.58f}};
             for (auto& s : stars)
                 if (Star(x, y, s[0], s[1], 0.055f)) return blue;
             return Bands(y, {blue, flagWhite, blue});
         }},
        {"ve", "Venezuela", 1.5f, [](float x, float y) {
             // Eight stars on an arc in the blue stripe.
             for (int k = 0; k < 8; ++k) {
                 float a = (-70.0f + 20.0f * float(k)) * std::numbers::pi_v<float> / 180;
                 if (Star(x, y, 0.75f + 0.24f * std::sin(a), 0.64f - 0.24f * std::cos(a), 0.035f, a)) return flagWhite;
             }
             return Bands(y, {C(0xFFCC00), C(0x00247D), C(0xCF142B)});
         }},
        {"ar", "Argentina", 14.0f / 9, [](float x, float y) {
             if (Sun(x, y, 7.0f / 9, 0.5f, 0.07f, 0.155f, 32)) return C(0xF6B40E);
             return Bands(y, {C(0x74ACDF), flagWhite, C(0x74ACDF)});
         }},
        {"nr", "Nauru", 2.0f, [](float x, float y) {
             if (std::abs(y - 0.5f) < 1.0f / 24) return C(0xFFC61E);
             if (Star(x, y, 0.5f, 0.75f, 0.13f, 0, 12, 0.55f)) return flagWhite;
             return C(0x002B7F);
         }},
        {"fm", "Micronesia", 1.9f, [](float x, float y) {
             const float stars[4][2] = {{0.95f, 0.2f}, {0.95f, 0.8f}, {0.6f, 0.5f}, {1.3f, 0.5f}};
             for (auto& s : stars)
                 if (Star(x, y, s[0], s[1], 0.1f)) return flagWhite;
             return C(0x75B2DD);
         }},
        {"sg", "Singapore", 1.5f, [](float x, float y) {
             if (y >= 0.5f) return flagWhite;
             if (Crescent(x, y, 0.25f, 0.25f, 0.15f, 0.305f, 0.25f, 0.135f)) return flagWhite;
             for (int k = 0; k < 5; ++k) {
                 float a = float(k) * 2 * std::numbers::pi_v<float> / 5;
                 if (Star(x, y, 0.37f + 0.085f * std::sin(a), 0.25f - 0.085f * std::cos(a), 0.032f)) return flagWhite;
             }
             return C(0xEF3340);
         }},
        // Crescents on a plain field.
        {"tn", "Tunisia", 1.5f, [](float x, float y) {
             const Colour red = C(0xE70013);
             if (!Disc(x, y, 0.75f, 0.5f, 0.25f)) return red;
             if (Crescent(x, y, 0.75f, 0.5f, 0.1875f, 0.7975f, 0.5f, 0.15f)) return red;
             return Star(x, y, 0.81f, 0.5f, 0.1125f, -std::numbers::pi_v<float> / 2) ? red : flagWhite;
         }},
        {"mv", "Maldives", 1.5f, [](float x, float y) {
             if (x < 0.25f || x >= 1.25f || y < 0.25f || y >= 0.75f) return C(0xD21034);
             return Crescent(x, y, 0.76f, 0.5f, 0.19f, 0.82f, 0.5f, 0.165f) ? flagWhite : C(0x007E3A);
         }},
        {"pk", "Pakistan", 1.5f, [](float x, float y) {
             if (x < 0.375f) return flagWhite;
             // Crescent and star turned towards the upper fly corner.
             if (Crescent(x, y, 0.9375f, 0.5f, 0.3f, 0.9973f, 0.4469f, 0.275f)) return flagWhite;
             if (Star(x, y, 1.139f, 0.321f, 0.1f, Pointing(0.9375f, 0.5f, 1.5f, 0))) return flagWhite;
             return C(0x01411C);
         }},
        {"dz", "Algeria", 1.5f, [](float x, float y) {
             const Colour red = C(0xD21034);
             if (Crescent(x, y, 0.75f, 0.5f, 0.25f, 0.8125f, 0.5f, 0.2f)) return red;
             if (Star(x, y, 0.86f, 0.5f, 0.125f, -std::numbers::pi_v<float> / 2)) return red;
             return x < 0.75f ? C(0x006633) : flagWhite;
         }},
        {"ma", "Morocco", 1.5f, [](float x, float y) {
             return Pentagram(x, y, 0.75f, 0.52f, 0.25f, 0.022f) ? C(0x006233) : C(0xC1272D);
         }},
        // Triangles at the hoist.
        {"ph", "Philippines", 2.0f, [](float x, float y) {
             const Colour yellow = C(0xFCD116);
             if (HoistTriangle(x, y, 0.866f)) {
                 if (Sun(x, y, 0.2887f, 0.5f, 0.06f, 0.14f, 8)) return yellow;
                 const float stars[3][2] = {{0.085f, 0.11f}, {0.085f, 0.89f}, {0.72f, 0.5f}};
                 for (auto& s : stars)
                     if (Star(x, y, s[0], s[1], 0.045f)) return yellow;
                 return flagWhite;
             }
             return y < 0.5f ? C(0x0038A8) : C(0xCE1126);
         }},
        {"dj", "Djibouti", 1.5f, [](float x, float y) {
             if (HoistTriangle(x, y, 0.866f)) return Star(x, y, 0.29f, 0.5f, 0.11f) ? C(0xD7141A) : flagWhite;
             return y < 0.5f ? C(0x6AB2E7) : C(0x12AD2B);
         }},
        {"ss", "South Sudan", 2.0f, [](float x, float y) {
             if (HoistTriangle(x, y, 0.866f)) return Star(x, y, 0.29f, 0.5f, 0.14f) ? C(0xFCDD09) : C(0x0F47AF);
             return Weighted(y, {{6, flagBlack}, {1, flagWhite}, {6, C(0xDA121A)}, {1, flagWhite}, {6, C(0x078930)}});
         }},
        {"mk", "North Macedonia", 2.0f, [](float x, float y) {
             // A sun of eight rays that widen to the edges and corners, ringed in red.
             const Colour red = C(0xD20000), yellow = C(0xFFE600);
             if (Disc(x, y, 1, 0.5f, 0.143f)) return yellow;
             if (Disc(x, y, 1, 0.5f, 0.165f)) return red;
             float a = std::atan2(x - 1, -(y - 0.5f));
             const float corner = std::atan2(1.0f, 0.5f);  // direction of the fly-top corner, from up
             for (float dir : {0.0f, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>, -std::numbers::pi_v<float> / 2, corner, -corner, std::numbers::pi_v<float> - corner, corner - std::numbers::pi_v<float>})
                 if (std::abs(std::remainder(a - dir, 2 * std::numbers::pi_v<float>)) < 0.16f) return yellow;
             return red;
         }},
        {"sd", "Sudan", 2.0f, [](float x, float y) {
             if (HoistTriangle(x, y, 2.0f / 3)) return C(0x007229);
             return Bands(y, {C(0xD21034), flagWhite, flagBlack});
         }},
        {"jo", "Jordan", 2.0f, [](float x, float y) {
             if (HoistTriangle(x, y, 1.0f)) return Star(x, y, 0.34f, 0.5f, 0.1f, 0, 7, 0.5f) ? flagWhite : C(0xCE1126);
             return Bands(y, {flagBlack, flagWhite, C(0x007A3D)});
         }},
        {"gy", "Guyana", 5.0f / 3, [](float x, float y) {
             // The golden arrowhead with its white border, and the red triangle with its black one.
             if (HoistTriangle(x, y, 5.0f / 6, 0.04f)) return C(0xCE1126);
             if (HoistTriangle(x, y, 5.0f / 6)) return flagBlack;
             if (HoistTriangle(x, y, 5.0f / 3, 0.05f)) return C(0xFCD116);
             if (HoistTriangle(x, y, 5.0f / 3)) return flagWhite;
             return C(0x009E49);
         }},
        {"gw", "Guinea-Bissau", 2.0f, [](float x, float y) {
             if (x < 2.0f / 3) return Star(x, y, 1.0f / 3, 0.5f, 0.2f) ? flagBlack : C(0xCE1126);
             return y < 0.5f ? C(0xFCD116) : C(0x009E49);
         }},
        // Diagonals, saltires and serrations.
        {"cd", "DR Congo", 4.0f / 3, [](float x, float y) {
             const Colour yellow = C(0xF7D618);
             float d = std::abs(SideOf(x, y, 0, 1, 4.0f / 3, 0));
             if (d < 0.1f) return C(0xCE1021);
             if (d < 0.14f) return yellow;
             return Star(x, y, 0.28f, 0.27f, 0.17f) ? yellow : C(0x007FFF);
         }},
        {"tt", "Trinidad and Tobago", 5.0f / 3, [](float x, float y) {
             float d = std::abs(SideOf(x, y, 0, 0, 5.0f / 3, 1));
             if (d < 0.13f) return flagBlack;
             return d < 0.175f ? flagWhite : C(0xCE1126);
         }},
        {"na", "Namibia", 1.5f, [](float x, float y) {
             const Colour blue = C(0x003580);
             float d = SideOf(x, y, 0, 1, 1.5f, 0);
             if (std::abs(d) < 0.11f) return C(0xD21034);
             if (std::abs(d) < 0.145f) return flagWhite;
             if (d < 0) return C(0x009543);
             // The sun: a disc ringed in blue, with twelve rays.
             if (Disc(x, y, 0.33f, 0.3f, 0.08f)) return C(0xFFCE00);
             if (Disc(x, y, 0.33f, 0.3f, 0.095f)) return blue;
             return Sun(x, y, 0.33f, 0.3f, 0.095f, 0.19f, 12) ? C(0xFFCE00) : blue;
         }},
        {"bi", "Burundi", 5.0f / 3, [](float x, float y) {
             const float length = 5.0f / 3, cx = length / 2;
             const Colour red = C(0xCE1126), green = C(0x1EB53A);
             if (Disc(x, y, cx, 0.5f, 0.27f)) {
                 const float stars[3][2] = {{cx, 0.38f}, {cx - 0.105f, 0.56f}, {cx + 0.105f, 0.56f}};
                 for (auto& s : stars) {
                     if (Star(x, y, s[0], s[1], 0.065f, 0, 6, 0.577f)) return red;
                     if (Star(x, y, s[0], s[1], 0.085f, 0, 6, 0.577f)) return green;
                 }
                 return flagWhite;
             }
             if (std::abs(SideOf(x, y, 0, 0, length, 1)) < 0.075f || std::abs(SideOf(x, y, 0, 1, length, 0)) < 0.075f)
                 return flagWhite;
             return std::abs(x - cx) < std::abs(y - 0.5f) * length ? red : green;
         }},
        {"ba", "Bosnia and Herzegovina", 2.0f, [](float x, float y) {
             // A yellow right triangle, and nine stars along its long side (the end ones cut by the edges).
             if (x >= 0.54f + y && x < 1.54f) return C(0xFECB00);
             for (int k = 0; k < 9; ++k) {
                 float sy = float(k) / 8;
                 if (Star(x, y, 0.54f + sy - 0.2f, sy, 0.065f)) return flagWhite;
             }
             return C(0x002395);
         }},
        {"qa", "Qatar", 28.0f / 11, [](float x, float y) {
             // Nine white points into the maroon.
             float f = y * 9 - std::floor(y * 9);
             return x < 0.92f + 0.2f * (1 - std::abs(2 * f - 1)) ? flagWhite : C(0x8A1538);
         }},
        {"bh", "Bahrain", 5.0f / 3, [](float x, float y) {
             // Five white points into the red.
             float f = y * 5 - std::floor(y * 5);
             return x < 0.3f + 0.25f * (1 - std::abs(2 * f - 1)) ? flagWhite : C(0xCE1126);
         }},
        // The six-pointed star between two stripes.
        {"il", "Israel", 11.0f / 8, [](float x, float y) {
             const Colour blue = C(0x0038B8);
             if ((y >= 15.0f / 160 && y < 40.0f / 160) || (y >= 120.0f / 160 && y < 145.0f / 160)) return blue;
             // Two outlined triangles: each the triangle of circumradius r less the one of r - 2 widths.
             const float cx = 11.0f / 16, r = 0.19f, w = 0.034f;
             auto triangle = [&](float radius, float rotation) {
                 return PointInPolygon(StarPolygon(cx, 0.5f, radius, rotation, 3, 0.5f), x, y);
             };
             for (float rotation : {0.0f, std::numbers::pi_v<float>})
                 if (triangle(r, rotation) && !triangle(r - 2 * w, rotation)) return blue;
             return flagWhite;
         }},
    };
    return list;
}

}  // namespace

const std::vector<FlagInfo>& FlagList() {
    static const std::vector<FlagInfo> list = [] {
        std::vector<FlagInfo> l;
        for (const Flag& f : Flags()) l.push_back({f.code, f.country});
        return l;
    }();
    return list;
}

bool WriteFlag(const std::filesystem::path& outDir, const std::string& code) {
    const Flag* flag = nullptr;
    for (const Flag& f : Flags())
        if (code == f.code) flag = &f;
    if (!flag) return false;

    constexpr int maxFlagWidth = 116, maxFlagHeight = 88, samplesPerSide = 4;
    int w = maxFlagWidth, h = int(std::lround(maxFlagWidth / flag->length));
    if (h > maxFlagHeight) h = maxFlagHeight, w = int(std::lround(maxFlagHeight * flag->length));
    const int x0 = (questionPictureSize - w) / 2, y0 = (questionPictureSize - h) / 2;

    // Dark backdrop with a soft light in the middle.
    Image img(questionPictureSize, questionPictureSize);
    Paint(img, [](float x, float y) {
        float d = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64)) / 90.0f;
        return Mix(Rgb8(26, 30, 58), Rgb8(4, 5, 12), Clamp01(d));
    });
    // Shadow under the flag.
    for (int y = y0 - 2; y < y0 + h + 8; ++y)
        for (int x = x0 - 2; x < x0 + w + 8; ++x) {
            float dx = std::max({float(x0 + 3 - x), float(x - (x0 + w + 2)), 0.0f});
            float dy = std::max({float(y0 + 4 - y), float(y - (y0 + h + 3)), 0.0f});
            float k = 0.7f * (1 - Clamp01(std::sqrt(dx * dx + dy * dy) / 5));
            if (img.contains(x, y)) img.at(x, y) = img.at(x, y) * (1 - k);
        }
    // The flag, sampled samplesPerSide x samplesPerSide times per pixel, with a faint cloth shading.
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            Colour sum;
            for (int j = 0; j < samplesPerSide; ++j)
                for (int i = 0; i < samplesPerSide; ++i) {
                    float fx = (px + (i + 0.5f) / samplesPerSide) / float(h), fy = (py + (j + 0.5f) / samplesPerSide) / float(h);
                    sum = sum + flag->paint(fx, fy);
                }
            Colour c = sum * (1.0f / (samplesPerSide * samplesPerSide));
            float u = float(px) / float(w), v = float(py) / float(h);
            float shade = 1 + 0.06f * std::sin(2 * std::numbers::pi_v<float> * (u * 1.6f + v * 0.35f)) - 0.05f * u;
            img.at(x0 + px, y0 + py) = c * shade;
        }
    // A thin light edge, as flags are printed on dark pages: a black band
    // (Germany, Belgium, Syria) shows on the question screen's near-black ground.
    FrameRect(img, x0, y0, w, h, 1, Rgb8(200, 204, 212));
    WritePng(outDir / ("flag_" + code + ".png"), img);
    return true;
}
