// Coverage mask operations (see mask.h).
#include "mask.h"

namespace artgen {

// Combines, grows, shrinks and moves coverage masks. Add, Remove and Keep change the mask in place
// and return it for chaining, while Dilated, Eroded and Shifted fill a new mask, so pixels already
// written cannot affect the scan. The in-place operations pair flags by buffer position, so both
// masks need the same width for the pixels to line up.
Mask& Mask::Add(const Mask& other) {
    for (size_t i = 0; i < bits_.size() && i < other.bits_.size(); ++i) bits_[i] |= other.bits_[i];
    return *this;
}

Mask& Mask::Remove(const Mask& other) {
    for (size_t i = 0; i < bits_.size() && i < other.bits_.size(); ++i)
        if (other.bits_[i]) bits_[i] = 0;
    return *this;
}

Mask& Mask::Keep(const Mask& other) {
    // Flags past the end of a shorter `other` count as uncovered there and are cleared.
    for (size_t i = 0; i < bits_.size(); ++i)
        if (i >= other.bits_.size() || !other.bits_[i]) bits_[i] = 0;
    return *this;
}

Mask Mask::Dilated(int radius) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (!Get(x, y)) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) out.Set(x + dx, y + dy);
        }
    return out;
}

Mask Mask::Eroded(int radius) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            bool all = Get(x, y);
            // Get is false outside the picture, so a positive radius also erodes shapes at the
            // picture's edge.
            for (int dy = -radius; all && dy <= radius; ++dy)
                for (int dx = -radius; all && dx <= radius; ++dx) all = Get(x + dx, y + dy);
            if (all) out.Set(x, y);
        }
    return out;
}

Mask Mask::Shifted(int dx, int dy) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (Get(x, y)) out.Set(x + dx, y + dy);
    return out;
}

int Mask::Count() const {
    int n = 0;
    // Flags are stored as exactly 0 or 1, so their sum is the count.
    for (uint8_t b : bits_) n += b;
    return n;
}

}  // namespace artgen
