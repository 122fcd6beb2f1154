// Lumo's body and what she carries: the dress with apron and collar, arms
// with puffed sleeves, legs in tights and boots, the staff, the wand, and
// the spell's sparkles and rays.
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "raster.h"
#include "rig_parts.h"

namespace artgen {
namespace rig {

namespace {

// Points are in torso units: x toward the front of the body, y down from the neck. The list runs
// down the front edge, back along the hem and up the back. Swing is subtracted from x in growing
// shares, 0.4 of it at row 36 and all of it at the hem, so the skirt bends backward instead of
// shearing and the bodice stays still.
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
    // The points are only a control cage. Flare was applied after swing, so a flare below 1 also
    // shrinks the swing, while points down to row 28 keep their width.
    return SmoothClosed(points, 6);
}

}  // namespace

// Paints from the inside out: dress, pleats, apron, frill, collar and tie each cover what came
// before, so a new layer has to go in at the right depth.
void DrawDress(Painter& p, const Pose& pose) {
    Frame torso = TorsoFrame(pose);
    double length = Length(pose.hip - pose.neck);
    // The hem follows the neck-to-hip distance. The default pose has 176 - 138 = 38, which gives a
    // hem at 47 and a lowest control point at 49.
    double hem = length + 9;
    Mask dress = p.Blank();
    FillPolygon(dress, torso.Map(DressOutline(hem, pose.skirtSwing, pose.skirtFlare)));
    p.Part(dress, ink::dress, {4, 2, true});
    // Pleat lines fanning down the skirt.
    Mask pleats = p.Blank();
    FillCapsule(pleats, torso.At(2, 30), torso.At(5 - pose.skirtSwing * 0.8, hem - 2), 0.6);
    FillCapsule(pleats, torso.At(-6, 31), torso.At(-10 - pose.skirtSwing * 0.8, hem - 2), 0.6);
    // Trimming to the dress less one pixel keeps the lines from running through its edge.
    pleats.Keep(dress.Eroded(1));
    p.Flat(pleats, ink::dress.shadow);
    // A white apron over the front of the skirt.
    Mask apron = p.Blank();
    FillPolygon(apron, torso.Map(SmoothClosed({{9, 25}, {15, 36}, {20 - pose.skirtSwing * 0.8, hem - 4}, {8 - pose.skirtSwing, hem},
                                               {1 - pose.skirtSwing * 0.6, hem - 6}, {3, 30}},
                                              5)));
    // The apron's points follow the swing but not the flare, so on a narrowed skirt they can lie
    // outside the dress. This cut keeps the apron on the cloth.
    apron.Keep(dress);
    p.Part(apron, ink::white, {2, 1, true});
    // White frill along the hem.
    Mask frill = dress;
    Mask upper = p.Blank();
    // The same outline with its hem five units higher, taken away from the full dress, leaves just
    // the lower band. Swing and flare must match the first call, or the band would come out
    // uneven. It is painted after the apron and so trims that too.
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
    // Two triangles share the corner at (10, 9), and the round knot below covers the point where
    // they meet.
    FillPolygon(tie, torso.Map({{10, 9}, {16, 17}, {11, 16}}));
    FillPolygon(tie, torso.Map({{10, 9}, {8, 19}, {4, 15}}));
    FillEllipse(tie, torso.At(10, 9), 3, 3);
    p.Part(tie, ink::ribbon, {1, 0, true});
}

// The hand goes over the wrist and the sleeve over the shoulder end, hiding the round caps of the
// limb. The far flag alters only the shading, so both arms keep the same shape.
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
    // Angle of the upper arm on the picture, where y grows downward: an arm hanging straight down
    // gives 90. It turns the long axis of the sleeve and the short axis of the cuff along the arm.
    double deg = std::atan2(along.y, along.x) * 180 / kPi;
    FillEllipse(sleeve, arm.shoulder + along * 3.5, 7.5, 6.3, deg);
    p.Part(sleeve, ink::dress, {far ? 4 : 3, far ? 0 : 2, true});
    Mask cuff = p.Blank();
    FillEllipse(cuff, arm.shoulder + along * 8.5, 2.2, 5.8, deg);
    // The cuff is 5.8 in half-height, but 5 units past its centre the sleeve has narrowed to about
    // 4.7, so the ends of the cuff have to be cut off.
    cuff.Keep(sleeve);
    p.Flat(cuff, ink::white.base);
}

