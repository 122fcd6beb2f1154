// Index buffer of one picture and the painting of shaded, outlined parts.
//
// A part is a mask and a ramp. Painting it first lays its mask grown by one
// pixel in the ramp's outline shade, then fills the mask with cel shading
// for light from the upper left: a rim of shadow where the shape ends
// toward the lower right, a rim of light where it ends toward the upper
// left, the base shade elsewhere. Parts are painted back to front, so each
// part's outline separates it from what lies behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "mask.h"
#include "palette.h"

namespace artgen {

struct Shading {
    int shadow = 3;  // width of the lower-right shadow rim, 0 for none
    int light = 2;   // width of the upper-left light rim, 0 for none
    bool outline = true;
};

class Canvas {
public:
    Canvas(int width, int height, uint8_t fill = kKey)
        : width_(width), height_(height), pixels_(width * height, fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t Get(int x, int y) const {
        return (x >= 0 && y >= 0 && x < width_ && y < height_) ? pixels_[y * width_ + x] : kKey;
    }
    void Set(int x, int y, uint8_t index) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = index;
    }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    Mask Blank() const { return Mask(width_, height_); }

    void PaintPart(const Mask& shape, const Ramp& ramp, const Shading& shading = {});
    void PaintFlat(const Mask& shape, uint8_t index);

    // Darkens what is already painted where `caster` shifted by (dx, dy)
    // falls outside `caster` itself: the shadow a part throws on the parts
    // behind it.
    void CastShadow(const Mask& caster, int dx, int dy);

    // Smooths away lone pixels: a shade pixel whose four neighbours all share
    // one other figure colour takes that colour, and a figure pixel with no
    // figure pixel among its eight neighbours becomes background.
    void Tidy();

    // Mask of the pixels that are not background.
    Mask FigureMask() const;

    // Largest row holding a figure pixel, or -1 for an empty picture.
    int LowestFigureRow() const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace artgen
