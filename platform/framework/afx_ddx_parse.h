// The text rule of an unsigned number in a dialog's edit field. Pure, so it
// can be fed any text.
#pragma once

#include <string_view>

#include "../win32.h"

namespace lumo {

// At most the first 31 characters count. Spaces and tabs around the number
// are skipped; the rest must be decimal digits only (no sign) whose value
// fits in 32 bits. False, with *value untouched, for anything else.
bool ParseDdxUnsigned(std::string_view text, UINT* value);

}  // namespace lumo
