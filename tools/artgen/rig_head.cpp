// Lumo's head: twin tails with their bows, the hair cap with its fringe,
// the face (eyes, blush, mouth) and the witch's hat.
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "raster.h"
#include "rig_parts.h"

namespace artgen {
namespace rig {

namespace {

// One twin tail hanging from `root` (head-local), trailing `trail` degrees
// backward from straight down.
Polygon TailPolygon(const Frame& head, Vec2 root, double trail, double length, double width) {
    double t0 = trail * kPi / 180;
    Vec2 dir{-std::sin(t0), std::cos(t0)};
    Vec2 back{-std::cos(t0), -std::sin(t0)};
    constexpr int kSteps = 14;
    Polygon left, right;
    for (int i = 0; i <= kSteps; ++i) {
        double t = static_cast<double>(i) / kSteps;
        // Spine bows backward, then the tip flicks forward again.
        Vec2 spine = root + dir * (length * t) + back * (5 * std::sin(kPi * t) - 3 * t * t * t);
        double w = width * std::pow(std::sin(kPi * (0.16 + 0.84 * t)), 0.8) * (t < 0.999 ? 1 : 0);
        Vec2 tangent = Normalized(dir * length + back * (5 * kPi * std::cos(kPi * t) - 9 * t * t));
        Vec2 normal{-tangent.y, tangent.x};
        left.push_back(spine + normal * (w / 2));
        right.push_back(spine - normal * (w / 2));
    }
    Polygon out = left;
    for (auto it = right.rbegin(); it != right.rend(); ++it) out.push_back(*it);
    return head.Map(out);
}

void DrawBow(Painter& p, const Frame& head, Vec2 knot) {
    Mask bow = p.Blank();
    FillPolygon(bow, head.Map({knot, knot + Vec2{-3, -10}, knot + Vec2{-10, -7}}));
    FillPolygon(bow, head.Map({knot, knot + Vec2{-11, 3}, knot + Vec2{-6, 9}}));
    FillEllipse(bow, head.At(knot.x - 6, knot.y - 6), head.R(4), head.R(5));
    FillEllipse(bow, head.At(knot.x - 7, knot.y + 5), head.R(4.5), head.R(3.5));
    p.Part(bow, ink::ribbon, {2, 1, true});
    Mask core = p.Blank();
    FillEllipse(core, head.At(knot.x, knot.y), head.R(3), head.R(3));
    p.Part(core, ink::ribbon, {1, 0, true});
}

// The hair volume around the skull, less the window the face shows through
// (below the fringe and in front of the side lock).
Mask HairCap(const Mask& blank, const Frame& head) {
    Mask cap = blank;
    FillEllipse(cap, head.At(-4, -2), head.R(kHeadRadius + 3), head.R(kHeadRadius + 2.5));
    Polygon window = {{40, -9},  {31, -8}, {29, -1}, {25, -8}, {19, 0},  {14, -8}, {8, -2},
                      {3, -9},   {-2, -5}, {-4, 4},  {-4, 16}, {-8, 8},  {-10, 14}, {-9, 40},
                      {40, 40}};
    Mask face = blank;
    FillPolygon(face, head.Map(window));
    cap.Remove(face);
    return cap;
}

void DrawEye(Painter& p, const Frame& head, Vec2 centre, double rx, double ry, Eyes eyes) {
    Vec2 c = head.At(centre.x, centre.y);
    if (eyes == Eyes::Closed || eyes == Eyes::Happy) {
        // A curved lid line: down-curved when happy, up-curved when dazed.
        Mask lid = p.Blank();
        double bow = eyes == Eyes::Happy ? -3 : 2.5;
        Vec2 a = head.At(centre.x - rx - 1, centre.y + 1), b = head.At(centre.x, centre.y + 1 + bow),
             e = head.At(centre.x + rx + 1, centre.y + 1);
        FillCapsule(lid, a, b, head.R(1.1));
        FillCapsule(lid, b, e, head.R(1.1));
        p.Flat(lid, ink::eyeDark);
        return;
    }
    double grow = eyes == Eyes::Wide ? 1.25 : 1.0;
    rx *= grow * (eyes == Eyes::Wide ? 1.15 : 1.0);
    ry *= grow;
    if (eyes == Eyes::Wide) {
        // Wide-eyed surprise: the white of the eye shows round the iris.
        Mask white = p.Blank();
        FillEllipse(white, c, head.R(rx + 1.0), head.R(ry + 0.8));
        p.Flat(white.Dilated(1), ink::eyeDark);
        p.Flat(white, ink::eyeWhite);
    }
    double irisScale = eyes == Eyes::Wide ? 0.86 : 1.0;
    Mask eye = p.Blank();
    FillEllipse(eye, c, head.R(rx * irisScale), head.R(ry * irisScale));
    p.Flat(eye, ink::eyeDark);
    Mask iris = p.Blank();
    FillEllipse(iris, c + head.ay * head.R(1.2), head.R(rx * irisScale - 1.4), head.R(ry * irisScale - 2.0));
    p.Flat(iris, ink::eyeIris);
    Mask low = p.Blank();
    FillEllipse(low, c + head.ay * head.R(ry * irisScale * 0.55), head.R(rx * irisScale - 1.6),
                head.R(ry * irisScale * 0.35));
    low.Keep(iris);
    p.Flat(low, ink::eyeLow);
    // Highlights sit toward the light, up and to the left on the picture.
    Mask shine = p.Blank();
    double hr = head.R(std::max(1.3, rx * 0.42));
    FillEllipse(shine, c + Vec2{-rx * 0.35 * head.scale, -ry * 0.42 * head.scale}, hr, hr * 1.2);
    FillEllipse(shine, c + Vec2{rx * 0.35 * head.scale, ry * 0.3 * head.scale}, hr * 0.55, hr * 0.55);
    p.Flat(shine, ink::eyeWhite);
    // Upper lid: an arc over the eye, heavier toward the outer corner (the
    // back of the head), ending in a little lash that flicks up and out.
    Mask lid = p.Blank();
    Vec2 last;
    for (int i = 0; i <= 8; ++i) {
        double t = (-25 - 130.0 * i / 8) * 3.14159265358979323846 / 180;
        Vec2 at = head.At(centre.x + (rx + 0.4) * std::cos(t), centre.y + (ry + 0.5) * std::sin(t));
        if (i > 0) FillCapsule(lid, last, at, head.R(0.8 + 0.07 * i));
        last = at;
    }
    FillCapsule(lid, last, head.At(centre.x - rx - 2.4, centre.y - ry * 0.85), head.R(1.1), head.R(0.6));
    p.Flat(lid, ink::eyeDark);
}

void DrawMouth(Painter& p, const Frame& head, Mouth mouth) {
    Mask m = p.Blank();
    Vec2 c{21, 19};
    switch (mouth) {
        case Mouth::Smile:
            FillCapsule(m, head.At(c.x - 3, c.y - 1), head.At(c.x, c.y + 1), head.R(0.8));
            FillCapsule(m, head.At(c.x, c.y + 1), head.At(c.x + 3, c.y - 1), head.R(0.8));
            p.Flat(m, ink::mouth);
            break;
        case Mouth::Flat:
            FillCapsule(m, head.At(c.x - 2.5, c.y), head.At(c.x + 2.5, c.y), head.R(0.8));
            p.Flat(m, ink::mouth);
            break;
        case Mouth::Open:
        case Mouth::Oh: {
            double rx = mouth == Mouth::Oh ? 2.4 : 3.4, ry = mouth == Mouth::Oh ? 3.0 : 2.4;
            FillEllipse(m, head.At(c.x, c.y), head.R(rx), head.R(ry));
            p.Flat(m, ink::mouth);
            Mask tongue = p.Blank();
            FillEllipse(tongue, head.At(c.x, c.y + ry * 0.6), head.R(rx * 0.7), head.R(ry * 0.45));
            tongue.Keep(m.Eroded(1));
            p.Flat(tongue, ink::tongue);
            break;
        }
    }
}

}  // namespace

void DrawTail(Painter& p, const Frame& head, Vec2 root, double trail, double length, double width,
              bool far) {
    Mask tail = p.Blank();
    FillPolygon(tail, TailPolygon(head, root, trail, length, width));
    Shading shading{far ? 5 : 3, far ? 0 : 2, true};
    p.Part(tail, ink::hair, shading);
    // A strand line down the tail for texture.
    Mask strand = p.Blank();
    FillPolygon(strand, TailPolygon(head, root + Vec2{-1.5, 4}, trail, length * 0.7, width * 0.14));
    strand.Keep(tail.Eroded(1));
    p.Flat(strand, far ? ink::hairDeep : ink::hair.shadow);
}

void DrawHat(Painter& p, const Frame& hat) {
    // FillEllipse turns by screen degrees: follow the hat frame's x axis.
    Mask brim = p.Blank();
    FillEllipse(brim, hat.At(0, 0), hat.R(33), hat.R(6.5), std::atan2(hat.ax.y, hat.ax.x) * 180 / kPi);
    Mask cone = p.Blank();
    FillPolygon(cone, hat.Map(SmoothClosed({{15, -2}, {9, -18}, {-1, -32}, {-14, -40}, {-27, -38},
                                            {-20, -30}, {-19, -16}, {-22, -2}, {-4, 2}},
                                           6)));
    Mask band = cone;
    Mask above = p.Blank();
    FillPolygon(above, hat.Map({{-40, -5}, {40, -5}, {40, -60}, {-40, -60}}));
    band.Remove(above);
    p.Part(brim, ink::hat, {2, 2, true});
    p.Shadow(cone, 1, 2);
    p.Part(cone, ink::hat, {4, 2, true});
    p.Part(band, ink::gold, {1, 1, true});
    // A small star pin on the band.
    Mask pin = p.Blank();
    Vec2 pc = hat.At(-2, -3);
    FillPolygon(pin, StarPolygon(pc, hat.R(5), hat.R(2.2), 5, 0));
    p.Part(pin, ink::gold, {1, 1, true});
}

void DrawHeadParts(Painter& p, const Frame& head, Eyes eyes, Mouth mouth, bool hat, double tailTrail,
                   double hatTilt) {
    const Vec2 tailRoot{-20, -13};
    DrawTail(p, head, tailRoot, tailTrail, 68, 19, false);

    // Skull and face.
    Mask face = p.Blank();
    FillEllipse(face, head.At(1, 2), head.R(kHeadRadius - 1), head.R(kHeadRadius - 2));
    FillEllipse(face, head.At(11, 9), head.R(19), head.R(18));
    Mask cap = HairCap(p.Blank(), head);
    Mask skin = face;
    skin.Remove(cap);
    p.Part(face, ink::skin, {3, 0, true});

    // The hair throws a soft shadow on the forehead.
    p.Shadow(cap, 1, 2);
    p.Part(cap, ink::hair, {4, 3, true});
    // A band of shine across the crown.
    Mask shine = p.Blank();
    FillEllipse(shine, head.At(2, -22), head.R(18), head.R(4.5), std::atan2(head.ax.y, head.ax.x) * 180 / kPi - 180 - 12);
    shine.Keep(cap.Eroded(2));
    p.Flat(shine, ink::hairShine);
    // Strand lines in the fringe.
    Mask strands = p.Blank();
    FillCapsule(strands, head.At(8, -15), head.At(8, -5), head.R(0.6));
    FillCapsule(strands, head.At(19, -14), head.At(19, -4), head.R(0.6));
    // and down the back of the head toward the nape.
    FillCapsule(strands, head.At(-8, -24), head.At(-18, -6), head.R(0.6));
    FillCapsule(strands, head.At(-18, -6), head.At(-21, 10), head.R(0.6));
    FillCapsule(strands, head.At(4, -27), head.At(-6, -12), head.R(0.6));
    strands.Keep(cap.Eroded(1));
    p.Flat(strands, ink::hair.shadow);

    DrawBow(p, head, tailRoot + Vec2{1, -1});

    // Face details.
    Mask blush = p.Blank();
    FillEllipse(blush, head.At(8, 16), head.R(4.5), head.R(2.2));
    FillEllipse(blush, head.At(27, 15), head.R(2.2), head.R(2.0));
    blush.Keep(skin.Eroded(1));
    p.Flat(blush, ink::blush);
    DrawEye(p, head, {9.5, 6}, 5.4, 7.8, eyes);
    DrawEye(p, head, {23.5, 5.5}, 3.4, 7.0, eyes);
    DrawMouth(p, head, mouth);
    if (hat)
        DrawHat(p, {head.At(-7, -27), Rotated(head.ax, hatTilt - 14), Rotated(head.ay, hatTilt - 14),
                    head.scale * 0.86});
}

void DrawSweatDrop(Painter& p, const Frame& head) {
    // Placed on the screen, not turned with the head: drops hang straight.
    Vec2 at = head.origin + Vec2{38, -12};
    Mask drop = p.Blank();
    FillEllipse(drop, at, 3.6, 3.8);
    FillPolygon(drop, {at + Vec2{-3.2, -1.4}, at + Vec2{0, -9.5}, at + Vec2{3.2, -1.4}});
    p.Part(drop, ink::orb, {1, 1, true});
}

}  // namespace rig
}  // namespace artgen
