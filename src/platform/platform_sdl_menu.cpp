// The menu bar of the SDL backend's main window. Not built yet: nothing is
// drawn and no command is delivered.
#include "platform/platform_sdl_internal.h"

void SdlDrawMenuBar() {}
bool SdlMenuEvent(const SDL_Event&, PlatEvent&) { return false; }
void PlatSetMenu(const std::vector<PlatMenuItem>&) {}
void PlatCheckMenuItem(int, bool) {}
bool PlatMenuItemChecked(int) { return false; }
