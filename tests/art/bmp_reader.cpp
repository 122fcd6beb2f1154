// Test helper reading the BMP files of res/ (see bmp_reader.h).
#include "bmp_reader.h"

#include <fstream>
#include <iterator>

namespace arttest {

// A file that cannot be opened yields no bytes, which LoadBitmap then refuses by size.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian; a read past the end gives 0. The top byte is widened to unsigned first, since
// shifting 128 or more by 24 as an int would reach the sign bit.
uint32_t U32(const Bytes& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t U16(const Bytes& b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Fills a local bitmap and moves it to *out only at the end, so a failed load leaves the caller's
// bitmap as it was.
bool LoadBitmap(const std::string& path, Bitmap* out) {
    Bitmap bmp;
    bmp.file = ReadBytes(path);
    // File header, info header and 256 four-byte colours, which puts the pixels at byte 1078.
    const size_t tableAt = 14 + 40, pixelsAt = tableAt + 1024;
    if (bmp.file.size() < pixelsAt) return false;
    bmp.width = static_cast<int>(bmp.Info(4));
    // Converted to signed, so a top-down file, whose height is negative, is refused below.
    bmp.height = static_cast<int>(bmp.Info(8));
    for (int i = 0; i < 256; ++i) {
        // Entries are stored blue, green, red and a spare byte; the table keeps red first.
        const uint8_t* q = &bmp.file[tableAt + 4 * i];
        bmp.table[i] = {q[2], q[1], q[0]};
    }
    // Rows are padded to a multiple of four bytes: width 33 takes 36. The sign checks come first
    // in the next condition, so a stride made from a negative width is never used.
    const size_t stride = (static_cast<size_t>(bmp.width) + 3) & ~size_t{3};
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.file.size() < pixelsAt + stride * bmp.height) return false;
    bmp.pixels.resize(static_cast<size_t>(bmp.width) * bmp.height);
    for (int y = 0; y < bmp.height; ++y) {
        const size_t row = pixelsAt + stride * (bmp.height - 1 - y);  // stored bottom-up
        // Stops at width, leaving the padding out, so pixels is packed top row first.
        for (int x = 0; x < bmp.width; ++x) bmp.pixels[static_cast<size_t>(y) * bmp.width + x] = bmp.file[row + x];
    }
    *out = std::move(bmp);
    return true;
}

std::string ResPath(const std::string& relative) { return std::string(LUMO_RES_DIR) + "/" + relative; }

std::string FramePath(int id) { return ResPath("bitmaps/lumo_" + std::to_string(id) + ".bmp"); }

// The twenty static colours of a Windows palette by index: ten at the bottom, 0 to 9, and ten at
// the top, 246 to 255.
const std::array<std::pair<int, Rgb>, 20>& StaticColors() {
    static const std::array<std::pair<int, Rgb>, 20> colors = {{
        {0, {0, 0, 0}},         {1, {128, 0, 0}},       {2, {0, 128, 0}},       {3, {128, 128, 0}},
        {4, {0, 0, 128}},       {5, {128, 0, 128}},     {6, {0, 128, 128}},     {7, {192, 192, 192}},
        {8, {192, 220, 192}},   {9, {166, 202, 240}},   {246, {255, 251, 240}}, {247, {160, 160, 164}},
        {248, {128, 128, 128}}, {249, {255, 0, 0}},     {250, {0, 255, 0}},     {251, {255, 255, 0}},
        {252, {0, 0, 255}},     {253, {255, 0, 255}},   {254, {0, 255, 255}},   {255, {255, 255, 255}},
    }};
    return colors;
}

}  // namespace arttest
