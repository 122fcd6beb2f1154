// Lumo's rig (see rig.h): skeleton, parts and their drawing order.
#include "rig.h"

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "raster.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUpperArm = 13.5, kForearm = 12.5;
constexpr double kThigh = 15, kShin = 15;
constexpr double kHeadRadius = 31;

// A local drawing frame: origin, unit axes and a scale.
struct Frame {
    Vec2 origin, ax, ay;
    double scale = 1;
    Vec2 At(double x, double y) const { return origin + ax * (x * scale) + ay * (y * scale); }
    Polygon Map(const Polygon& local) const {
        Polygon out;
        for (const Vec2& p : local) out.push_back(At(p.x, p.y));
        return out;
    }
    double R(double r) const { return r * scale; }
};

// Two-bone inverse kinematics. Returns the middle joint and stores the
// reached end point (the target pulled into reach).
Vec2 SolveLimb(Vec2 root, Vec2 target, double l1, double l2, int bend, Vec2* end) {
    Vec2 d = target - root;
    double dist = Length(d);
    Vec2 dir = dist > 1e-9 ? d * (1 / dist) : Vec2{0, 1};
    double reach = std::clamp(dist, std::fabs(l1 - l2) + 0.05, l1 + l2 - 0.05);
    *end = root + dir * reach;
    double cosA = (l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach);
    double degrees = std::acos(std::clamp(cosA, -1.0, 1.0)) * 180 / kPi;
    return root + Rotated(dir, degrees * bend) * l1;
}

// Torso frame: x toward the front of the body, y from the neck to the hip.
Frame TorsoFrame(const Pose& pose) {
    Vec2 down = Normalized(pose.hip - pose.neck);
    return {pose.neck, Vec2{-down.y, down.x}, down, 1};
}

// Head frame: x toward the face, y downward through the chin.
Frame HeadFrame(const Pose& pose) {
    Vec2 forward = Rotated({-1, 0}, pose.headDegrees);
    Vec2 down = Rotated({0, 1}, pose.headDegrees);
    Vec2 centre = pose.neck + down * (-(27 + pose.headLift)) + forward * 3;
    return {centre, forward, down, 1};
}

Vec2 FrontShoulder(const Pose& pose) { return TorsoFrame(pose).At(1, 9); }
Vec2 BackShoulder(const Pose& pose) { return TorsoFrame(pose).At(-3, 8); }

struct Arm {
    Vec2 shoulder, elbow, hand;
};

Arm SolveArm(Vec2 shoulder, Vec2 target, int bend) {
    Arm arm;
    arm.shoulder = shoulder;
    arm.elbow = SolveLimb(shoulder, target, kUpperArm, kForearm, bend, &arm.hand);
    return arm;
}

// Paints parts of the figure, cut off at the ground so that every figure
// stands or lies flat on its line.
class Painter {
public:
    explicit Painter(Canvas& canvas, int lastShapeRow) : canvas_(canvas), lastShapeRow_(lastShapeRow) {}

    Mask Blank() const { return canvas_.Blank(); }
    Mask Clip(Mask mask) const {
        for (int y = lastShapeRow_ + 1; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) mask.Set(x, y, false);
        return mask;
    }
    void Part(const Mask& mask, const Ramp& ramp, const Shading& shading = {}) {
        canvas_.PaintPart(Clip(mask), ramp, shading);
    }
    void Flat(const Mask& mask, uint8_t index) { canvas_.PaintFlat(Clip(mask), index); }
    void Shadow(const Mask& mask, int dx, int dy) { canvas_.CastShadow(Clip(mask), dx, dy); }
    Canvas& canvas() { return canvas_; }

private:
    Canvas& canvas_;
    int lastShapeRow_;
};

// ---- Hair ---------------------------------------------------------------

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

// ---- Face ---------------------------------------------------------------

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

// The hat in its own frame: origin at the middle of the brim, x toward the
// front, y downward.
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

// ---- Body ---------------------------------------------------------------

