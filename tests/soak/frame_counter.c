/* Counts the frames a window shows, from outside the program: every update
 * of its pixels reaches the X server as one drawing request, and the server
 * reports each as damage to any client that asks. The count goes to
 * standard output once a second as "MILLISECONDS FRAMES" (both running
 * totals) until the window goes away.
 *
 * usage: frame_counter WINDOW_ID
 */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

static int windowGone = 0;

static int OnError(Display* display, XErrorEvent* error)
{
    (void)display;
    if (error->error_code == BadWindow || error->error_code == BadDrawable) windowGone = 1;
    return 0;
}

static long long Milliseconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: frame_counter WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "frame_counter: no X display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "frame_counter: the X server has no damage extension\n");
        return 1;
    }
    XSetErrorHandler(OnError);
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    /* Raw rectangles: a report for every request, not just the first. */
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSelectInput(display, window, StructureNotifyMask);
    XSync(display, False);

    const long long start = Milliseconds();
    long long nextReport = start + 1000;
    unsigned long long frames = 0;
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (!windowGone) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                /* One request may damage several rectangles: count it once. */
                if (!((XDamageNotifyEvent*)&event)->more) ++frames;
            } else if (event.type == DestroyNotify) {
                windowGone = 1;
            }
        }
        const long long now = Milliseconds();
        if (now >= nextReport) {
            printf("%lld %llu\n", now - start, frames);
            fflush(stdout);
            nextReport += 1000;
            continue;
        }
        poll(&connection, 1, (int)(nextReport - now));
    }
    (void)damage;
    XCloseDisplay(display);
    return 0;
}
