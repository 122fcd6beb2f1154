// True-colour image for the contact sheet and the README still.
#pragma once

#include <vector>

#include "canvas.h"
#include "palette.h"

namespace artgen {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    RgbImage(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    void Set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
    }
};

// Draws `picture` at (left, top), each pixel as a scale x scale block; key
// pixels are left out so the background shows through.
void DrawIndexed(RgbImage& target, const Canvas& picture, const ColorTable& table, int left, int top,
                 int scale);

}  // namespace artgen
