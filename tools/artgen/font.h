// Tiny built-in bitmap font (3x5 digits) for labelling the contact sheet.
#pragma once

#include <string>

#include "rgb_image.h"

namespace artgen {

// Draws the digits of `text` (other characters leave a gap) with its top
// left at (left, top), each font pixel as a scale x scale block.
void DrawDigits(RgbImage& target, const std::string& text, int left, int top, int scale, Rgb color);

// Width in pixels of `text` drawn at `scale`.
int DigitsWidth(const std::string& text, int scale);

}  // namespace artgen
