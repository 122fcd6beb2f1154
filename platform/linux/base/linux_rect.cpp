// Rectangle helpers, with Windows' rules: right and bottom are exclusive and
// a rectangle with no width or no height is empty.
#include "../../subset/win32_subset.h"

// Builds, moves, combines and tests rectangles, with IsRectEmpty deciding what counts as empty.
// Intersections and unions without area are stored as all zeros and reported as FALSE.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

// Null and inverted rectangles count as empty too.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // Spans 0..10 and 5..20 give 5..10; the disjoint 0..5 and 8..10 give 8..5, which is empty. The
    // local copy lets dest be a or b.
    RECT overlap{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
                 a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
    if (IsRectEmpty(&overlap)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = overlap;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // An empty input is passed over, so its position cannot stretch the union. If both are empty,
    // the copy of b is zeroed below.
    if (IsRectEmpty(a)) {
        *dest = *b;
    } else if (IsRectEmpty(b)) {
        *dest = *a;
    } else {
        *dest = RECT{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                     a->right > b->right ? a->right : b->right, a->bottom > b->bottom ? a->bottom : b->bottom};
    }
    if (IsRectEmpty(dest)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    // For a span 0..10, 9 is inside and 10 is not.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}
