// The update region's rectangle list (see linux_update_region.h).
#include "linux_update_region.h"

#include <algorithm>
#include <cstdint>

namespace lumo {

namespace {

// Maintains a list of non-empty, disjoint rectangles whose right and bottom edges are exclusive.
// Add passes a rectangle to Insert, which merges it with neighbours or cuts away what is already
// listed, and then to EnforceCap, which limits the list's length by feeding merged boxes back
// through Insert. Merging may cover extra pixels but loses none that were added.
int64_t Area(const RECT& r) { return int64_t(r.right - r.left) * int64_t(r.bottom - r.top); }
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Bounding(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Rectangles that do not meet give inverted edges, so test the result with IsEmpty before taking
// its area: a width and height of -5 would multiply to 25.
RECT Overlap(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Overlapping or sharing an edge.
bool Touches(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

int64_t UnionArea(const RECT& a, const RECT& b) {
    RECT overlap = Overlap(a, b);
    return Area(a) + Area(b) - (IsEmpty(overlap) ? 0 : Area(overlap));
}

// Merging into the bounding box is worth it when it adds at most an eighth
// of the box in pixels that were not asked for.
bool WorthMerging(const RECT& a, const RECT& b) {
    // Two 10x10 squares side by side, the second cut to height 9, have a box of 200 and waste 10:
    // 80 <= 200, so they merge. At height 5 the waste is 50, and 400 > 200 keeps them apart.
    RECT box = Bounding(a, b);
    return (Area(box) - UnionArea(a, b)) * 8 <= Area(box);
}

// The parts of rect outside cut: up to four bands.
void AppendDifference(const RECT& rect, const RECT& cut, std::vector<RECT>& out) {
    RECT overlap = Overlap(rect, cut);
    if (IsEmpty(overlap)) {
        out.push_back(rect);
        return;
    }
    // The upper and lower bands take the full width and the side bands only the overlap's rows, so
    // the pieces stay disjoint. Cutting (3,3,6,6) from (0,0,10,10) gives (0,0,10,3), (0,6,10,10),
    // (0,3,3,6) and (6,3,10,6). A cut that covers rect appends nothing.
    if (rect.top < overlap.top) out.push_back(RECT{rect.left, rect.top, rect.right, overlap.top});
    if (overlap.bottom < rect.bottom) out.push_back(RECT{rect.left, overlap.bottom, rect.right, rect.bottom});
    if (rect.left < overlap.left) out.push_back(RECT{rect.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < rect.right) out.push_back(RECT{overlap.right, overlap.top, rect.right, overlap.bottom});
}

}  // namespace

void UpdateRegion::Add(const RECT& rect) {
    if (IsEmpty(rect)) return;
    Insert(rect);
    EnforceCap();
}

void UpdateRegion::Insert(RECT rect) {
    // Grow the new rectangle over neighbours worth merging, until none is left.
    for (bool merged = true; merged;) {
        merged = false;
        // The scan restarts after each merge because the larger box may now reach rectangles
        // already passed over.
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (Touches(rect, rects_[i]) && WorthMerging(rect, rects_[i])) {
                rect = Bounding(rect, rects_[i]);
                rects_.erase(rects_.begin() + long(i));
                merged = true;
                break;
            }
        }
    }
    rects_.erase(std::remove_if(rects_.begin(), rects_.end(), [&](const RECT& r) { return Contains(rect, r); }),
                 rects_.end());
    // Existing entries stay whole and the new rectangle is cut against each in turn; no pieces
    // left means they already cover it together.
    std::vector<RECT> pieces{rect};
    for (const RECT& existing : rects_) {
        std::vector<RECT> remaining;
        for (const RECT& piece : pieces) AppendDifference(piece, existing, remaining);
        pieces.swap(remaining);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void UpdateRegion::EnforceCap() {
    while (rects_.size() > kMaxRects) {
        size_t bestA = 0, bestB = 1;
        int64_t bestWaste = INT64_MAX;
        for (size_t a = 0; a < rects_.size(); ++a) {
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                // The entries are disjoint, so no overlap needs adding back.
                int64_t waste = Area(Bounding(rects_[a], rects_[b])) - Area(rects_[a]) - Area(rects_[b]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        RECT box = Bounding(rects_[bestA], rects_[bestB]);
        // bestB is the larger index, so erasing it first keeps bestA valid.
        rects_.erase(rects_.begin() + long(bestB));
        rects_.erase(rects_.begin() + long(bestA));
        // From 33 entries, 31 remain here. One piece inserted makes 32, which is progress; two or
        // more would bring back at least 33, so the list collapses to its bounding box.
        size_t before = rects_.size();
        Insert(box);
        // Inserting can split the box again; never loop without progress.
        if (rects_.size() > before + 1) {
            RECT all = Bounds();
            rects_.assign(1, all);
        }
    }
}

void UpdateRegion::Subtract(const RECT& rect) {
    if (IsEmpty(rect)) return;
    std::vector<RECT> remaining;
    for (const RECT& r : rects_) AppendDifference(r, rect, remaining);
    rects_.swap(remaining);
    // A hole can turn one entry into four, so the cap is checked here too.
    EnforceCap();
}

RECT UpdateRegion::Bounds() const {
    if (rects_.empty()) return RECT{0, 0, 0, 0};
    // Starting from a real entry keeps the origin out of the box.
    RECT box = rects_.front();
    for (const RECT& r : rects_) box = Bounding(box, r);
    return box;
}

void UpdateRegion::ClipTo(const RECT& bounds) {
    std::vector<RECT> kept;
    // Clipping yields at most one piece per entry, so no cap check is needed.
    for (const RECT& r : rects_) {
        RECT inside = Overlap(r, bounds);
        if (!IsEmpty(inside)) kept.push_back(inside);
    }
    rects_.swap(kept);
}

}  // namespace lumo
