// Where a character enters the scene: just outside the edge it walks away
// from, at a height drawn from the generator.
#pragma once

#include <cstdint>

// Top edge for a character from a raw draw: anywhere from 188 rows above the
// scene down to 189 rows above its bottom, on a multiple of 4.
int32_t EntryTop(int32_t draw, int32_t sceneHeight);

// Left edge of a character about to walk in: outside the right edge when it
// walks left, outside the left edge otherwise.
int32_t EntryLeft(int32_t movingLeft, int32_t sceneWidth);
