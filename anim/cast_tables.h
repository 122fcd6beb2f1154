// Sizes and constants of the cast and of the animation tick.
#pragma once

#include <cstdint>

constexpr int kSlotCount = 9;
constexpr int kWalkFrameCount = 12;
constexpr int kTripFrameCount = 11;
constexpr int kSpellFrameCount = 15;
constexpr int kSpriteWidth = 170;
constexpr int kSpriteHeight = 219;
constexpr int kMarkHeight = 59;
constexpr int kMarkOffset = 157;
