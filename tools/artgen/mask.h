// Coverage masks: one flag per pixel of a picture-sized rectangle.
//
// Every shape of the figure is rasterised into a mask first; masks are
// combined (union, difference), grown by dilation for outlines and shifted
// for cel shading before they are painted into the index buffer. Reads
// outside the rectangle give "not covered", writes outside it are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

class Mask {
public:
    Mask(int width, int height) : width_(width), height_(height), bits_(width * height, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }

    bool Get(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[y * width_ + x] != 0;
    }
    void Set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[y * width_ + x] = on ? 1 : 0;
    }

    Mask& Add(const Mask& other);
    Mask& Remove(const Mask& other);
    Mask& Keep(const Mask& other);  // intersection

    // Grown by `radius` pixels in all eight directions.
    Mask Dilated(int radius) const;
    // Shrunk by `radius` pixels (pixels whose whole neighbourhood is covered).
    Mask Eroded(int radius) const;
    Mask Shifted(int dx, int dy) const;

    int Count() const;
    bool Empty() const { return Count() == 0; }

private:
    int width_, height_;
    std::vector<uint8_t> bits_;
};

}  // namespace artgen
