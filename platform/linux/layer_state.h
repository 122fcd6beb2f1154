// The Linux layer's whole state in one record: the X connection and what
// was made on it, the window system, the dialog manager, the GDI objects
// and the open registry keys. Each area reaches its part through its own
// accessor (X11(), Windows(), Gdi(), ...), all of them fields of Layer().
//
// ResetLayer() tears the record down and the next call into the layer
// starts from nothing, as in a new process. What belongs to the process
// rather than to the layer stays: the program's resources and arguments
// (the host request of the command line among them), the signal handlers
// and their pipe, the thread's last error, and the serial numbers of
// handles, so a handle from before a reset never names an object made
// after it.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <bitset>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "dialog/x11_dialog_state.h"
#include "gdi/linux_gdi_state.h"
#include "gdi/linux_screen.h"
#include "registry/linux_registry_keys.h"
#include "x11/x11_connection.h"
#include "x11/x11_image_upload.h"
#include "x11/x11_monitors.h"
#include "x11/x11_palette.h"
#include "x11/x11_pixel_format.h"
#include "x11/x11_window_state.h"

namespace lumo {

struct WaylandState;

struct LayerState {
    // The X connection (x11/x11_connection.cpp), opened on first use.
    X11Connection x11;
    bool x11Opened = false;
    int trappedErrors = 0;  // X errors seen inside the current XErrorTrap
    std::unordered_map<std::string, ::Atom> atoms;
    bool detectableRepeatAsked = false;

    // The window system (x11/).
    WindowSystem windows;
    std::bitset<256> keysDown;  // X key codes pressed and not yet released
    CursorTable cursors;
    PaletteSystem palettes;
    UploadState upload;
    PixelCaches pixels;
    std::map<int, XftFont*> uiFonts;  // by pixel size
    ServerSaverWatch serverSaver;
    MonitorList monitors;

    // The dialog manager and its controls (dialog/).
    DialogManager dialogs;

    // Memory blocks and GDI objects (base/, gdi/).
    GdiState gdi;
    SimulatedScreen simulatedScreen;

    // Open registry keys (registry/), and whether a wait for the store's
    // lock has run out (later waits are then shorter).
    HandleTable<OpenKey> registryKeys{kTagKey};
    std::atomic<bool> registryLockWaitRanOut{false};

    // The compositor's connection and what was made on it (wayland/), when
    // the run is on Wayland; freed by ReleaseWayland().
    WaylandState* wayland = nullptr;
};

// The record, made on first use.
LayerState& Layer();

// Frees everything the record holds and destroys what it made on the X
// server. Windows still open are dropped without messages: the code that
// made them is done. The connection itself stays open for the next record,
// as a program keeps one connection for its life: the X libraries'
// per-display records then never meet a new connection at an old address.
void ResetLayer();
// The connection a torn-down record left open, or null.
::Display* KeptDisplay();

}  // namespace lumo
