// Linux target: our declaration of the Win32 subset the saver relies on.
// Names, types, constants and signatures are those of Win32 (ANSI entry
// points; strings are UTF-8), so the same code compiles against <windows.h>.
#pragma once

#include "win32_types.h"
#include "win32_memory.h"
#include "win32_gdi.h"
#include "win32_user.h"
#include "win32_dialog.h"
#include "win32_registry.h"