Polygon DressOutline(double hem, double swing, double flare) {
    Polygon points = {{5, 0},
                         {10, 8},
                         {11, 18},
                         {10, 26},
                         {14 - swing * 0.4, 36},
                         {19 - swing * 0.7, hem - 6},
                         {22 - swing, hem - 1},
                         {12 - swing, hem + 1.5},
                         {0 - swing, hem + 2},
                         {-12 - swing, hem + 1.5},
                         {-23 - swing, hem},
                         {-19 - swing * 0.6, hem - 10},
                         {-13 - swing * 0.3, 30},
                         {-11, 20},
                         {-11, 10},
                         {-7, 1}};
    // Narrow the skirt below the waist for draped poses.
    for (Vec2& q : points)
        if (q.y > 28) q.x *= flare;
    return SmoothClosed(points, 6);
}

void DrawDress(Painter& p, const Pose& pose) {
    Frame torso = TorsoFrame(pose);
    double length = Length(pose.hip - pose.neck);
    double hem = length + 9;
    Mask dress = p.Blank();
    FillPolygon(dress, torso.Map(DressOutline(hem, pose.skirtSwing, pose.skirtFlare)));
    p.Part(dress, ink::dress, {4, 2, true});
    // Pleat lines fanning down the skirt.
    Mask pleats = p.Blank();
    FillCapsule(pleats, torso.At(2, 30), torso.At(5 - pose.skirtSwing * 0.8, hem - 2), 0.6);
    FillCapsule(pleats, torso.At(-6, 31), torso.At(-10 - pose.skirtSwing * 0.8, hem - 2), 0.6);
    pleats.Keep(dress.Eroded(1));
    p.Flat(pleats, ink::dress.shadow);
    // A white apron over the front of the skirt.
    Mask apron = p.Blank();
    FillPolygon(apron, torso.Map(SmoothClosed({{9, 25}, {15, 36}, {20 - pose.skirtSwing * 0.8, hem - 4}, {8 - pose.skirtSwing, hem},
                                               {1 - pose.skirtSwing * 0.6, hem - 6}, {3, 30}},
                                              5)));
    apron.Keep(dress);
    p.Part(apron, ink::white, {2, 1, true});
    // White frill along the hem.
    Mask frill = dress;
    Mask upper = p.Blank();
    FillPolygon(upper, torso.Map(DressOutline(hem - 5, pose.skirtSwing, pose.skirtFlare)));
    frill.Remove(upper);
    p.Part(frill, ink::white, {1, 0, true});
    // Sailor collar with a ribbon tie.
    Mask collar = p.Blank();
    FillPolygon(collar, torso.Map(SmoothClosed({{7, -1}, {12, 7}, {8, 12}, {0, 13}, {-8, 13}, {-15, 12},
                                                {-12, 2}, {-8, -2}, {0, -3}},
                                               5)));
    p.Part(collar, ink::white, {2, 0, true});
    Mask tie = p.Blank();
    FillPolygon(tie, torso.Map({{10, 9}, {16, 17}, {11, 16}}));
    FillPolygon(tie, torso.Map({{10, 9}, {8, 19}, {4, 15}}));
    FillEllipse(tie, torso.At(10, 9), 3, 3);
    p.Part(tie, ink::ribbon, {1, 0, true});
}

void DrawArm(Painter& p, const Arm& arm, bool far) {
    Mask limb = p.Blank();
    FillCapsule(limb, arm.shoulder, arm.elbow, 3.4, 3.1);
    FillCapsule(limb, arm.elbow, arm.hand, 3.1, 2.8);
    p.Part(limb, ink::skin, {far ? 3 : 2, 0, true});
    Mask hand = p.Blank();
    FillEllipse(hand, arm.hand, 4.2, 4.2);
    p.Part(hand, ink::skin, {2, 1, true});
    // Puffed sleeve over the shoulder.
    Vec2 along = Normalized(arm.elbow - arm.shoulder);
    Mask sleeve = p.Blank();
    double deg = std::atan2(along.y, along.x) * 180 / kPi;
    FillEllipse(sleeve, arm.shoulder + along * 3.5, 7.5, 6.3, deg);
    p.Part(sleeve, ink::dress, {far ? 4 : 3, far ? 0 : 2, true});
    Mask cuff = p.Blank();
    FillEllipse(cuff, arm.shoulder + along * 8.5, 2.2, 5.8, deg);
    cuff.Keep(sleeve);
    p.Flat(cuff, ink::white.base);
}

struct Leg {
    Vec2 hip, knee, ankle;
};

