// Stands in for xscreensaver-getimage in the hack-mode tests. Called as
// "xscreensaver-getimage WINDOW PIXMAP"; $FAKE_IMAGE_HELPER says what to do:
//   paint  fills the pixmap's top half red and its bottom half blue
//   fail   exits with status 1 without drawing
//   hang   sleeps far longer than any caller waits
// Each call appends "WINDOW PIXMAP WIDTHxHEIGHT PID" to $FAKE_IMAGE_HELPER_LOG.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const char* mode = getenv("FAKE_IMAGE_HELPER");
    Display* display = XOpenDisplay(nullptr);
    if (!display || !mode) return 3;
    Window window = strtoul(argv[1], nullptr, 0);
    Pixmap pixmap = strtoul(argv[2], nullptr, 0);
    Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    XGetGeometry(display, pixmap, &root, &x, &y, &width, &height, &border, &depth);
    if (const char* logPath = getenv("FAKE_IMAGE_HELPER_LOG")) {
        if (FILE* log = fopen(logPath, "a")) {
            fprintf(log, "0x%lx 0x%lx %ux%u %d\n", window, pixmap, width, height, int(getpid()));
            fclose(log);
        }
    }
    if (strcmp(mode, "fail") == 0) return 1;
    if (strcmp(mode, "hang") == 0) {
        sleep(600);
        return 0;
    }
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, 0xFF0000);
    XFillRectangle(display, pixmap, gc, 0, 0, width, height / 2);
    XSetForeground(display, gc, 0x0000FF);
    XFillRectangle(display, pixmap, gc, 0, int(height / 2), width, height - height / 2);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
