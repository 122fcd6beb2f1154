// Choosing the characters' scale.
#include "saver/character_scale.h"

#include <algorithm>

#include "anim/saver_scene.h"

namespace {
constexpr int kDensestAtScaleOne = 144;  // pixels per inch: Windows' 150%
constexpr int32_t kLongestAtScaleOne = 2560;
constexpr int32_t kShortestAtScaleThree = 5760;
}  // namespace

int AutomaticCharacterScale(int32_t width, int32_t height, int pixelsPerInch) {
    const int32_t longer = std::max(width, height);
    // 3840 x 2160 gives 1 at 96 pixels per inch and 2 at 163; a density of 0 skips the second
    // test, so size alone gives 2.
    if (longer <= kLongestAtScaleOne || (pixelsPerInch > 0 && pixelsPerInch <= kDensestAtScaleOne)) return 1;
    return longer >= kShortestAtScaleThree ? 3 : 2;
}

int CharacterScaleFor(int requested, int32_t width, int32_t height, int pixelsPerInch) {
    if (requested >= 1) return std::min(requested, kMaxCharacterScale);
    return AutomaticCharacterScale(width, height, pixelsPerInch);
}

int ScaleThatFits(int scale, int32_t sceneWidth, int32_t sceneHeight) {
    // Clamping first keeps the divisor at 1 or more. The loop stops at 1 even when the scene is
    // smaller than a sprite.
    scale = std::clamp(scale, 1, kMaxCharacterScale);
    while (scale > 1 && (sceneWidth / scale < kSpriteWidth || sceneHeight / scale < kSpriteHeight)) --scale;
    return scale;
}
