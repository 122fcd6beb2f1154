// The spell: stand with the wand, raise it overhead, strike it down to the
// ground in front (the ground mark appears under its tip), then lower it
// while the sparkles drift up and fade.
//
// She stands in the right half of the picture, close to where she walks, and
// the tip lands on the ground in front of her, over the middle of the mark.
#include <algorithm>
#include <cmath>

#include "poses.h"

namespace artgen {

namespace {


struct SpellKey {
    double neckX, neckY, hipX;
    double handX, handY, wandDegrees;
    Eyes eyes;
    Mouth mouth;
    double tail;  // twin tail swing
};

constexpr SpellKey kSpell[15] = {
    {104, 138, 106, 90, 157, -35, Eyes::Open, Mouth::Smile, 6},      // 106 ready, held
    {104, 137, 106, 106, 139, 0, Eyes::Open, Mouth::Open, 7},         // 107 raising
    {105, 136, 106, 106, 124, -5, Eyes::Happy, Mouth::Open, 8},       // 108 overhead, held
    {102, 139, 106, 84, 149, -80, Eyes::Open, Mouth::Open, 14},       // 109 swing begins
    {98, 142, 106, 81, 162, -115, Eyes::Open, Mouth::Open, 20},      // 110 coming down
    {96, 144, 106, 80, 172, -135, Eyes::Happy, Mouth::Open, 22},     // 111 tip on the ground
    {96, 144, 106, 80, 172, -135, Eyes::Happy, Mouth::Open, 18},     // 112 the burst
    {97, 143, 106, 81, 169, -128, Eyes::Open, Mouth::Oh, 14},        // 113
    {98, 142, 106, 83, 166, -120, Eyes::Open, Mouth::Smile, 11},     // 114
    {99, 141, 106, 85, 164, -108, Eyes::Open, Mouth::Smile, 9},      // 115
    {100, 140, 106, 86, 162, -92, Eyes::Open, Mouth::Smile, 8},       // 116
    {101, 139, 106, 87, 160, -75, Eyes::Open, Mouth::Smile, 7},       // 117
    {102, 139, 106, 88, 159, -60, Eyes::Happy, Mouth::Smile, 6},     // 118
    {103, 138, 106, 89, 158, -46, Eyes::Happy, Mouth::Smile, 6},     // 119
    {104, 138, 106, 90, 157, -38, Eyes::Open, Mouth::Smile, 6},      // 120
};

// Sparkles scattered around `centre` by a fixed pattern; `spread` grows as
// they drift apart, `rise` lifts them, `count` thins them out as they fade.
// With `rising`, they keep to the upper half and in front of her.
void AddSparkles(Pose& pose, Vec2 centre, double spread, double rise, int count, double size, bool rising) {
    static constexpr double kBurst[10] = {-80, 30, -140, 100, -20, 160, 60, -110, 135, -50};
    static constexpr double kRising[10] = {-60, -15, -100, 20, -40, -80, 45, -120, 0, -70};
    const double* kAngles = rising ? kRising : kBurst;
    static constexpr double kDistances[10] = {1.0, 0.7, 0.9, 1.1, 0.55, 0.8, 1.25, 0.65, 1.05, 0.9};
    for (int i = 0; i < count && i < 10; ++i) {
        Vec2 at = centre + Heading(kAngles[i]) * (spread * kDistances[i]) + Vec2{0, -rise * (0.6 + 0.1 * i)};
        if (rising) at.x = std::min(at.x, 64.0);  // stay clear of her face
        double s = size * (i % 3 == 0 ? 1.0 : i % 3 == 1 ? 0.75 : 0.6);
        pose.sparkles.push_back({at, s, i % 4, (i % 2) * 45.0});
    }
}

void AddRays(Pose& pose, Vec2 centre, double inner, double outer, double turn) {
    static constexpr double kAngles[11] = {-150, -115, -85, -60, -35, -10, 15, 40, 65, 90, 140};
    for (double a : kAngles) {
        double length = (static_cast<int>(a) % 2 == 0) ? outer : outer * 0.8;
        pose.rays.push_back({centre + Heading(a + turn) * inner, centre + Heading(a + turn) * length});
    }
}

}  // namespace

Pose SpellPose(int step) {
    const SpellKey& k = kSpell[step];
    Pose pose;
    pose.neck = {k.neckX, k.neckY};
    pose.hip = {k.hipX, 176};
    pose.frontHand = {k.handX, k.handY};
    pose.frontElbow = -1;
    pose.wand.shown = true;
    pose.wand.degrees = k.wandDegrees;
    pose.eyes = k.eyes;
    pose.mouth = k.mouth;
    pose.tailSwing = k.tail;
    pose.skirtSwing = (k.hipX - k.neckX) * 0.25;
    pose.frontAnkle = {98, 204};
    pose.backAnkle = {114, 204};
    pose.backHand = {122, 160};
    pose.staff.hold = StaffHold::BackHand;
    pose.staff.tip = {128, 211};

    Vec2 star = WandStar(pose);
    // Where the tip strikes the ground; the sparkles rise from there.
    const Vec2 strike{48, 203};
    switch (step) {
        case 2:
            AddSparkles(pose, star, 13, 0, 4, 4.5, false);
            break;
        case 3:
            AddSparkles(pose, star, 10, 0, 3, 4, false);
            break;
        case 5:
            pose.lowestRow = 216;
            AddRays(pose, star, 13, 33, 0);  // the biggest burst, as the tip lands
            AddSparkles(pose, star, 30, 6, 10, 6, false);
            break;
        case 6:
            pose.lowestRow = 216;
            AddRays(pose, star, 16, 29, 12);  // already drawing apart
            AddSparkles(pose, star, 36, 12, 9, 5.5, false);
            break;
        default:
            if (step >= 7) {
                int fade = step - 7;  // 0..7: drifting up, thinning out, shrinking
                AddSparkles(pose, strike + Vec2{-2.0 * fade, -14 - 6.0 * fade}, 30 + 2 * fade, 6 + 4 * fade,
                            9 - fade, 5.8 - 0.25 * fade, true);
            }
            break;
    }
    return pose;
}

}  // namespace artgen
