// Scenes built as window creation builds them, and the comparisons the
// tests that hold one tick to another make between two of them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "anim/saver_scene.h"

namespace animtest {

// A scene record that owns its images.
struct OwnedScene : SaverScene {
    ~OwnedScene();
};

struct SceneCase {
    const char* name;
    int32_t width, height;
    int bitCount;  // 24: a desktop picture; 8: the preview's teal field
    int characterCount;
    uint32_t seed;
    int ticks;
};

// Built as window creation builds it, the cast from the program's own
// pictures; the generator is left seeded as the cast's set-up left it.
std::unique_ptr<OwnedScene> MakeScene(const SceneCase& c);

struct ImageBytes {
    const BYTE* pixels;
    size_t stride;
    size_t rowBytes;
    int32_t height;
    const BYTE* colorTable;  // null for 24-bit images
};

ImageBytes BytesOf(const DibImage* image);

// The first row (top-down) where two images of one size differ, -1 when
// none does; padding included. Colour tables are compared as well (-2).
int32_t FirstDifference(const DibImage* a, const DibImage* b);

// Which of the scene's own tables a slot points into: 0 walk, 1 trip,
// 2 spell, -1 none.
int SequenceOf(const SaverScene& scene, const CharacterSlot& slot);

// Every field of all nine slots alike, each pointing at its own scene's tables.
::testing::AssertionResult SameSlots(const SaverScene& a, const SaverScene& b);

}  // namespace animtest
