// The scenes and comparisons of scene_compare.h.
#include "scene_compare.h"

#include <cstring>

#include "anim/cast.h"
#include "anim/random.h"
#include "capture/scene_background.h"

namespace animtest {

// Builds whole scenes for the tests and compares two of them by pixels, colour table and slots.
// MakeScene prepares the images first, then seeds the generator and sets up the cast, so one
// SceneCase gives the same cast each time. The scene owns its cast and both images, and they go
// with it. FirstDifference reads both images through BytesOf, while SameSlots compares sequences
// through SequenceOf, as table addresses differ between scenes.
OwnedScene::~OwnedScene() {
    ReleaseCast(*this);
    DibDestroy(cleanBackground);
    DibDestroy(sceneImage);
}

namespace {

// A desktop with detail everywhere, so that no misplaced erase goes unseen.
void PaintBusyDesktop(DibImage* image, int32_t width, int32_t height) {
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    // Fills the padding too. i * 31 alone would repeat every 256 bytes; i / 977 shifts the pattern
    // as it goes.
    for (size_t i = 0; i < stride * size_t(height); ++i) image->bits[i] = BYTE(i * 31 + i / 977);
}

}  // namespace

// Built as window creation builds it, the cast from the program's own pictures.
std::unique_ptr<OwnedScene> MakeScene(const SceneCase& c) {
    auto scene = std::make_unique<OwnedScene>();
    scene->sceneWidth = c.width;
    scene->sceneHeight = c.height;
    if (c.bitCount == 8) {
        CWnd host;
        scene->previewMode = 1;
        PrepareSceneBackground(*scene, RECT{0, 0, 152, 112}, &host);
    } else {
        scene->sceneImage = DibCreate(c.width, c.height, 1);
        scene->cleanBackground = DibCreate(c.width, c.height, 1);
        if (scene->sceneImage && scene->cleanBackground) {
            PaintBusyDesktop(scene->sceneImage, c.width, c.height);
            DibCopy(scene->cleanBackground, scene->sceneImage, 0, 0, kKeyOff);
        }
    }
    SeedRandom(c.seed);
    SetUpCast(*scene);
    AdoptSpriteColors(*scene, scene->walkSequence.frames[0]);
    // Set last, so that the case's number stands whatever the set-up leaves.
    scene->characterCount = c.characterCount;
    return scene;
}

// The result owns nothing and is of use only while the image lives. Rows are padded to 4 bytes:
// 170 pixels of 24 bits take 510 bytes in a stride of 512.
ImageBytes BytesOf(const DibImage* image) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(image->headerBlock));
    ImageBytes bytes{};
    bytes.pixels = image->bits;
    bytes.rowBytes = size_t(header->biWidth) * (header->biBitCount / 8);
    bytes.stride = (bytes.rowBytes + 3) / 4 * 4;
    bytes.height = header->biHeight;
    bytes.colorTable = header->biBitCount == 8 ? reinterpret_cast<const BYTE*>(header) + 40 : nullptr;
    GlobalUnlock(image->headerBlock);
    return bytes;
}

// Sizes and depth are read from `a` alone, so `b` must match them. The colour table is 256 entries
// of 4 bytes.
int32_t FirstDifference(const DibImage* a, const DibImage* b) {
    const ImageBytes x = BytesOf(a), y = BytesOf(b);
    if (x.colorTable && memcmp(x.colorTable, y.colorTable, 1024) != 0) return -2;
    const size_t total = x.stride * size_t(x.height);
    if (memcmp(x.pixels, y.pixels, total) == 0) return -1;
    for (int32_t row = 0; row < x.height; ++row) {
        // Rows are stored bottom-up: in a height of 480, top row 0 starts at 479 strides.
        const size_t at = size_t(x.height - 1 - row) * x.stride;
        if (memcmp(x.pixels + at, y.pixels + at, x.stride) != 0) return row;
    }
    return -1;
}

int SequenceOf(const SaverScene& scene, const CharacterSlot& slot) {
    if (slot.sequence == &scene.walkSequence) return 0;
    if (slot.sequence == &scene.tripSequence) return 1;
    if (slot.sequence == &scene.spellSequence) return 2;
    return -1;
}

::testing::AssertionResult SameSlots(const SaverScene& a, const SaverScene& b) {
    for (int i = 0; i < kSlotCount; ++i) {
        const CharacterSlot& s = a.slots[i];
        const CharacterSlot& t = b.slots[i];
        // The test for >= 0 makes two slots that both point at no table of their scene count as
        // different, though -1 equals -1.
        const bool same = SequenceOf(a, s) == SequenceOf(b, t) && SequenceOf(a, s) >= 0 && s.x == t.x &&
                          s.y == t.y && s.eraseX == t.eraseX && s.eraseY == t.eraseY &&
                          s.movingLeft == t.movingLeft && s.frameIndex == t.frameIndex &&
                          s.speed == t.speed && s.countdown == t.countdown &&
                          s.walkSinceTrip == t.walkSinceTrip && s.walkSinceSpell == t.walkSinceSpell &&
                          s.startDelay == t.startDelay;
        if (!same) return ::testing::AssertionFailure() << "slot " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace animtest
