// The trip: she lies flat on her face after a fall (head to the left, on
// the ground line), kicks her feet, lets her legs settle, then lifts her
// head with wide eyes. The staff has flown out of her hands and her hat
// sits askew.
#include <cmath>

#include "poses.h"

namespace artgen {

namespace {

struct TripKey {
    double headDegrees, headX, headY;  // the neck follows from the head
    double frontAnkleX, frontAnkleY, frontFoot;
    double backAnkleX, backAnkleY, backFoot;
    double tail;  // twin tail swing: flung up by the fall, settling after
    Eyes eyes;
    Mouth mouth;
};

// Head position is given as the neck the head hangs from.
constexpr TripKey kTrip[11] = {
    // 121 just landed: heels still up from the fall, hair flung up
    {-104, 69, 176, 128, 184, 30, 136, 198, 15, 48, Eyes::Closed, Mouth::Flat},
    // 131 first kick: both feet up
    {-104, 69, 176, 121, 178, 10, 129, 182, 20, 39, Eyes::Closed, Mouth::Flat},
    // 123 feet change over
    {-104, 69, 176, 136, 204, 10, 121, 178, 10, 31, Eyes::Closed, Mouth::Flat},
    // 124 front foot up, held
    {-104, 69, 176, 121, 178, 10, 138, 205, 5, 25, Eyes::Closed, Mouth::Flat},
    // 125 both settling, held
    {-104, 69, 176, 130, 190, 30, 138, 204, 5, 19, Eyes::Closed, Mouth::Flat},
    // 126 a last twitch
    {-104, 69, 176, 133, 196, 20, 139, 205, 0, 16, Eyes::Closed, Mouth::Flat},
    // 127 flat and still, held
    {-104, 69, 176, 136, 206, 0, 139, 206, 0, 14, Eyes::Closed, Mouth::Flat},
    // 128 stirring
    {-84, 70, 175, 136, 206, 0, 139, 206, 0, 14, Eyes::Closed, Mouth::Flat},
    // 129 the head comes up
    {-62, 71, 173, 136, 206, 0, 139, 206, 0, 12, Eyes::Closed, Mouth::Flat},
    // 130 looking up
    {-38, 72, 171, 136, 206, 0, 139, 206, 0, 10, Eyes::Open, Mouth::Flat},
    // 122 wide-eyed, held longest
    {-24, 72, 170, 136, 206, 0, 139, 206, 0, 8, Eyes::Wide, Mouth::Oh},
};

}  // namespace

Pose TripPose(int step) {
    const TripKey& k = kTrip[step];
    Pose pose;
    pose.neck = {k.headX, k.headY};
    pose.hip = {106, 197};
    pose.headDegrees = k.headDegrees;
    pose.frontAnkle = {k.frontAnkleX, k.frontAnkleY};
    pose.backAnkle = {k.backAnkleX, k.backAnkleY};
    pose.frontFootDegrees = k.frontFoot;
    pose.backFootDegrees = k.backFoot;
    pose.feetFollowShins = true;
    pose.kneeBend = 1;
    // Hands flat on the ground beside the shoulders, pushing up as she rises.
    pose.frontHand = {k.headX + 8, 207};
    pose.backHand = {k.headX + 18, 206};
    pose.frontElbow = 1;
    pose.backElbow = 1;
    pose.eyes = k.eyes;
    pose.sweatDrop = k.eyes == Eyes::Wide;
    pose.mouth = k.mouth;
    pose.tailSwing = k.tail;
    pose.skirtFlare = 0.7;
    pose.skirtSwing = 3;
    // The hat sits askew on top of her head.
    pose.hat = false;
    pose.looseHat = true;
    Vec2 headCentre = pose.neck + Rotated({0, 1}, k.headDegrees) * -27 + Rotated({-1, 0}, k.headDegrees) * 3;
    pose.looseHatAt = headCentre + Vec2{2, -29};
    pose.looseHatDegrees = -12 - (k.headDegrees + 96) * 0.1;

    // Dust where she landed, settling over the first two frames.
    if (step == 0) pose.puffs = {{{157, 203}, 6.5}};
    if (step == 1) pose.puffs = {{{160, 199}, 5}};
    // Little stars circle over her head while she lies dazed.
    if (step >= 3 && step <= 6) {
        Vec2 orbit = headCentre + Vec2{8, -80};
        for (int i = 0; i < 3; ++i) {
            double turn = (120.0 * i + 35.0 * step) * 3.14159265358979323846 / 180;
            Vec2 at = orbit + Vec2{26 * std::cos(turn), 9 * std::sin(turn)};
            pose.sparkles.push_back({at, 4.5, i == 1 ? 0 : 1, 0});
        }
    }
    return FitFeetToRow(pose, kGroundRow);
}

}  // namespace artgen
