// The menu bar of the SDL backend's main window, drawn by the layer in the
// menu-bar height at the top of the client area, popups over the picture.
// The mouse opens popups and chooses items with a click; from the keyboard,
// Alt with an underlined letter opens a popup of the bar, the underlined
// letters (or the arrows and Enter) walk into submenus and choose items, Esc
// closes one level. A chosen item comes out of PlatGetEvent as MsgCommand.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/platform_sdl_internal.h"
#include "platform/platform_sdl_keys.h"

namespace {

constexpr int itemHeight = 20;
constexpr int padding = 8;
constexpr int markWidth = 18;    // room for the tick left of the text
constexpr int arrowWidth = 16;   // room for the submenu arrow right of it
constexpr SDL_Color black{0, 0, 0, 255};
constexpr SDL_Color white{255, 255, 255, 255};
constexpr SDL_Color highlightColor{0, 0, 128, 255};

std::vector<PlatMenuItem> menuItems;
std::vector<int> openPopups;   // items whose popups are open, bar popup first
int highlighted = -1;          // item under the keyboard in the deepest popup

// The text without its '&' marks ("&&" stands for one '&'), and the place
// of the underlined letter in it (-1 for none).
std::string Label(const std::string& text, int* underlined = nullptr)
{
    std::string label;
    int mark = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && mark < 0) mark = static_cast<int>(label.size());
        }
        label += text[i];
    }
    if (underlined) *underlined = mark;
    return label;
}

// The underlined letter as an upper-case virtual-key code, 0 for none.
int Mnemonic(const PlatMenuItem& item)
{
    int mark = -1;
    std::string label = Label(item.text, &mark);
    return mark < 0 ? 0 : std::toupper(static_cast<unsigned char>(label[static_cast<size_t>(mark)]));
}

// The items of a popup (-1: the popups of the bar).
std::vector<int> Children(int parent)
{
    std::vector<int> children;
    int depth = parent < 0 ? 0 : menuItems[static_cast<size_t>(parent)].depth + 1;
    for (size_t i = static_cast<size_t>(parent + 1); i < menuItems.size(); ++i) {
        if (menuItems[i].depth < depth) break;
        if (menuItems[i].depth == depth) children.push_back(static_cast<int>(i));
    }
    return children;
}

bool IsPopup(int item) { return menuItems[static_cast<size_t>(item)].command == 0; }

int TextWidth(const std::string& text)
{
    TTF_Font* font = SdlOverlayFont();
    int width = 0;
    if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &width, nullptr);
    return width;
}

struct BarEntry {
    int item;
    SDL_Rect rect;
};

std::vector<BarEntry> BarLayout()
{
    std::vector<BarEntry> bar;
    int x = 4;
    for (int item : Children(-1)) {
        int width = TextWidth(Label(menuItems[static_cast<size_t>(item)].text)) + 2 * padding;
        bar.push_back({item, SDL_Rect{x, 0, width, PlatMenuBarHeight()}});
        x += width;
    }
    return bar;
}

struct PopupBox {
    int parent;
    std::vector<int> items;
    SDL_Rect rect;   // the items start 1 pixel inside
};

// The open popups, outermost first, where they are drawn.
std::vector<PopupBox> PopupLayout()
{
    std::vector<PopupBox> boxes;
    std::vector<BarEntry> bar = BarLayout();
    for (size_t level = 0; level < openPopups.size(); ++level) {
        PopupBox box{openPopups[level], Children(openPopups[level]), {}};
        int width = 0;
        for (int item : box.items)
            width = std::max(width, TextWidth(Label(menuItems[static_cast<size_t>(item)].text)));
        box.rect.w = width + markWidth + arrowWidth + 2 * padding;
        box.rect.h = static_cast<int>(box.items.size()) * itemHeight + 2;
        if (level == 0) {
            auto entry = std::find_if(bar.begin(), bar.end(),
                                      [&](const BarEntry& e) { return e.item == box.parent; });
            box.rect.x = entry != bar.end() ? entry->rect.x : 0;
            box.rect.y = PlatMenuBarHeight();
        } else {
            const PopupBox& outer = boxes.back();
            auto at = std::find(outer.items.begin(), outer.items.end(), box.parent);
            box.rect.x = outer.rect.x + outer.rect.w - 2;
            box.rect.y = outer.rect.y + 1 + static_cast<int>(at - outer.items.begin()) * itemHeight;
        }
        boxes.push_back(box);
    }
    return boxes;
}

void CloseMenu()
{
    openPopups.clear();
    highlighted = -1;
}

