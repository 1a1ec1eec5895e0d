#include "diag/monitor.h"

#include "diag/log.h"

sMonitorValue monitorValues[monitorCapacity];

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
}

void MonitorAddInt(const std::string& name, int* value) { MonitorAddValue(0, name, value); }
void MonitorAddText(const std::string& name, std::string* value) { MonitorAddValue(1, name, value); }
void MonitorAddFloat(const std::string& name, float* value) { MonitorAddValue(2, name, value); }
void MonitorAddByte(const std::string& name, unsigned char* value) { MonitorAddValue(4, name, value); }

void MonitorRemove(const std::string& name)
{
    for (sMonitorValue& slot : monitorValues)
        if (slot.name == name) slot.inUse = false;
}

// The window comes with the window menu; until then it never opens.
void MonitorRefresh() {}
void ShowMonitorWindow() {}
void HideMonitorWindow() {}
