// Windows virtual-key codes of X keysyms.
#pragma once

#include <X11/X.h>

namespace lumo {

// The virtual key of a keysym, or 0 for keys Windows has no code for.
unsigned int VirtualKeyFromKeysym(KeySym keysym);

}  // namespace lumo
