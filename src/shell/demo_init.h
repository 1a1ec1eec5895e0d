// The framework's start-up: the logger, the main window, the video output,
// the monitor and, when a menu name is given, the window menu.
#pragma once

#include <string>

using String = std::string;

// Starts the logger, creates the main window, starts the video output and
// the monitor. True when the main window exists.
bool DemoInitSystem(int instance, int previousInstance, const String& commandLine,
                    int showCommand, const String& className, const String& windowTitle,
                    const char* menuName, int iconId, bool startFullscreen);
