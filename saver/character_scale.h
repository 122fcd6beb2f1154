// How many times their size the characters are drawn on a monitor: chosen
// from its density unless the user named a scale.
#pragma once

#include <cstdint>

#include "dib/dib.h"

// As far as the image library enlarges a picture.
constexpr int kMaxCharacterScale = kMaxScaleFactor;

// 1 up to 144 pixels per inch or up to 2560 pixels on the longer side, 3
// from 5760 pixels (a third of it still as wide as full HD), 2 between. A
// monitor whose density is unknown (0) is judged by its pixels alone.
int AutomaticCharacterScale(int32_t width, int32_t height, int pixelsPerInch);

// The user's scale (1 to 4) when named, else the automatic one.
int CharacterScaleFor(int requested, int32_t width, int32_t height, int pixelsPerInch);

// The scale, made smaller where a character would not fit in the scene.
int ScaleThatFits(int scale, int32_t sceneWidth, int32_t sceneHeight);
