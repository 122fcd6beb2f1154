// Frame and duration tables of the three animation sequences.
#include "anim/sequences.h"

const WORD kWalkBitmaps[kWalkFrameCount] = {143, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 132};
// Bytes must stay within 1 to 127: twice the byte goes into an 8-bit countdown, and a zero there
// wraps to 255, holding the frame for 256 ticks.
const uint8_t kWalkDurationBytes[kWalkFrameCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

const WORD kTripBitmaps[kTripFrameCount] = {121, 131, 123, 124, 125, 126, 127, 128, 129, 130, 122};
const uint8_t kTripDurationBytes[kTripFrameCount] = {1, 1, 3, 5, 10, 1, 20, 1, 1, 1, 20};

const WORD kSpellBitmaps[kSpellFrameCount] = {106, 107, 108, 109, 110, 111, 112, 113,
                                              114, 115, 116, 117, 118, 119, 120};
// The 1 at index 5 stamps the mark on two ticks.
const uint8_t kSpellDurationBytes[kSpellFrameCount] = {8, 2, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
