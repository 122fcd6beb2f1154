// Windows .ico and .cur files with one image each.
//
// Both hold an ICONDIR (type 1 for icons, 2 for cursors), one directory
// entry and one DIB image: a BITMAPINFOHEADER whose height counts the
// colour (XOR) image and the AND mask together, the colour table, the XOR
// rows and the 1-bit AND rows, all bottom-up and padded to four bytes.
#pragma once

#include <array>

#include "bytes.h"
#include "canvas.h"
#include "palette.h"

namespace artgen {

// 32x32, 16 colours. Pixels of the key index become transparent (AND bit
// set, XOR index 0); every other pixel holds a palette index 0-15.
Bytes EncodeIcon16(const Canvas& picture32, const std::array<Rgb, 16>& colors);

// 32x32 monochrome cursor that shows nothing: every AND bit set, every XOR
// bit clear, hot spot 0, 0.
Bytes EncodeBlankCursor();

}  // namespace artgen
