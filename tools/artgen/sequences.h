// The three animations as the saver plays them: bitmap ids in the order
// they are shown and the duration byte of each (a frame stays up for
// 2 x byte ticks of 32 ms).
#pragma once

#include <array>

namespace artgen {

struct SequenceStep {
    int bitmap;
    int durationByte;
};

constexpr std::array<SequenceStep, 12> kWalkSequence{{{143, 1}, {133, 1}, {134, 1}, {135, 1},
                                                     {136, 1}, {137, 1}, {138, 1}, {139, 1},
                                                     {140, 1}, {141, 1}, {142, 1}, {132, 1}}};

constexpr std::array<SequenceStep, 11> kTripSequence{{{121, 1}, {131, 1}, {123, 3}, {124, 5},
                                                     {125, 10}, {126, 1}, {127, 20}, {128, 1},
                                                     {129, 1}, {130, 1}, {122, 20}}};

constexpr std::array<SequenceStep, 15> kSpellSequence{
    {{106, 8}, {107, 2}, {108, 5}, {109, 1}, {110, 1}, {111, 1}, {112, 1}, {113, 1},
     {114, 1}, {115, 1}, {116, 1}, {117, 1}, {118, 1}, {119, 1}, {120, 1}}};

constexpr int kTickMillis = 32;

}  // namespace artgen
