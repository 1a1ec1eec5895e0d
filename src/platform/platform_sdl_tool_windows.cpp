// The extra windows of the SDL backend: the log window and the monitor
// window. Each is an SDL window with a software renderer and a canvas
// texture that holds what the window shows, so an uncovered window is put
// back without asking the framework. Everything runs on the main thread:
// their events come through PlatGetEvent, the framework calls
// PlatServiceWindows in the pump step.
//
// The rectangle of PlatOpenTextWindow is an outer one in the layer's usual
// reckoning: frames 0 and one menu-bar height standing for the title, so
// the client is the rectangle's width by its height less PlatMenuBarHeight().
//
// The log window shows its text as lines word-wrapped at the window's width and
// follows the end until the user scrolls back (wheel, arrows, Page Up/Down,
// Home); scrolling to the end, or End, follows again. The monitor window
// paints its lines over the last picture without erasing it, each line
// covering only as much as its text.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_sdl_internal.h"
#include "platform/platform_sdl_keys.h"

namespace {

constexpr int textLeft = 2;
constexpr int scrollBarWidth = 6;
constexpr int wheelRows = 3;

struct SdlTextWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* canvas = nullptr;
    Uint32 id = 0;
    int width = 0, height = 0;   // client size
    bool closedByUser = false;

    // Log window: the text, where its lines start, and where their wrapped
    // rows start (one more entry than lines: the total at the end).
    std::string text;
    std::vector<uint32_t> lineStart;
    std::vector<uint32_t> rowStart;
    int columns = 1;
    bool following = true;
    uint32_t topRow = 0;
};
SdlTextWindow textWindows[2];

int LineHeight()
{
    TTF_Font* font = SdlOverlayFont();
    return font ? std::max(1, TTF_FontLineSkip(font)) : 16;
}

int CharWidth()
{
    TTF_Font* font = SdlOverlayFont();
    int advance = 0;
    if (font) TTF_GlyphMetrics(font, 'M', nullptr, nullptr, nullptr, nullptr, &advance);
    return advance > 0 ? advance : 8;
}

SdlTextWindow* WindowOfId(Uint32 id)
{
    if (!id) return nullptr;
    for (SdlTextWindow& w : textWindows)
        if (w.window && w.id == id) return &w;
    return nullptr;
}

Uint32 WindowIdOfEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN: case SDL_KEYUP: return event.key.windowID;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    default: return 0;
    }
}

// A fresh white canvas of the client size; the monitor keeps what its old
// canvas showed.
void MakeCanvas(SdlTextWindow& w, bool keepPicture)
{
    SDL_Texture* old = w.canvas;
    w.canvas = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                 std::max(1, w.width), std::max(1, w.height));
    if (!w.canvas) {
        w.canvas = old;
        return;
    }
    SDL_SetRenderTarget(w.renderer, w.canvas);
    SDL_SetRenderDrawColor(w.renderer, 255, 255, 255, 255);
    SDL_RenderClear(w.renderer);
    if (old && keepPicture) {
        int oldWidth = 0, oldHeight = 0;
        SDL_QueryTexture(old, nullptr, nullptr, &oldWidth, &oldHeight);
        SDL_Rect area{0, 0, oldWidth, oldHeight};
        SDL_RenderCopy(w.renderer, old, nullptr, &area);
    }
    SDL_SetRenderTarget(w.renderer, nullptr);
    if (old) SDL_DestroyTexture(old);
}

// Puts the canvas on the window.
void ShowCanvas(SdlTextWindow& w)
{
    if (!w.renderer || !w.canvas) return;
    SDL_SetRenderTarget(w.renderer, nullptr);
    SDL_SetRenderDrawColor(w.renderer, 255, 255, 255, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.canvas, nullptr, nullptr);
    SDL_RenderPresent(w.renderer);
}

// ---------------------------------------------------------------------------
// The log window's lines and rows.