// Text with its underlined letter, in the given colours.
void DrawLabel(int x, int y, const std::string& text, bool inverted)
{
    TTF_Font* font = SdlOverlayFont();
    if (!font) return;
    int mark = -1;
    std::string label = Label(text, &mark);
    int top = y + (itemHeight - TTF_FontHeight(font)) / 2;
    if (!inverted) {
        SdlDrawText(sdl.renderer, x, top, label.c_str());
    } else if (SDL_Surface* surface = TTF_RenderUTF8_Shaded(font, label.c_str(), white, highlightColor)) {
        if (SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl.renderer, surface)) {
            SDL_Rect dest{x, top, surface->w, surface->h};
            SDL_RenderCopy(sdl.renderer, texture, nullptr, &dest);
            SDL_DestroyTexture(texture);
        }
        SDL_FreeSurface(surface);
    }
    if (mark >= 0) {
        int left = x + TextWidth(label.substr(0, static_cast<size_t>(mark)));
        int width = TextWidth(label.substr(static_cast<size_t>(mark), 1));
        int line = top + TTF_FontAscent(font) + 1;
        SDL_Color c = inverted ? white : black;
        SDL_SetRenderDrawColor(sdl.renderer, c.r, c.g, c.b, 255);
        SDL_RenderDrawLine(sdl.renderer, left, line, left + width - 1, line);
    }
}

void FillRect(const SDL_Rect& rect, SDL_Color c)
{
    SDL_SetRenderDrawColor(sdl.renderer, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(sdl.renderer, &rect);
}

void DrawTick(int x, int y, SDL_Color c)
{
    SDL_SetRenderDrawColor(sdl.renderer, c.r, c.g, c.b, 255);
    for (int thick = 0; thick < 2; ++thick) {
        SDL_RenderDrawLine(sdl.renderer, x + 3, y + 9 + thick, x + 6, y + 12 + thick);
        SDL_RenderDrawLine(sdl.renderer, x + 6, y + 12 + thick, x + 12, y + 5 + thick);
    }
}

void DrawArrow(int x, int y, SDL_Color c)
{
    SDL_SetRenderDrawColor(sdl.renderer, c.r, c.g, c.b, 255);
    for (int i = 0; i < 4; ++i) SDL_RenderDrawLine(sdl.renderer, x + i, y + 6 + i, x + i, y + 14 - i);
}

void DrawPopup(const PopupBox& box, bool deepest, int openChild)
{
    FillRect(box.rect, white);
    SDL_SetRenderDrawColor(sdl.renderer, 96, 96, 96, 255);
    SDL_RenderDrawRect(sdl.renderer, &box.rect);
    for (size_t i = 0; i < box.items.size(); ++i) {
        int item = box.items[i];
        const PlatMenuItem& entry = menuItems[static_cast<size_t>(item)];
        SDL_Rect row{box.rect.x + 1, box.rect.y + 1 + static_cast<int>(i) * itemHeight, box.rect.w - 2, itemHeight};
        bool lit = item == openChild || (deepest && item == highlighted);
        if (lit) FillRect(row, highlightColor);
        SDL_Color ink = lit ? white : black;
        if (entry.checked) DrawTick(row.x + 2, row.y + 1, ink);
        DrawLabel(row.x + markWidth + padding, row.y, entry.text, lit);
        if (IsPopup(item)) DrawArrow(row.x + row.w - arrowWidth + 4, row.y, ink);
    }
}

void ChooseItem(int item, PlatEvent& out)
{
    if (IsPopup(item)) {
        openPopups.push_back(item);
        highlighted = -1;
        return;
    }
    out = {MsgCommand, static_cast<uint32_t>(menuItems[static_cast<size_t>(item)].command), 0};
    CloseMenu();
}

void Click(int x, int y, PlatEvent& out)
{
    SDL_Point point{x, y};
    std::vector<PopupBox> boxes = PopupLayout();
    // Innermost popups lie on top.
    for (size_t level = boxes.size(); level-- > 0;) {
        const PopupBox& box = boxes[level];
        if (!SDL_PointInRect(&point, &box.rect)) continue;
        int index = (y - box.rect.y - 1) / itemHeight;
        if (index < 0 || index >= static_cast<int>(box.items.size())) return;
        int item = box.items[static_cast<size_t>(index)];
        openPopups.resize(level + 1);
        highlighted = -1;
        ChooseItem(item, out);
        return;
    }
    for (const BarEntry& entry : BarLayout()) {
        if (!SDL_PointInRect(&point, &entry.rect)) continue;
        bool wasOpen = !openPopups.empty() && openPopups[0] == entry.item;
        CloseMenu();
        if (!wasOpen) openPopups.push_back(entry.item);
        return;
    }
    CloseMenu();
}

// Moves the keyboard highlight within the deepest popup.
void MoveHighlight(int step)
{
    std::vector<int> items = Children(openPopups.back());
    if (items.empty()) return;
    auto at = std::find(items.begin(), items.end(), highlighted);
    int index = at == items.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - items.begin());
    int count = static_cast<int>(items.size());
    highlighted = items[static_cast<size_t>(((index + step) % count + count) % count)];
}

