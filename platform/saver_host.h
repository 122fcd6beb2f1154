// Runs inside a window another program owns. On X a screen-saver daemon
// (xscreensaver, xsecurelock) or its settings program hands the saver a
// window of its own and keeps the screen, the input and the unblanking to
// itself; the Linux entry reads that request from the hack options of the
// command line. Windows hosts use the /p and /s switches instead, so there
// no hosted run is ever requested.
#pragma once

#include "win32.h"

struct SaverHostRequest {
    HWND window = nullptr;    // the host's window to draw into
    int characterCount = -1;  // the characters for this run when given, else -1
};

// The request the program was started with: true and filled in for a run in
// a host's window; false for every other start.
bool SaverHostRequested(SaverHostRequest* request);

// The characters for this run when the command line named them, else -1;
// a run of the full-screen saver may be given a count as well.
int SaverRequestedCharacterCount();

// The characters' scale the command line named (1 to 4), else 0: each
// monitor's density chooses.
int SaverRequestedCharacterScale();

// A device bitmap of width x height pixels in the screen's format holding
// the picture the host offers for its window (on X: what the daemon's image
// helper draws for it, following the user's choice of desktop, pictures or
// colour bars), or null when none comes in time. Never reads the screen.
HBITMAP GrabHostPicture(HWND host, int width, int height);

// Keeps a child of the host's window the size of the host's client area and
// leaves all input to the host: the child takes no keys, buttons, motion or
// focus. Call before the child is shown.
void FollowHostWindow(HWND child);