std::string_view LineOf(const SdlTextWindow& w, size_t line)
{
    size_t start = w.lineStart[line];
    size_t end = line + 1 < w.lineStart.size() ? w.lineStart[line + 1] - 1 : w.text.size();
    std::string_view view(w.text.data() + start, end - start);
    if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
    return view;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The end of the row that starts at `start`: at most `columns` characters,
// broken after the last blank in it as a word-wrapping text field does (a
// blank that would start the next row stays on this one).
size_t RowEnd(std::string_view line, size_t start, int columns)
{
    size_t end = start;
    for (int count = 0; end < line.size() && count < columns; ++count) {
        ++end;
        while (end < line.size() && IsContinuationByte(line[end])) ++end;
    }
    if (end >= line.size()) return line.size();
    for (size_t i = end; i > start; --i)
        if (line[i] == ' ') return i + 1;
    return end;
}

// The wrapped rows of one line; an empty line has one empty row.
std::vector<std::string_view> WrapLine(std::string_view line, int columns)
{
    std::vector<std::string_view> rows;
    for (size_t start = 0; start < line.size();) {
        size_t end = RowEnd(line, start, columns);
        rows.push_back(line.substr(start, end - start));
        start = end;
    }
    if (rows.empty()) rows.emplace_back();
    return rows;
}

uint32_t RowsOfLine(const SdlTextWindow& w, size_t line)
{
    std::string_view view = LineOf(w, line);
    uint32_t rows = 0;
    for (size_t start = 0; start < view.size(); ++rows) start = RowEnd(view, start, w.columns);
    return rows ? rows : 1;
}

// Recounts the rows from line `first` on (the lines before it are unchanged).
void CountRowsFrom(SdlTextWindow& w, size_t first)
{
    w.rowStart.resize(first + 1);
    if (first == 0) w.rowStart[0] = 0;
    for (size_t line = first; line < w.lineStart.size(); ++line)
        w.rowStart.push_back(w.rowStart[line] + RowsOfLine(w, line));
}

uint32_t TotalRows(const SdlTextWindow& w) { return w.rowStart.empty() ? 0 : w.rowStart.back(); }

int VisibleRows(const SdlTextWindow& w) { return std::max(1, w.height / LineHeight()); }

uint32_t LastTopRow(const SdlTextWindow& w)
{
    uint32_t total = TotalRows(w), visible = static_cast<uint32_t>(VisibleRows(w));
    return total > visible ? total - visible : 0;
}

uint32_t TopRow(const SdlTextWindow& w)
{
    return w.following ? LastTopRow(w) : std::min(w.topRow, LastTopRow(w));
}

void ScrollTo(SdlTextWindow& w, int64_t top)
{
    int64_t last = LastTopRow(w);
    top = std::clamp<int64_t>(top, 0, last);
    w.topRow = static_cast<uint32_t>(top);
    w.following = top >= last;
}

void SetColumns(SdlTextWindow& w)
{
    int columns = std::max(1, (w.width - textLeft - scrollBarWidth) / CharWidth());
    if (columns == w.columns && !w.rowStart.empty()) return;
    // Keep the first line on view when the rows change.
    size_t topLine = 0;
    if (!w.following && !w.rowStart.empty()) {
        auto it = std::upper_bound(w.rowStart.begin(), w.rowStart.end() - 1, w.topRow);
        topLine = static_cast<size_t>(it - w.rowStart.begin()) - 1;
    }
    w.columns = columns;
    CountRowsFrom(w, 0);
    if (!w.following) ScrollTo(w, w.rowStart[topLine]);
}

void SetLogText(SdlTextWindow& w, const char* text)
{
    size_t length = std::strlen(text);
    size_t oldLength = w.text.size();
    bool appended = oldLength > 0 && length >= oldLength &&
                    std::memcmp(text, w.text.data(), oldLength) == 0;
    if (appended && length == oldLength) return;
    if (!appended) {
        w.text.assign(text, length);
        w.lineStart.clear();
        if (length > 0) w.lineStart.push_back(0);
        for (size_t i = 0; i + 1 < length; ++i)
            if (text[i] == '\n') w.lineStart.push_back(static_cast<uint32_t>(i + 1));
        CountRowsFrom(w, 0);
        if (!w.following) ScrollTo(w, w.topRow);
        return;
    }
    // Only the tail is new: the old last line may have grown, then new lines.
    size_t lastLine = w.lineStart.size() - 1;
    w.text.append(text + oldLength, length - oldLength);
    for (size_t i = oldLength - 1; i + 1 < length; ++i)
        if (w.text[i] == '\n') w.lineStart.push_back(static_cast<uint32_t>(i + 1));
    CountRowsFrom(w, lastLine);
}

void DrawLogWindow(SdlTextWindow& w)
{
    if (!w.canvas) return;
    SDL_SetRenderTarget(w.renderer, w.canvas);
    SDL_SetRenderDrawColor(w.renderer, 255, 255, 255, 255);
    SDL_RenderClear(w.renderer);

    uint32_t top = TopRow(w), total = TotalRows(w);
    int visible = VisibleRows(w), lineHeight = LineHeight();
    std::string row;
    for (int i = 0; i < visible && top + static_cast<uint32_t>(i) < total; ++i) {
        uint32_t rowIndex = top + static_cast<uint32_t>(i);
        auto it = std::upper_bound(w.rowStart.begin(), w.rowStart.end() - 1, rowIndex);
        size_t line = static_cast<size_t>(it - w.rowStart.begin()) - 1;
        std::vector<std::string_view> rows = WrapLine(LineOf(w, line), w.columns);
        size_t sub = rowIndex - w.rowStart[line];
        if (sub >= rows.size()) continue;
        row.assign(rows[sub]);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        for (char& c : row)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        SdlDrawText(w.renderer, textLeft, i * lineHeight, row.c_str());
    }

    // A scroll bar when the log is longer than the window.
    if (total > static_cast<uint32_t>(visible)) {
        int barLeft = w.width - scrollBarWidth;
        SDL_Rect track{barLeft, 0, scrollBarWidth, w.height};
        SDL_SetRenderDrawColor(w.renderer, 224, 224, 224, 255);
        SDL_RenderFillRect(w.renderer, &track);
        int thumbHeight = std::max(8, static_cast<int>(int64_t{w.height} * visible / total));
        int thumbTop = static_cast<int>(int64_t{w.height - thumbHeight} * top / LastTopRow(w));
        SDL_Rect thumb{barLeft + 1, thumbTop, scrollBarWidth - 2, thumbHeight};
        SDL_SetRenderDrawColor(w.renderer, 128, 128, 128, 255);
        SDL_RenderFillRect(w.renderer, &thumb);
    }
    SDL_SetRenderTarget(w.renderer, nullptr);
}

// Each line renews its whole row, so a value that got shorter leaves no
// digits of the old one; rows below the last line are not erased.
void PaintMonitorLines(SdlTextWindow& w, const char* text)
{
    if (!w.canvas) return;
    SDL_SetRenderTarget(w.renderer, w.canvas);
    int lineHeight = LineHeight();
    int canvasWidth = 0;
    SDL_QueryTexture(w.canvas, nullptr, nullptr, &canvasWidth, nullptr);
    std::string line;
    int row = 0;
    for (const char* p = text; *p; ++row) {
        const char* end = std::strchr(p, '\n');
        if (!end) end = p + std::strlen(p);
        line.assign(p, end);
        SDL_Rect rowRect{0, row * lineHeight, canvasWidth, lineHeight};
        SDL_SetRenderDrawColor(w.renderer, 255, 255, 255, 255);
        SDL_RenderFillRect(w.renderer, &rowRect);
        SdlDrawText(w.renderer, 0, row * lineHeight, line.c_str());
        p = *end ? end + 1 : end;
    }
    SDL_SetRenderTarget(w.renderer, nullptr);
}

void LogWindowKey(SdlTextWindow& w, int key)
{
    int64_t top = TopRow(w), page = std::max(1, VisibleRows(w) - 1);
    switch (key) {
    case VK_UP: ScrollTo(w, top - 1); break;
    case VK_DOWN: ScrollTo(w, top + 1); break;
    case VK_PRIOR: ScrollTo(w, top - page); break;
    case VK_NEXT: ScrollTo(w, top + page); break;
    case VK_HOME: ScrollTo(w, 0); break;
    case VK_END: ScrollTo(w, LastTopRow(w)); break;
    default: return;
    }
    DrawLogWindow(w);
    ShowCanvas(w);
}

void DestroyTextWindow(SdlTextWindow& w)
{
    if (w.canvas) SDL_DestroyTexture(w.canvas);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w = SdlTextWindow();
}

} // namespace

