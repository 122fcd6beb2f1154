// Lumo's face seen from the front, drawn for the 32x32 program icon.
#pragma once

#include "canvas.h"

namespace artgen {

// 32x32 picture in figure colours on the key index.
Canvas DrawIconArt();

}  // namespace artgen
