// Reads the 8-bit BMP files of res/ for the tests: header fields, colour
// table and pixels (top-down), straight from the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace arttest {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path);
uint32_t U32(const Bytes& b, size_t at);
uint16_t U16(const Bytes& b, size_t at);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Bitmap {
    Bytes file;                  // whole file, file header included
    int width = 0, height = 0;   // from the info header
    std::array<Rgb, 256> table{};
    std::vector<uint8_t> pixels;  // width * height, top row first

    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Info header field at `offset` bytes into the BITMAPINFOHEADER.
    uint32_t Info(size_t offset) const { return U32(file, 14 + offset); }
};

// False when the file is missing or too short for its header.
bool LoadBitmap(const std::string& path, Bitmap* out);

std::string ResPath(const std::string& relative);
std::string FramePath(int id);

// The static colours every picture carries at 0-9 and 246-255.
const std::array<std::pair<int, Rgb>, 20>& StaticColors();

}  // namespace arttest
