// What the tests and benchmarks may reach inside the Linux layer: the
// internal records and pure helpers they check or drive directly. The
// program's own code never includes this; it sees only platform/win32.h.
// It brings in Xlib, whose macros clash with GoogleTest: include it after
// the C++ and GoogleTest headers.
#pragma once

#include "layer_state.h"  // ResetLayer(), for a fresh layer in each test case
#include "base/linux_hack_options.h"
#include "base/linux_helper_run.h"
#include "base/linux_stop_signals.h"
#include "dialog/linux_dialog_template.h"
#include "dialog/linux_edit_text.h"
#include "dialog/x11_dialog_state.h"
#include "gdi/linux_gdi_state.h"
#include "gdi/linux_screen.h"
#include "registry/linux_registry_encoding.h"
#include "registry/linux_registry_file.h"
#include "registry/linux_registry_text.h"
#include "resources/linux_resources.h"
#include "x11/x11_connection.h"
#include "x11/x11_image_upload.h"
#include "x11/x11_palette.h"
#include "x11/x11_pixel_format.h"
#include "x11/x11_text.h"
#include "x11/x11_window_state.h"
