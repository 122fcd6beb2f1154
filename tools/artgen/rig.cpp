// Lumo's rig (see rig.h): the skeleton and the order in which the parts
// are drawn.
#include "rig.h"

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "raster.h"
#include "rig_parts.h"

namespace artgen {

using namespace rig;

namespace {

constexpr double kUpperArm = 13.5, kForearm = 12.5;
constexpr double kThigh = 15, kShin = 15;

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

// Head frame: x toward the face, y downward through the chin.
Frame HeadFrame(const Pose& pose) {
    Vec2 forward = Rotated({-1, 0}, pose.headDegrees);
    Vec2 down = Rotated({0, 1}, pose.headDegrees);
    Vec2 centre = pose.neck + down * -27 + forward * 3;
    return {centre, forward, down, 1};
}

Vec2 FrontShoulder(const Pose& pose) { return TorsoFrame(pose).At(1, 9); }
Vec2 BackShoulder(const Pose& pose) { return TorsoFrame(pose).At(-3, 8); }

Arm SolveArm(Vec2 shoulder, Vec2 target, int bend) {
    Arm arm;
    arm.shoulder = shoulder;
    arm.elbow = SolveLimb(shoulder, target, kUpperArm, kForearm, bend, &arm.hand);
    return arm;
}

Leg SolveLeg(const Pose& pose, Vec2 hipLocal, Vec2 ankle) {
    Frame torso = TorsoFrame(pose);
    Leg leg;
    leg.hip = torso.At(hipLocal.x, Length(pose.hip - pose.neck) + hipLocal.y);
    leg.knee = SolveLimb(leg.hip, ankle, kThigh, kShin, pose.kneeBend, &leg.ankle);
    return leg;
}

Arm FrontArm(const Pose& pose) { return SolveArm(FrontShoulder(pose), pose.frontHand, pose.frontElbow); }
Arm BackArm(const Pose& pose) { return SolveArm(BackShoulder(pose), pose.backHand, pose.backElbow); }

}  // namespace

namespace rig {

Frame TorsoFrame(const Pose& pose) {
    Vec2 down = Normalized(pose.hip - pose.neck);
    return {pose.neck, Vec2{-down.y, down.x}, down, 1};
}

}  // namespace rig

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
    if (pose.sweatDrop) DrawSweatDrop(p, head);

    // Near side: arm and wand.
    if (pose.wand.shown) DrawWand(p, front.hand, pose.wand);
    DrawArm(p, front, false);

    DrawPuffs(p, pose.puffs);
    canvas.Tidy();
    DrawRays(canvas, pose.rays, pose.lowestRow);
    DrawSparkles(canvas, pose.sparkles, pose.lowestRow);
    return canvas;
}

}  // namespace artgen