bool SdlIsExtraWindowEvent(const SDL_Event& event)
{
    return WindowOfId(WindowIdOfEvent(event)) != nullptr;
}

void SdlExtraWindowEvent(const SDL_Event& event)
{
    SdlTextWindow* found = WindowOfId(WindowIdOfEvent(event));
    if (!found) return;
    SdlTextWindow& w = *found;
    bool isLog = &w == &textWindows[PlatLogWindow];

    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            w.closedByUser = true;   // the next service ends it
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GetRendererOutputSize(w.renderer, &w.width, &w.height);
            MakeCanvas(w, !isLog);
            if (isLog) {
                SetColumns(w);
                DrawLogWindow(w);
            }
            ShowCanvas(w);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            ShowCanvas(w);
        }
        break;
    case SDL_KEYDOWN:
        if (isLog) LogWindowKey(w, SdlScancodeToVirtualKey(event.key.keysym.scancode));
        break;
    case SDL_MOUSEWHEEL:
        if (isLog && event.wheel.y != 0) {
            int y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            ScrollTo(w, int64_t{TopRow(w)} - int64_t{y} * wheelRows);
            DrawLogWindow(w);
            ShowCanvas(w);
        }
        break;
    default:
        break;
    }
}

bool PlatOpenTextWindow(PlatWindowKind kind, const char* title, PlatRect rect)
{
    SdlTextWindow& w = textWindows[kind];
    if (w.window) return true;
    if (!sdl.started) return false;
    int width = std::max(1, rect.right - rect.left);
    int height = std::max(1, rect.bottom - rect.top - PlatMenuBarHeight());
    w.window = SDL_CreateWindow(title, rect.left, rect.top, width, height, SDL_WINDOW_RESIZABLE);
    if (!w.window) return false;
    // The software renderer draws into the window's surface; without this
    // hint SDL keeps that surface in a hidden accelerated renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!w.renderer) {
        DestroyTextWindow(w);
        return false;
    }
    w.id = SDL_GetWindowID(w.window);
    SDL_GetRendererOutputSize(w.renderer, &w.width, &w.height);
    MakeCanvas(w, false);
    if (!w.canvas) {
        DestroyTextWindow(w);
        return false;
    }
    SetColumns(w);
    ShowCanvas(w);
    return true;
}

