// Animated GIF (89a) encoder with its own LZW coder.
//
// All frames share one 256-entry global colour table; each frame is a full
// image with its own delay in hundredths of a second, and the animation
// loops forever.
#pragma once

#include <string>
#include <vector>

#include "bytes.h"
#include "palette.h"

namespace artgen {

struct GifFrame {
    std::vector<uint8_t> indices;  // width * height, top-down
    int delayCentiseconds = 10;
};

Bytes EncodeGif(int width, int height, const ColorTable& table, const std::vector<GifFrame>& frames);

// LZW code stream of GIF image data for 8-bit indices (minimum code size 8),
// already cut into sub-blocks and ended by the zero-length block.
Bytes LzwGifBlocks(const std::vector<uint8_t>& indices);

// Delays in hundredths of a second for frames lasting `millis` each,
// rounded so that the running total stays within 5 ms of the true time.
std::vector<int> CentisecondDelays(const std::vector<int>& millis);

}  // namespace artgen
