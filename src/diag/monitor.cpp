#include "diag/monitor.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "diag/log.h"
#include "platform/platform.h"

sMonitorValue monitorValues[monitorCapacity];
bool monitorWindowOpen = false;

namespace {

void DrawSlot(int row, std::vector<std::string>& page, const sMonitorValue& slot)
{
    const char* name = slot.name.c_str();
    switch (slot.kind) {
    case monitorKindInt:
        DrawMonitorLine(row, page, "%s: %d", name, *static_cast<const int32_t*>(slot.value));
        break;
    case monitorKindText:
        DrawMonitorLine(row, page, "%s: %s", name, static_cast<const std::string*>(slot.value)->c_str());
        break;
    case monitorKindFloat:
        DrawMonitorLine(row, page, "%s: %f", name,
                        static_cast<double>(*static_cast<const float*>(slot.value)));
        break;
    case monitorKindByte:
        DrawMonitorLine(row, page, "%s: %d", name, *static_cast<const uint8_t*>(slot.value));
        break;
    default:
        // An unknown kind has no line format; it still takes its row.
        DrawMonitorLine(row, page, "%s", name);
        break;
    }
}

} // namespace

void MonitorInit()
{
    LogPrint("   [DEMOMONITOR] Initializing with max %d values", monitorCapacity);
    for (sMonitorValue& slot : monitorValues) slot.inUse = false;
}

void MonitorAddValue(int kind, const std::string& name, void* value)
{
    for (sMonitorValue& slot : monitorValues) {
        if (!slot.inUse) {
            slot.inUse = true;
            slot.value = value;
            slot.name = name;
            slot.kind = kind;
            return;
        }
    }
    LogPrint("!!![DEMOMONITOR] All %d values in use, not watching: %s", monitorCapacity, name.c_str());
}

void MonitorAddInt(const std::string& name, int* value) { MonitorAddValue(monitorKindInt, name, value); }
void MonitorAddText(const std::string& name, std::string* value) { MonitorAddValue(monitorKindText, name, value); }
void MonitorAddFloat(const std::string& name, float* value) { MonitorAddValue(monitorKindFloat, name, value); }
void MonitorAddByte(const std::string& name, unsigned char* value) { MonitorAddValue(monitorKindByte, name, value); }

void MonitorRemove(const std::string& name)
{
    // The name stays in the slot until the slot is reused.
    for (sMonitorValue& slot : monitorValues)
        if (slot.name == name) slot.inUse = false;
}

void MonitorClear()
{
    for (sMonitorValue& slot : monitorValues) slot.inUse = false;
    // The window paints without erasing: wipe what the old values left.
    if (monitorWindowOpen) PlatClearTextWindow(PlatMonitorWindow);
}

void DrawMonitorLine(int row, std::vector<std::string>& page, const char* format, ...)
{
    char text[monitorLineLength + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);   // cuts safely
    va_end(args);
    if (n < 0) text[0] = 0;
    // One value, one line: a line break inside a name or text would shift
    // the rows below it.
    for (char* c = text; *c; ++c)
        if (*c == '\n' || *c == '\r') *c = ' ';
    if (page.size() <= static_cast<size_t>(row)) page.resize(static_cast<size_t>(row) + 1);
    page[static_cast<size_t>(row)] = text;
}

void MonitorRefresh()
{
    if (monitorWindowOpen && !PlatTextWindowOpen(PlatMonitorWindow))
        monitorWindowOpen = false;   // its own close box
    if (!monitorWindowOpen) return;

    // The watched values without gaps, in slot order. The window paints each
    // line over its own row; rows below the last line are left as they are.
    std::vector<std::string> page;
    int row = 0;
    for (const sMonitorValue& slot : monitorValues)
        if (slot.inUse) DrawSlot(row++, page, slot);
    std::string text;
    for (const std::string& line : page) {
        text += line;
        text += '\n';
    }
    PlatSetWindowText(PlatMonitorWindow, text.c_str());
}

void ShowMonitorWindow()
{
    if (monitorWindowOpen) return;
    PlatRect main = PlatGetWindowRect();
    PlatRect rect{main.left, main.bottom, main.right, main.bottom + monitorWindowHeight};
    // A window that cannot be made leaves the flag clear; a later show tries again.
    monitorWindowOpen = PlatOpenTextWindow(PlatMonitorWindow, monitorWindowTitle, rect);
}

void HideMonitorWindow()
{
    if (!monitorWindowOpen) return;
    PlatCloseTextWindow(PlatMonitorWindow);
    monitorWindowOpen = false;
}
