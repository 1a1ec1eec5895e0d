// The value monitor: watched variables shown by name in a window of their
// own, one line each, repainted after every presented frame. The window is
// serviced on the main thread in the pump step.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct sMonitorValue {
    std::string name;
    void* value = nullptr;   // the watched variable; not owned
    int kind = 0;
    bool inUse = false;
};

// How a watched variable is read and shown.
enum : int {
    monitorKindInt = 0,     // int32_t, "%s: %d"
    monitorKindText = 1,    // std::string, "%s: %s"
    monitorKindFloat = 2,   // float, "%s: %f"
    monitorKindByte = 4,    // uint8_t, "%s: %d" zero-extended
};

constexpr int monitorCapacity = 30;
extern sMonitorValue monitorValues[monitorCapacity];
extern bool monitorWindowOpen;

constexpr const char* monitorWindowTitle = "Monitor some value's";
constexpr int monitorWindowHeight = 300;
// A monitor line holds at most this many characters; longer ones are cut.
constexpr int monitorLineLength = 127;

void MonitorInit();
// Watches the variable in the first free slot; with all slots in use the
// value is refused with a log line.
void MonitorAddValue(int kind, const std::string& name, void* value);
void MonitorAddInt(const std::string& name, int* value);
void MonitorAddText(const std::string& name, std::string* value);
void MonitorAddFloat(const std::string& name, float* value);
void MonitorAddByte(const std::string& name, unsigned char* value);
// Stops watching every value of that name.
void MonitorRemove(const std::string& name);
// Stops watching every value and wipes the open window.
void MonitorClear();
// Called by the pump after every presentation: repaints the open window.
void MonitorRefresh();
// Opens the window right under the main window, as wide as it; a window that
// is open already stays the only one.
void ShowMonitorWindow();
// Closes the window; nothing happens when none is open.
void HideMonitorWindow();
// Formats one line (printf rules, cut to monitorLineLength) into row `row`
// of the page.
void DrawMonitorLine(int row, std::vector<std::string>& page, const char* format, ...)
    PLAT_PRINTF_FORMAT(3, 4);
