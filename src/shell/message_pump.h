// The main window's messages: the window procedure and the pump-and-present
// step that ends every frame.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// One pump-and-present step: at most one message, then the picture.
void DemoPumpAndPresent();
// Handles one message of the main window.
int32_t DemoWindowProc(PlatMessage message, uint32_t wParam, int32_t lParam);
