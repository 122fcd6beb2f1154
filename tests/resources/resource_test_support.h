// Helpers shared by the resource tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A bitmap resource is its .bmp file without the 14-byte file header.
inline std::vector<uint8_t> BitmapResourceBytes(const std::string& bmpPath) {
    std::vector<uint8_t> file = ReadWholeFile(bmpPath);
    return file.size() > 14 ? std::vector<uint8_t>(file.begin() + 14, file.end()) : std::vector<uint8_t>();
}
