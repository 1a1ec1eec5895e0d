// The log window: the whole log in a window of its own, following every
// entry. Serviced on the main thread in the pump step.
#pragma once

void ShowLogWindow();
void HideLogWindow();
// Asks the open log window to show the log again (at its next service).
void LogWindowRefresh();
// Called by the pump every frame: copies the log into the window when asked
// to, and notices the user closing it.
void LogWindowService();
