/* The floor of any X client on a 32 ms timer: it flushes and reads its
 * connection, then sleeps in poll() until the next tick, and draws nothing.
 * Runs until killed.
 *
 *   tick_floor */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "tick_floor: no display\n");
        return 1;
    }
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | PointerMotionMask | StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        while (XEventsQueued(display, QueuedAfterFlush) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 32);
    }
}
