/* A stand-in for a host's settings picture on X: a plain window of the
 * given size at 0, 0, whose id it prints in decimal once the window is
 * shown. It then waits for its end; the window goes with its connection.
 *
 *   preview_host WIDTH HEIGHT */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    int width = atoi(argv[1]);
    int height = atoi(argv[2]);
    if (width <= 0 || height <= 0) return 2;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: no display\n", argv[0]);
        return 1;
    }
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    Window host = XCreateWindow(display, DefaultRootWindow(display), 0, 0, (unsigned)width, (unsigned)height, 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                &attributes);
    XMapWindow(display, host);
    XSync(display, False);
    printf("%lu\n", (unsigned long)host);
    fflush(stdout);
    /* Nothing to answer: the saver draws into its own child window. */
    for (;;) pause();
}
