// The extra windows of the SDL backend: the log window and the monitor
// window. Not built yet: they never open.
#include "platform/platform_sdl_internal.h"

bool SdlIsExtraWindowEvent(const SDL_Event&) { return false; }
void SdlExtraWindowEvent(const SDL_Event&) {}

bool PlatOpenTextWindow(PlatWindowKind, const char*, PlatRect) { return false; }
void PlatCloseTextWindow(PlatWindowKind) {}
bool PlatTextWindowOpen(PlatWindowKind) { return false; }
void PlatSetWindowText(PlatWindowKind, const char*) {}
int PlatServiceWindows() { return 0; }