// Stocking first, then the boot over the ankle, then the flat details on the boot. As with the
// arms, the far flag alters only the shading.
void DrawLeg(Painter& p, const Pose& pose, const Leg& leg, double footDegrees, bool far) {
    // The two stocking inks sit between two borrowed from the hat.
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
        // With no foot turn the sole is at right angles to the shin, so the dot product test used
        // below would be zero and could not choose a side. The side is fixed here instead.
        sole = Rotated(forward, -90);
    } else {
        forward = Rotated(torso.ax, footDegrees);
        sole = Rotated(forward, 90);
        // The sole must face away from the knee. For an upright leg, up is (0, -1) and a sole of
        // (0, 1) gives -1 and stays. A positive result means the sole points at the knee, and it
        // is flipped.
        if (Dot(sole, up) > 0) sole = sole * -1;
    }
    Frame foot{leg.ankle, forward, sole, 1};
    Mask boot = p.Blank();
    FillCapsule(boot, leg.ankle, leg.ankle + up * 7, 5.2, 5.0);
    // In foot axes the toe lies near x = 12 and the sole at y = 7, so a level foot with its ankle
    // at row 203 ends near row 210, just above kGroundRow.
    FillPolygon(boot, foot.Map(SmoothClosed({{-5.5, -3}, {2, -4}, {8, -1}, {12, 3}, {12.5, 6}, {10, 7},
                                            {-5, 7}, {-6.5, 3}},
                                           5)));
    Mask soleBand = p.Blank();
    // Deliberately larger than the boot; the cut below leaves only the strip from 5.2 down to the
    // sole.
    FillPolygon(soleBand, foot.Map({{-8, 5.2}, {14, 5.2}, {14, 9}, {-8, 9}}));
    soleBand.Keep(boot);
    p.Part(boot, ink::boots, {far ? 3 : 2, far ? 0 : 2, true});
    p.Flat(soleBand, ink::boots.outline);
    Mask cuff = p.Blank();
    FillCapsule(cuff, leg.ankle + up * 6 - forward * 5.5, leg.ankle + up * 6 + forward * 5.5, 1.6);
    cuff.Keep(boot);
    p.Flat(cuff, ink::boots.light);
}

// The direction must have length 1, because the pole and every offset of the head are measured
// along it in pixels.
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
    // The orb spans 3.5 to 16.5 past the top and the crescent's notch lies at 5, so the orb sits
    // in it. The whole staff therefore reaches 16.5 beyond its length.
    FillEllipse(orb, top + dir * 10, 6.5, 6.5);
    p.Part(orb, ink::orb, {2, 2, true});
    Mask glint = p.Blank();
    // This offset is in picture pixels, not staff axes, so the glint stays at the upper left
    // however the staff leans.
    FillEllipse(glint, top + dir * 10 + Vec2{-2.2, -2.2}, 1.6, 1.6);
    p.Flat(glint, ink::eyeWhite);
}

void DrawWand(Painter& p, Vec2 grip, const WandProp& wand) {
    Vec2 dir = Heading(wand.degrees);
    Mask stick = p.Blank();
    FillCapsule(stick, grip - dir * 6, grip + dir * wand.length, 1.6);
    p.Part(stick, ink::ribbon, {1, 0, true});
    Mask star = p.Blank();
    // The star's centre is 5 past the end of the stick, 45 from the grip at the default length.
    // Effects placed through WandStar rely on that function giving this same centre.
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
        // Clearing starts at lastRow itself, unlike Painter::Clip, which keeps its last row. The
        // rim grown by one pixel afterwards then ends exactly on lastRow.
        for (int y = lastRow; y < star.height(); ++y)
            for (int x = 0; x < star.width(); ++x) star.Set(x, y, false);
        // The mask wraps the tone into the four entries, so 5 reads as 1. The rim must come before
        // the core, which it would otherwise cover.
        canvas.PaintFlat(star.Dilated(1), kRim[s.tone & 3]);
        canvas.PaintFlat(star, kCore[s.tone & 3]);
    }
}

// All rays share one mask, so where they cross they merge and no rim cuts through another ray's
// core. The rows are cleared one early for the rim, as for the sparkles.
void DrawRays(Canvas& canvas, const std::vector<Ray>& rays, int lastRow) {
    Mask strokes = canvas.Blank();
    for (const Ray& r : rays) FillCapsule(strokes, r.from, r.to, 1.1);
    for (int y = lastRow; y < strokes.height(); ++y)
        for (int x = 0; x < strokes.width(); ++x) strokes.Set(x, y, false);
    canvas.PaintFlat(strokes.Dilated(1), ink::rayGold);
    canvas.PaintFlat(strokes, ink::rayBright);
}

// One mask for each puff joins its three balls into a single shape. At size 10 their bottoms lie
// 8, 9 and 8.5 below the centre, which makes the cloud sit nearly level.
void DrawPuffs(Painter& p, const std::vector<Puff>& puffs) {
    for (const Puff& puff : puffs) {
        Mask cloud = p.Blank();
        FillEllipse(cloud, puff.at, puff.size, puff.size * 0.8);
        FillEllipse(cloud, puff.at + Vec2{-puff.size * 0.9, puff.size * 0.35}, puff.size * 0.65, puff.size * 0.55);
        FillEllipse(cloud, puff.at + Vec2{puff.size * 0.85, puff.size * 0.4}, puff.size * 0.55, puff.size * 0.45);
        p.Part(cloud, ink::white, {1, 0, true});
    }
}

}  // namespace rig
}  // namespace artgen
