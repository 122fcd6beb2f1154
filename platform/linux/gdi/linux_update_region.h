// A window's update region: a short list of disjoint rectangles. Adding a
// rectangle merges it with neighbours when that wastes little area, and
// otherwise keeps only its part not yet covered, so two far-apart boxes stay
// two boxes and no pixel is listed twice.
#pragma once

#include <vector>

#include "../../subset/win32_types.h"

namespace lumo {

class UpdateRegion {
public:
    // More rectangles than this are merged pairwise, least waste first.
    static constexpr size_t kMaxRects = 32;

    void Add(const RECT& rect);
    void Subtract(const RECT& rect);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    const std::vector<RECT>& Rects() const { return rects_; }
    RECT Bounds() const;
    // Keeps only what lies inside bounds.
    void ClipTo(const RECT& bounds);

private:
    void Insert(RECT rect);
    void EnforceCap();
    std::vector<RECT> rects_;
};

}  // namespace lumo