// Opens the next or the previous popup of the bar.
void MoveOnBar(int step)
{
    std::vector<int> bar = Children(-1);
    auto at = std::find(bar.begin(), bar.end(), openPopups.front());
    int count = static_cast<int>(bar.size());
    int index = static_cast<int>(at - bar.begin());
    openPopups = {bar[static_cast<size_t>(((index + step) % count + count) % count)]};
    highlighted = -1;
}

void MenuKey(int key, PlatEvent& out)
{
    switch (key) {
    case VK_ESCAPE:
        highlighted = openPopups.back();
        openPopups.pop_back();
        if (openPopups.empty()) CloseMenu();
        return;
    case VK_UP: MoveHighlight(-1); return;
    case VK_DOWN: MoveHighlight(1); return;
    case VK_RIGHT:
        if (highlighted >= 0 && IsPopup(highlighted)) ChooseItem(highlighted, out);
        else if (openPopups.size() == 1) MoveOnBar(1);
        return;
    case VK_LEFT:
        if (openPopups.size() > 1) {
            highlighted = openPopups.back();
            openPopups.pop_back();
        } else {
            MoveOnBar(-1);
        }
        return;
    case VK_RETURN:
        if (highlighted >= 0) ChooseItem(highlighted, out);
        return;
    default:
        for (int item : Children(openPopups.back())) {
            if (key && Mnemonic(menuItems[static_cast<size_t>(item)]) == key) {
                ChooseItem(item, out);
                return;
            }
        }
        return;
    }
}

bool IsMainWindow(Uint32 id) { return sdl.window && id == SDL_GetWindowID(sdl.window); }

} // namespace

const bool sdlMenuBarInClient = true;

// The bar is drawn in the window only: nothing to hide in fullscreen.
void SdlFullscreenChanged(bool) {}

void SdlDrawMenuBar()
{
    if (menuItems.empty() || !sdl.renderer) return;
    int width = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &width, nullptr);
    FillRect(SDL_Rect{0, 0, width, PlatMenuBarHeight()}, white);
    SDL_SetRenderDrawColor(sdl.renderer, 160, 160, 160, 255);
    SDL_RenderDrawLine(sdl.renderer, 0, PlatMenuBarHeight() - 1, width - 1, PlatMenuBarHeight() - 1);
    for (const BarEntry& entry : BarLayout()) {
        bool open = !openPopups.empty() && openPopups[0] == entry.item;
        if (open) FillRect(entry.rect, highlightColor);
        DrawLabel(entry.rect.x + padding, 0, menuItems[static_cast<size_t>(entry.item)].text, open);
    }
    std::vector<PopupBox> boxes = PopupLayout();
    for (size_t level = 0; level < boxes.size(); ++level) {
        int openChild = level + 1 < boxes.size() ? boxes[level + 1].parent : -1;
        DrawPopup(boxes[level], level + 1 == boxes.size(), openChild);
    }
}

bool SdlMenuEvent(const SDL_Event& event, PlatEvent& out)
{
    if (menuItems.empty()) return false;
    if (sdl.fullscreen) {
        CloseMenu();
        return false;
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (!IsMainWindow(event.button.windowID)) return false;
        out = {};
        if (event.button.button == SDL_BUTTON_LEFT) Click(event.button.x, event.button.y, out);
        else CloseMenu();
        return true;
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        out = {};
        return true;
    case SDL_KEYDOWN: {
        int key = SdlScancodeToVirtualKey(event.key.keysym.scancode);
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        out = {};
        if (!openPopups.empty()) {
            // An open menu takes every key.
            if (key != VK_MENU) MenuKey(key, out);
            return true;
        }
        if (key == VK_MENU) return true;   // Alt belongs to the menu
        if (!alt || (event.key.keysym.mod & KMOD_CTRL)) return false;
        for (int item : Children(-1)) {
            if (key && Mnemonic(menuItems[static_cast<size_t>(item)]) == key) {
                openPopups = {item};
                highlighted = -1;
                return true;
            }
        }
        return true;   // Alt with another key is the menu's, as a system key
    }
    default:
        return false;
    }
}

void PlatSetMenu(const std::vector<PlatMenuItem>& items)
{
    menuItems = items;
    CloseMenu();
}

void PlatCheckMenuItem(int command, bool checked)
{
    for (PlatMenuItem& item : menuItems)
        if (item.command == command) item.checked = checked;
}

bool PlatMenuItemChecked(int command)
{
    for (const PlatMenuItem& item : menuItems)
        if (item.command == command) return item.checked;
    return false;
}
