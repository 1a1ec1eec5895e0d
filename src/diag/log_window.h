// The log window: the whole log in a window of its own, following every
// entry. Serviced on the main thread in the pump step, so it never sees the
// log while an entry is being appended.
#pragma once

constexpr const char* logWindowTitle = "Logging your application huh :)";
constexpr int logWindowWidth = 400;
constexpr int logWindowHeight = 300;

// Opens the window right of the main window, top edges aligned; a window
// that is open already stays the only one.
void ShowLogWindow();
// Closes the window; nothing happens when none is open.
void HideLogWindow();
// Asks the open log window to show the log again (at its next service).
void LogWindowRefresh();
// Called by the pump every frame: services the extra windows' events,
// notices the user closing the log window and copies the log into it when
// asked to.
void LogWindowService();