void PlatCloseTextWindow(PlatWindowKind kind) { DestroyTextWindow(textWindows[kind]); }

bool PlatTextWindowOpen(PlatWindowKind kind) { return textWindows[kind].window != nullptr; }

void PlatSetWindowText(PlatWindowKind kind, const char* text)
{
    SdlTextWindow& w = textWindows[kind];
    if (!w.window || !text) return;
    if (kind == PlatLogWindow) {
        SetLogText(w, text);
        DrawLogWindow(w);
    } else {
        PaintMonitorLines(w, text);
    }
    ShowCanvas(w);
}

void PlatClearTextWindow(PlatWindowKind kind)
{
    SdlTextWindow& w = textWindows[kind];
    if (!w.window) return;
    if (kind == PlatLogWindow) {
        SetLogText(w, "");
        DrawLogWindow(w);
    } else {
        MakeCanvas(w, false);
    }
    ShowCanvas(w);
}

int PlatServiceWindows()
{
    int closed = 0;
    for (int kind = 0; kind < 2; ++kind) {
        SdlTextWindow& w = textWindows[kind];
        if (w.window && w.closedByUser) {
            DestroyTextWindow(w);
            closed |= 1 << kind;
        }
    }
    return closed;
}

void SdlCloseExtraWindows()
{
    for (SdlTextWindow& w : textWindows) DestroyTextWindow(w);
}
