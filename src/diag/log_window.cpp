#include "diag/log_window.h"

#include "diag/log.h"

// Opened through the window menu only; until that lands the window stays
// closed and these do nothing.
void ShowLogWindow() {}
void HideLogWindow() {}
void LogWindowRefresh() {}
void LogWindowService() {}
