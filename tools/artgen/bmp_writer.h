// 8-bit BMP files of the saver's pictures.
//
// A 14-byte file header, a 40-byte BITMAPINFOHEADER, 256 RGBQUAD entries
// (blue, green, red, 0) and bottom-up rows padded with zeros to a multiple
// of four bytes. The resource compiler keeps everything after the file
// header as the bitmap resource, so the header values written here are the
// ones the program reads.
#pragma once

#include "bytes.h"
#include "canvas.h"
#include "palette.h"

namespace artgen {

struct BmpHeaderValues {
    uint32_t sizeImage = 0;     // 0 is allowed for uncompressed bitmaps
    uint32_t clrImportant = 0;  // 0 means "all"
};

Bytes EncodeBmp8(const Canvas& picture, const ColorTable& table, const BmpHeaderValues& values);

}  // namespace artgen