void DrawLeg(Painter& p, const Pose& pose, const Leg& leg, double footDegrees, bool far) {
    Ramp tights{ink::hat.outline, ink::stockingShade, ink::stocking, ink::hat.base};
    Mask limb = p.Blank();
    FillCapsule(limb, leg.hip, leg.knee, 4.4, 4.0);
    FillCapsule(limb, leg.knee, leg.ankle, 4.0, 3.6);
    p.Part(limb, tights, {far ? 3 : 2, far ? 0 : 1, true});

    // Boot: shaft up the shin, foot along the body's facing turned by footDegrees.
    Frame torso = TorsoFrame(pose);
    Vec2 up = Normalized(leg.knee - leg.ankle);
    Vec2 forward, sole;  // toe direction; from the ankle toward the sole
    if (pose.feetFollowShins) {
        forward = Rotated(up * -1, footDegrees);
        sole = Rotated(forward, -90);
    } else {
        forward = Rotated(torso.ax, footDegrees);
        sole = Rotated(forward, 90);
        if (Dot(sole, up) > 0) sole = sole * -1;
    }
    Frame foot{leg.ankle, forward, sole, 1};
    Mask boot = p.Blank();
    FillCapsule(boot, leg.ankle, leg.ankle + up * 7, 5.2, 5.0);
    FillPolygon(boot, foot.Map(SmoothClosed({{-5.5, -3}, {2, -4}, {8, -1}, {12, 3}, {12.5, 6}, {10, 7},
                                            {-5, 7}, {-6.5, 3}},
                                           5)));
    Mask soleBand = p.Blank();
    FillPolygon(soleBand, foot.Map({{-8, 5.2}, {14, 5.2}, {14, 9}, {-8, 9}}));
    soleBand.Keep(boot);
    p.Part(boot, ink::boots, {far ? 3 : 2, far ? 0 : 2, true});
    p.Flat(soleBand, ink::boots.outline);
    Mask cuff = p.Blank();
    FillCapsule(cuff, leg.ankle + up * 6 - forward * 5.5, leg.ankle + up * 6 + forward * 5.5, 1.6);
    cuff.Keep(boot);
    p.Flat(cuff, ink::boots.light);
}

Leg SolveLeg(const Pose& pose, Vec2 hipLocal, Vec2 ankle) {
    Frame torso = TorsoFrame(pose);
    Leg leg;
    leg.hip = torso.At(hipLocal.x, Length(pose.hip - pose.neck) + hipLocal.y);
    leg.knee = SolveLimb(leg.hip, ankle, kThigh, kShin, pose.kneeBend, &leg.ankle);
    return leg;
}

// ---- Props and effects ---------------------------------------------------

void DrawStaff(Painter& p, Vec2 tip, Vec2 dir, double length) {
    Vec2 top = tip + dir * length;
    Mask pole = p.Blank();
    FillCapsule(pole, tip, top, 2.0, 2.4);
    p.Part(pole, ink::wood, {1, 0, true});
    // Gold collar and an orb held in a little crescent.
    Vec2 side{-dir.y, dir.x};
    Mask crescent = p.Blank();
    FillPolygon(crescent, {top - side * 3, top + side * 3, top + side * 8 + dir * 9, top + side * 4 + dir * 5,
                           top - side * 4 + dir * 5, top - side * 8 + dir * 9});
    p.Part(crescent, ink::gold, {1, 1, true});
    Mask orb = p.Blank();
    FillEllipse(orb, top + dir * 10, 6.5, 6.5);
    p.Part(orb, ink::orb, {2, 2, true});
    Mask glint = p.Blank();
    FillEllipse(glint, top + dir * 10 + Vec2{-2.2, -2.2}, 1.6, 1.6);
    p.Flat(glint, ink::eyeWhite);
}

void DrawWand(Painter& p, Vec2 grip, const WandProp& wand) {
    Vec2 dir = Heading(wand.degrees);
    Mask stick = p.Blank();
    FillCapsule(stick, grip - dir * 6, grip + dir * wand.length, 1.6);
    p.Part(stick, ink::ribbon, {1, 0, true});
    Mask star = p.Blank();
    FillPolygon(star, StarPolygon(grip + dir * (wand.length + 5), 9, 4, 5, wand.degrees));
    p.Part(star, ink::gold, {2, 2, true});
}

