// The application framework: application object, windows with message maps,
// paint context, palette object, modal dialog with data exchange and the
// message box. Written once over the Win32 subset, so both targets share it.
#pragma once

#include "../win32.h"
#include "afx_string.h"
#include "afx_msgmap.h"
#include "afx_gdi.h"
#include "afx_wnd.h"
#include "afx_app.h"
#include "afx_dialog.h"
