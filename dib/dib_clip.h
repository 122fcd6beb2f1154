// Internal to the image library: clipping of a transfer to the two images.
#pragma once

#include <algorithm>
#include <cstdint>

namespace dib {

// A block of pixels to move: `width` x `height` from the source's picture
// position (sourceX, sourceY) to the destination's (destinationX,
// destinationY), all top-down and inside both images.
struct TransferArea {
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t destinationX = 0;
    int32_t destinationY = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// Cuts a requested transfer down to what lies inside both images. Columns
// and rows that start left of or above either image are dropped together
// with the pixels they would have moved, so every remaining pixel lands
// exactly where it would have landed uncut; then the width and height are
// cut at the right and bottom edges of both images. A request that already
// lies inside both comes back unchanged. Arithmetic is done in 64 bits, so
// no request can wrap around.
inline TransferArea ClipTransfer(int64_t sourceX, int64_t sourceY, int64_t destinationX, int64_t destinationY,
                                 int64_t width, int64_t height, int32_t sourceWidth, int32_t sourceHeight,
                                 int32_t destinationWidth, int32_t destinationHeight) {
    auto dropLeading = [](int64_t& a, int64_t& b, int64_t& extent) {
        int64_t outside = std::max<int64_t>({0, -a, -b});
        a += outside;
        b += outside;
        extent -= outside;
    };
    dropLeading(sourceX, destinationX, width);
    dropLeading(sourceY, destinationY, height);
    width = std::min({width, int64_t(sourceWidth) - sourceX, int64_t(destinationWidth) - destinationX});
    height = std::min({height, int64_t(sourceHeight) - sourceY, int64_t(destinationHeight) - destinationY});

    TransferArea area;
    if (width <= 0 || height <= 0) return area;
    area.sourceX = int32_t(sourceX);
    area.sourceY = int32_t(sourceY);
    area.destinationX = int32_t(destinationX);
    area.destinationY = int32_t(destinationY);
    area.width = int32_t(width);
    area.height = int32_t(height);
    return area;
}

}  // namespace dib
