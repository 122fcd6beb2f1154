// Walking with the staff: a bouncy two-step cycle of twelve phases.
//
// The sprite moves 8 px to the left between phases (except from the last
// phase back to the first), so anything resting on the ground drifts 8 px
// to the right per phase in picture coordinates. Each foot rests for three
// phases and swings for nine; both feet leave the ground for a little hop
// at the end of each step (lowest rows 207, 204, 207). The staff rests on
// the ground for three phases, through the hop she vaults on it, and swings
// forward through the other nine.
#include <cmath>

#include "poses.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct FootKey {
    double x, lift, degrees;
};

// One foot's path through the cycle, phase 0 = landing.
constexpr FootKey kFoot[12] = {
    {86, 0, 0},   {94, 0, 0},   {102, 0, 0},  {108, 4, -28}, {110, 8, -22}, {108, 6, -12},
    {103, 9, -6}, {97, 11, -2}, {90, 10, 0},  {83, 6, 4},    {79, 7, 8},    {80, 4, 10},
};

// Body height (positive = lower) per phase of a step.
constexpr double kBob[6] = {1, 2, 1, 0, -1, 0};

struct StaffKey {
    double tipX, tipY, handX, handY;
};

constexpr StaffKey kStaff[12] = {
    {71, 203, 75, 150}, {70, 206, 76, 151}, {70, 209, 76, 152}, {70, 211, 76, 152},
    {78, 211, 77, 152}, {86, 211, 78, 152}, {86, 206, 78, 151}, {84, 201, 77, 150},
    {81, 198, 75, 149}, {78, 197, 74, 148}, {75, 198, 74, 148}, {73, 200, 74, 149},
};

constexpr int kLowest[12] = {211, 211, 211, 211, 211, 211, 211, 211, 211, 207, 204, 207};

}  // namespace

int WalkLowestRow(int phase) { return kLowest[phase % 12]; }

Pose WalkPose(int phase) {
    phase %= 12;
    Pose pose;
    int q = phase % 6;
    double bob = kBob[q];
    double wave = std::sin(2 * kPi * phase / 6.0);
    pose.neck = {99, 138 + bob};
    pose.hip = {102, 176 + bob};
    pose.headDegrees = -1.0 * wave;

    const FootKey& front = kFoot[phase];
    const FootKey& back = kFoot[(phase + 6) % 12];
    pose.frontAnkle = {front.x + 8, 204 - front.lift};
    pose.frontFootDegrees = front.degrees;
    pose.backAnkle = {back.x + 8, 204 - back.lift};
    pose.backFootDegrees = back.degrees;

    const StaffKey& staff = kStaff[phase];
    pose.staff.hold = StaffHold::FrontHand;
    pose.staff.tip = {staff.tipX, staff.tipY};
    pose.frontHand = {staff.handX, staff.handY + bob};
    pose.backHand = {113 + 7 * std::sin(2 * kPi * phase / 12.0), 160 + bob};

    // Hair and hem lag the bob by a phase.
    double lag = std::sin(2 * kPi * (phase - 1) / 6.0);
    pose.tailSwing = 26 + 6 * lag;
    pose.skirtSwing = 2 + 1.5 * lag;
    pose.hatDegrees = -1.5 * lag;
    return FitFeetToRow(pose, kLowest[phase]);
}

}  // namespace artgen
