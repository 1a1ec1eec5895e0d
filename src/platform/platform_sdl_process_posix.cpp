// The SDL backend's part in the life of the process on Linux: SIGINT,
// SIGTERM and SIGHUP become the quit message, every end of the process
// gives the display its mode back and shuts the platform down, and message
// boxes shown without a running video system wait in a way a signal can end.
#include <alsa/asoundlib.h>
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform_sdl_internal.h"

volatile sig_atomic_t sdlQuitSignalled = 0;

namespace {

// Only sets the flag: the pump, the start screen's wait and the message
// box's wait look at it, and the program ends its own way, the display's
// mode given back, however often the signal comes.
void OnQuitSignal(int) { sdlQuitSignalled = 1; }

// Shows the box in a child process of a process group of its own and waits
// for it; a quit signal takes the box, and whatever it started, away.
void ShowBoxInChild(const char* text, const char* caption)
{
    pid_t child = fork();
    if (child < 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr);
        return;
    }
    if (child == 0) {
        setpgid(0, 0);
        SdlEndOnDisplayLoss();
        // The video system shows the box from a process of its own, whose
        // end by a lost display it reports as a mere failure: the display
        // that no longer answers tells.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0 &&
            !SdlDisplayAnswers())
            _exit(sdlDisplayLostStatus);
        _exit(0);
    }
    setpgid(child, child);   // both sides: whichever runs first
    for (;;) {
        int status = 0;
        pid_t ended = waitpid(child, &status, WNOHANG);
        // The box has said that the display went away: the program ends with it.
        if (ended == child && WIFEXITED(status) && WEXITSTATUS(status) == sdlDisplayLostStatus)
            _exit(sdlDisplayLostStatus);
        if (ended == child || (ended < 0 && errno != EINTR)) return;
        if (sdlQuitSignalled) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            return;
        }
        usleep(20 * 1000);
    }
}

bool DesktopNamed()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

} // namespace

void SdlInstallExitHandlers()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    // SDL's own handlers would turn the signals into its quit event only
    // while its event loop runs; these work from the first moment.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        // A signal the caller chose to ignore (nohup, a background job) stays ignored.
        if (previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
    std::atexit(PlatShutdown);
}

void PlatMessageBox(const char* text, const char* caption)
{
    SdlInstallExitHandlers();
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    if (sdl.started) {
        // A box over the running program: the video system shows it itself.
        if (PlatHasDisplay())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr);
        return;
    }
    // Without a desktop there is nothing to show it on: standard error has it.
    if (DesktopNamed()) ShowBoxInChild(text, caption);
}

void SdlMainWindowCreated() {}
void SdlMainWindowGone() {}

namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void SdlQuietSoundSystem() { snd_lib_error_set_handler(QuietAlsa); }
