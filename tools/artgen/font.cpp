// Tiny bitmap font (see font.h).
#include "font.h"

namespace artgen {

namespace {

// Five rows of three bits per digit, most significant bit on the left.
constexpr unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

constexpr int kAdvance = 4;  // three columns and one column of space

}  // namespace

void DrawDigits(RgbImage& target, const std::string& text, int left, int top, int scale, Rgb color) {
    int x = left;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col) {
                    if (!(kDigits[c - '0'][row] & (4 >> col))) continue;
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            target.Set(x + col * scale + sx, top + row * scale + sy, color);
                }
        }
        x += kAdvance * scale;
    }
}

int DigitsWidth(const std::string& text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

}  // namespace artgen
