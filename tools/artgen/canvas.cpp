// Painting into the index buffer (see canvas.h).
#include "canvas.h"

namespace artgen {

// Turns masks into palette indices in pixels_ and then reworks those indices. Later paints
// overwrite earlier ones, so call order decides what shows. CastShadow and Tidy read the painted
// indices back and ask RampOf which ramp a pixel belongs to, so the parts they act on must be
// painted first. The value kKey marks background throughout.
void Canvas::PaintPart(const Mask& shape, const Ramp& ramp, const Shading& shading) {
    if (shading.outline) PaintFlat(shape.Dilated(1), ramp.outline);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (!shape.Get(x, y)) continue;
            uint8_t index = ramp.base;
            // With shadow 3, a covered pixel whose neighbour at (x + 3, y + 3) is uncovered gets
            // the shadow shade. This test comes first, so shadow wins where a thin shape qualifies
            // for both rims.
            if (shading.shadow > 0 && !shape.Get(x + shading.shadow, y + shading.shadow))
                index = ramp.shadow;
            else if (shading.light > 0 && !shape.Get(x - shading.light, y - shading.light))
                index = ramp.light;
            Set(x, y, index);
        }
}

void Canvas::PaintFlat(const Mask& shape, uint8_t index) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (shape.Get(x, y)) Set(x, y, index);
}

void Canvas::CastShadow(const Mask& caster, int dx, int dy) {
    Mask shadow = caster.Shifted(dx, dy);
    // Without this step a caster that is already painted would darken itself.
    shadow.Remove(caster);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (!shadow.Get(x, y)) continue;
            const Ramp* ramp = RampOf(Get(x, y));
            // Outline and shadow pixels keep their index, so overlapping casts do not darken a
            // pixel twice.
            if (ramp && (Get(x, y) == ramp->base || Get(x, y) == ramp->light)) Set(x, y, ramp->shadow);
        }
}

void Canvas::Tidy() {
    // Tests read this copy while writes go to pixels_, so a pixel changed earlier in the scan
    // cannot sway its neighbours.
    std::vector<uint8_t> before = pixels_;
    auto at = [&](int x, int y) {
        return (x >= 0 && y >= 0 && x < width_ && y < height_) ? before[y * width_ + x] : kKey;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            uint8_t self = at(x, y);
            if (self == kKey) continue;
            uint8_t left = at(x - 1, y);
            if (left != self && left != kKey && left == at(x + 1, y) && left == at(x, y - 1) &&
                left == at(x, y + 1)) {
                const Ramp* ramp = RampOf(self);
                // Outline pixels stay: they may close a thin gap on purpose.
                if (!ramp || self != ramp->outline) Set(x, y, left);
            }
        }
    // The lambda holds `before` by reference, so this refresh lets the second pass see the first
    // one's result.
    before = pixels_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (at(x, y) == kKey) continue;
            bool neighbour = false;
            for (int dy = -1; dy <= 1 && !neighbour; ++dy)
                for (int dx = -1; dx <= 1 && !neighbour; ++dx)
                    neighbour = (dx || dy) && at(x + dx, y + dy) != kKey;
            if (!neighbour) Set(x, y, kKey);
        }
}

Mask Canvas::FigureMask() const {
    Mask mask(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (Get(x, y) != kKey) mask.Set(x, y);
    return mask;
}

int Canvas::LowestFigureRow() const {
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x)
            if (Get(x, y) != kKey) return y;
    return -1;
}

}  // namespace artgen