void DrawSparkles(Canvas& canvas, const std::vector<Sparkle>& sparkles, int lastRow) {
    static constexpr uint8_t kCore[] = {ink::sparkWhite, ink::sparkGold, ink::sparkBlue, ink::sparkViolet};
    static constexpr uint8_t kRim[] = {ink::sparkGold, ink::rayGold, ink::rayBlue, ink::sparkBlue};
    for (const Sparkle& s : sparkles) {
        Mask star = canvas.Blank();
        FillPolygon(star, StarPolygon(s.at, s.size, s.size * 0.3, 4, s.degrees));
        FillEllipse(star, s.at, s.size * 0.28, s.size * 0.28);
        for (int y = lastRow; y < star.height(); ++y)
            for (int x = 0; x < star.width(); ++x) star.Set(x, y, false);
        canvas.PaintFlat(star.Dilated(1), kRim[s.tone & 3]);
        canvas.PaintFlat(star, kCore[s.tone & 3]);
    }
}

void DrawRays(Canvas& canvas, const std::vector<Ray>& rays, int lastRow) {
    Mask strokes = canvas.Blank();
    for (const Ray& r : rays) FillCapsule(strokes, r.from, r.to, 1.1);
    for (int y = lastRow; y < strokes.height(); ++y)
        for (int x = 0; x < strokes.width(); ++x) strokes.Set(x, y, false);
    canvas.PaintFlat(strokes.Dilated(1), ink::rayGold);
    canvas.PaintFlat(strokes, ink::rayBright);
}

Arm FrontArm(const Pose& pose) { return SolveArm(FrontShoulder(pose), pose.frontHand, pose.frontElbow); }
Arm BackArm(const Pose& pose) { return SolveArm(BackShoulder(pose), pose.backHand, pose.backElbow); }

}  // namespace

Vec2 WandStar(const Pose& pose) {
    Arm arm = FrontArm(pose);
    return arm.hand + Heading(pose.wand.degrees) * (pose.wand.length + 5);
}

Canvas DrawFigure(const Pose& pose) {
    Canvas canvas(kFrameWidth, kFrameHeight);
    Painter p(canvas, kGroundRow - 1);
    Frame head = HeadFrame(pose);
    Arm front = FrontArm(pose), back = BackArm(pose);

    // Props behind the body.
    if (pose.staff.hold == StaffHold::Lying)
        DrawStaff(p, pose.staff.tip, Normalized(pose.staff.toward - pose.staff.tip), pose.staff.length);
    if (pose.staff.hold == StaffHold::BackHand)
        DrawStaff(p, pose.staff.tip, Normalized(back.hand - pose.staff.tip), pose.staff.length);

    // Far side: the other twin tail, arm and leg.
    DrawTail(p, head, {-8, -16}, pose.tailSwing + 10, 56, 15, true);
    DrawArm(p, back, true);
    Leg backLeg = SolveLeg(pose, {-4, 0}, pose.backAnkle);
    Leg frontLeg = SolveLeg(pose, {3, 0}, pose.frontAnkle);
    DrawLeg(p, pose, backLeg, pose.backFootDegrees, true);
    DrawLeg(p, pose, frontLeg, pose.frontFootDegrees, false);

    // Hair falling down the back, behind the dress.
    Mask backHair = p.Blank();
    FillEllipse(backHair, head.At(-16, 18), 17, 14);
    p.Part(backHair, ink::hair, {4, 0, true});

    DrawDress(p, pose);
    // The head shades the collar and shoulders just below the chin.
    Mask headShape = p.Blank();
    FillEllipse(headShape, head.At(1, 2), kHeadRadius, kHeadRadius);
    p.Shadow(headShape, 1, 3);
    // The staff passes behind the big head: in front of it, it would cut
    // the face in two.
    if (pose.staff.hold == StaffHold::FrontHand)
        DrawStaff(p, pose.staff.tip, Normalized(front.hand - pose.staff.tip), pose.staff.length);
    DrawHeadParts(p, head, pose.eyes, pose.mouth, pose.hat, pose.tailSwing, pose.hatDegrees);
    if (pose.looseHat)
        DrawHat(p, {pose.looseHatAt, Rotated({-1, 0}, pose.looseHatDegrees), Rotated({0, 1}, pose.looseHatDegrees),
                    0.86});

    // Near side: arm and wand.
    if (pose.wand.shown) DrawWand(p, front.hand, pose.wand);
    DrawArm(p, front, false);

    canvas.Tidy();
    DrawRays(canvas, pose.rays, pose.lowestRow);
    DrawSparkles(canvas, pose.sparkles, pose.lowestRow);
    return canvas;
}

}  // namespace artgen
