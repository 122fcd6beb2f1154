// 8-bit BMP encoder (see bmp_writer.h).
#include "bmp_writer.h"

#include <cstdio>

namespace artgen {

// Encodes a picture as an uncompressed 8-bit BMP in memory and writes byte buffers to disk.
// WriteFile closes the file even after a short write and counts a failed close as failure, because
// buffered data may not reach the disk until then.
bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

Bytes EncodeBmp8(const Canvas& picture, const ColorTable& table, const BmpHeaderValues& values) {
    const uint32_t width = picture.width(), height = picture.height();
    // Rows are padded to a multiple of four bytes: width 5 gives 8, width 8 stays 8.
    const uint32_t stride = (width + 3) & ~3u;
    // File header, info header and 256 four-byte colours put the pixels at 1078.
    const uint32_t offBits = 14 + 40 + 256 * 4;
    Bytes out;
    out.reserve(offBits + stride * height);

    Put8(out, 'B');
    Put8(out, 'M');
    Put32(out, offBits + stride * height);
    Put32(out, 0);  // two reserved words
    Put32(out, offBits);

    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);  // positive: rows stored bottom-up
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);  // BI_RGB
    Put32(out, values.sizeImage);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 256);
    Put32(out, values.clrImportant);

    for (const Rgb& c : table) {
        Put8(out, c.b);
        Put8(out, c.g);
        Put8(out, c.r);
        Put8(out, 0);
    }
    // Signed, so that the countdown can pass 0 and end; a height of 0 writes no rows.
    for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
        for (uint32_t x = 0; x < width; ++x) Put8(out, picture.Get(static_cast<int>(x), y));
        for (uint32_t x = width; x < stride; ++x) Put8(out, 0);
    }
    return out;
}

}  // namespace artgen
