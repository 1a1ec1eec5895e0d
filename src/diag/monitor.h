// The value monitor: watched variables shown by name in a window of their own.
#pragma once

#include <string>

struct sMonitorValue {
    std::string name;
    void* value = nullptr;
    int kind = 0;
    bool inUse = false;
};

constexpr int monitorCapacity = 30;
extern sMonitorValue monitorValues[monitorCapacity];

void MonitorInit();
void MonitorAddValue(int kind, const std::string& name, void* value);
void MonitorAddInt(const std::string& name, int* value);
void MonitorAddText(const std::string& name, std::string* value);
void MonitorAddFloat(const std::string& name, float* value);
void MonitorAddByte(const std::string& name, unsigned char* value);
void MonitorRemove(const std::string& name);
void MonitorRefresh();
void ShowMonitorWindow();
void HideMonitorWindow();
