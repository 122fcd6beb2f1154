// Lumo's face for the program icon (see icon_art.h). At 32 pixels the
// side view of the sprites would be a blur, so the icon faces the viewer:
// twin tails with red bows, a fringe over big eyes, blush and a smile.
#include "icon_art.h"

#include "palette.h"
#include "raster.h"

namespace artgen {

namespace {

// Both sides of the face are drawn from one description, mirrored about x = 16.
Vec2 Mirror(Vec2 p) { return {32 - p.x, p.y}; }

Polygon Mirror(const Polygon& poly) {
    Polygon out;
    for (const Vec2& p : poly) out.push_back(Mirror(p));
    return out;
}

}  // namespace

Canvas DrawIconArt() {
    Canvas icon(32, 32);
    Shading small{1, 1, true};

    Mask tails = icon.Blank();
    Polygon tail = SmoothClosed({{7, 10}, {3.5, 14}, {2, 21}, {2.5, 28}, {5, 24}, {7, 17}, {9, 12}}, 5);
    FillPolygon(tails, tail);
    FillPolygon(tails, Mirror(tail));
    icon.PaintPart(tails, ink::hair, {2, 1, true});

    Mask back = icon.Blank();
    FillEllipse(back, {16, 15}, 12.5, 12);
    icon.PaintPart(back, ink::hair, {2, 1, true});

    Mask face = icon.Blank();
    FillEllipse(face, {16, 18.5}, 10, 9);
    icon.PaintPart(face, ink::skin, {1, 0, true});

    // Fringe: the hair cap less a window shaped by three locks.
    Mask cap = icon.Blank();
    FillEllipse(cap, {16, 14}, 12.5, 11);
    Mask window = icon.Blank();
    FillPolygon(window, {{6.5, 26}, {6.5, 15}, {9, 12}, {11, 15.5}, {13.5, 12}, {16, 15}, {18.5, 12},
                         {21, 15.5}, {23, 12}, {25.5, 15}, {25.5, 26}});
    cap.Remove(window);
    icon.PaintPart(cap, ink::hair, {2, 2, true});
    Mask shine = icon.Blank();
    FillEllipse(shine, {12, 7}, 4, 1.3, -15);
    shine.Keep(cap.Eroded(1));
    icon.PaintFlat(shine, ink::hairShine);

    for (bool right : {false, true}) {
        auto at = [&](Vec2 p) { return right ? Mirror(p) : p; };
        Mask eye = icon.Blank();
        FillEllipse(eye, at({12, 19.5}), 2.3, 3.3);
        icon.PaintFlat(eye, ink::eyeDark);
        Mask iris = icon.Blank();
        FillEllipse(iris, at({12, 20.6}), 1.4, 2.0);
        icon.PaintFlat(iris, ink::eyeIris);
        icon.Set(static_cast<int>(at({11, 18}).x), 18, ink::eyeWhite);
        icon.Set(static_cast<int>(at({11, 18}).x), 19, ink::eyeWhite);
        Mask blush = icon.Blank();
        FillEllipse(blush, at({9, 23.5}), 1.6, 0.8);
        icon.PaintFlat(blush, ink::blush);
        Mask bow = icon.Blank();
        FillPolygon(bow, {at({7, 10}), at({3, 7}), at({3.5, 12})});
        FillPolygon(bow, {at({7, 10}), at({10, 6.5}), at({11, 11})});
        icon.PaintPart(bow, ink::ribbon, small);
    }
    icon.Set(15, 25, ink::mouth);
    icon.Set(16, 25, ink::mouth);
    icon.Set(14, 24, ink::mouth);
    icon.Set(17, 24, ink::mouth);
    return icon;
}

}  // namespace artgen
