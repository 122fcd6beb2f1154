// UTF-8 to UTF-16 for the wide entry points of the Windows target.
#pragma once

#include <string>

#include "win32_passthrough.h"

namespace lumo {

// The UTF-16 form of a UTF-8 string; empty for a null or invalid string.
std::wstring Utf16FromUtf8(LPCSTR text);

}  // namespace lumo
