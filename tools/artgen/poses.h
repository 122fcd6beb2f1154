// The poses of every frame and the catalogue of finished pictures.
//
// Each animation is designed as a list of phases in the order the saver
// shows them; the catalogue maps each phase to its bitmap id.
#pragma once

#include <map>

#include "canvas.h"
#include "rig.h"

namespace artgen {

// Walking with the staff: phase 0-11 of one two-step cycle.
Pose WalkPose(int phase);
// Lowest figure row the walk reaches in `phase` (feet lift mid-hop).
int WalkLowestRow(int phase);

// The spell: step 0-14 in showing order.
Pose SpellPose(int step);

// The trip: step 0-10 in showing order.
Pose TripPose(int step);

// Moves both ankles up or down together until the figure's lowest row is
// `target` (checked without the staff, which may touch the ground too).
Pose FitFeetToRow(Pose pose, int target);

// All 38 frames by bitmap id (106-143).
std::map<int, Canvas> DrawAllFrames();

// The ground mark, bitmap 144: a black ellipse on the key colour.
Canvas DrawGroundMark();

// Lumo's face for the 32x32 program icon, in palette indices 0-15 with the
// key index for transparent pixels, and the 16 colours those indices mean.
Canvas DrawIconFace();
std::array<Rgb, 16> IconColors();

}  // namespace artgen
