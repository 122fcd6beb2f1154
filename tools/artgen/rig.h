// Lumo's parametric rig: one pose in, one 170x219 picture out.
//
// A pose places a handful of joints (neck, hip, hands, ankles), turns the
// head and sets the face, the hair swing and the props. The rig derives
// elbows and knees by two-bone inverse kinematics and builds every part
// from the same shapes in the same proportions, so all frames share one
// design. Parts are drawn back to front: the far twin tail and limbs, the
// dress, the near tail, the head, then the near arm with its prop.
#pragma once

#include <vector>

#include "canvas.h"
#include "geometry.h"

namespace artgen {

constexpr int kFrameWidth = 170;
constexpr int kFrameHeight = 219;
constexpr int kGroundRow = 211;  // lowest figure row of a figure standing or lying on the ground

enum class Eyes { Open, Wide, Closed, Happy };
enum class Mouth { Smile, Open, Oh, Flat };

enum class StaffHold { None, FrontHand, BackHand };

struct StaffProp {
    StaffHold hold = StaffHold::None;
    Vec2 tip;            // lower end
    double length = 165; // tip to the top of the pole
};

struct WandProp {
    bool shown = false;
    double degrees = 0;  // direction from the grip to the star, clockwise from up
    double length = 40;
};

struct Sparkle {
    Vec2 at;
    double size;     // outer radius of the four-point star
    int tone;        // 0 white, 1 gold, 2 pale blue, 3 violet
    double degrees;  // turn of the star
};

struct Ray {
    Vec2 from, to;
};

// A little cloud of dust: three overlapping balls along the ground.
struct Puff {
    Vec2 at;  // centre of the middle ball
    double size;
};

struct Pose {
    Vec2 neck{95, 138};
    Vec2 hip{95, 176};
    double headDegrees = 0;  // clockwise turn of the head about the neck
    Vec2 frontHand{70, 156};
    Vec2 backHand{104, 160};
    int frontElbow = -1;     // bend side of the elbows (-1: elbow toward the back)
    int backElbow = -1;
    Vec2 frontAnkle{88, 203};
    Vec2 backAnkle{102, 203};
    double frontFootDegrees = 0;  // foot turn relative to the body's facing
    double backFootDegrees = 0;
    int kneeBend = 1;            // +1: knees bend forward, as when standing
    double tailSwing = 0;        // degrees the twin tails trail backward
    double skirtSwing = 0;       // pixels the hem trails backward
    double skirtFlare = 1;       // width of the hem relative to standing
    double hatDegrees = 0;       // extra tilt of the hat
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    bool hat = true;             // hat on her head
    bool looseHat = false;       // hat knocked off, lying at looseHatAt
    Vec2 looseHatAt;             // centre of the loose hat's brim
    double looseHatDegrees = 0;  // clockwise turn of the loose hat
    bool feetFollowShins = false;  // lying: feet point along the shins, soles up
    bool sweatDrop = false;        // a drop of sweat beside her head, for a fright
    StaffProp staff;
    WandProp wand;
    std::vector<Sparkle> sparkles;
    std::vector<Ray> rays;
    std::vector<Puff> puffs;
    int lowestRow = kGroundRow;  // lowest row rays may reach
};

// Renders `pose` into a new key-filled picture.
Canvas DrawFigure(const Pose& pose);

// Position of the wand's star (its centre) for a pose, for placing effects.
Vec2 WandStar(const Pose& pose);

}  // namespace artgen
