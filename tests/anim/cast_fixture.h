// A scene for the animation's tests: a scene image and clean background made
// here, frames whose pixels tell which one was drawn, a ground mark, and
// helpers to set slots up by hand and read pixels. The tests of the window's
// own part of the tick put the same scene into a saver window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "anim/saver_scene.h"
#include "saver/saver_wnd.h"

namespace animtest {

// Pixel codes of the test frames: each frame's upper band holds its own code.
constexpr BYTE kWalkCode = 100;   // walk frame i: 100 + i
constexpr BYTE kTripCode = 120;   // trip frame i: 120 + i
constexpr BYTE kSpellCode = 140;  // spell frame i: 140 + i
// Columns 0-9 of every stored frame: shows on the right when mirrored.
constexpr BYTE kFacingCode = 250;
// Rows of the frame that are opaque; the rest is the transparent index.
constexpr int32_t kBandRows = 100;
// The mark's opaque block in the stored picture (left part, as drawn).
constexpr int32_t kMarkLeft = 10, kMarkRight = 70, kMarkTop = 10, kMarkBottom = 49;
constexpr BYTE kMarkCode = 0;

// Direct access to an image's pixels, top-down.
struct PixelView {
    explicit PixelView(const DibImage* image);
    BYTE* At(int32_t x, int32_t y) const { return bits + size_t(height - 1 - y) * stride + size_t(x) * bytesPerPixel; }
    BYTE* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 1;
    size_t stride = 0;
};

struct ImageDeleter {
    void operator()(DibImage* image) const;
};
using OwnedImage = std::unique_ptr<DibImage, ImageDeleter>;

// The background pattern: never the transparent index, never a frame code.
BYTE BackgroundAt(int32_t x, int32_t y);
// A ruler picture: each pixel tells its own row and column (never index 8).
BYTE RulerAt(int32_t column, int32_t row);

// An 8-bit picture filled with the ruler pattern.
DibImage* MakeRuler(int32_t width, int32_t height);
// Colour table entry i becomes grey level i, so 24-bit scenes show indices.
void SetGreyColorTable(DibImage* image);

// The first seed after which the next draws satisfy `wanted`; the generator
// is left seeded with it.
uint32_t SeedWhere(const std::function<bool()>& wanted);
// The first `count` draws from `seed`; the generator is reseeded with it.
std::vector<int32_t> DrawsFrom(uint32_t seed, int count);

// Field-by-field equality of two slots.
bool SameSlot(const CharacterSlot& a, const CharacterSlot& b);

// Every pixel of an 8-bit image equals expected(x, y); names the first that
// does not.
::testing::AssertionResult ImageMatches(const DibImage* image, const std::function<BYTE(int32_t x, int32_t y)>& expected);

// Whether every pixel of the test mark's block, placed with the mark's
// top-left corner at (left, top), shows the mark (8-bit images).
bool MarkBlockShownAt(const DibImage* image, int32_t left, int32_t top, bool mirrored);

class CastFixture : public ::testing::Test {
protected:
    void TearDown() override { ReleaseScene(); }
    // Releases every image the scene holds, then the record or the window.
    void ReleaseScene();
    void ReleaseMirroredPictures();

    // A scene and clean background of the given size and depth, the 38 test
    // frames, the test mark and nine slots parked out of the way. The scene is
    // a record of its own, or `saverWindow`, which the fixture then owns.
    void MakeScene(int32_t width, int32_t height, int bitCount = 8, CSaverWnd* saverWindow = nullptr);

    // The mirrored copies and the opaque bounds made again from the frames
    // and mark, after a test replaced one of them.
    void PreparePicturesAgain();

    // A walking slot at frame 0 that acts on the next tick.
    CharacterSlot WalkingSlot(int32_t x, int32_t y, int32_t movingLeft) const;
    // A slot well below every other, never drawn unless made active.
    CharacterSlot ParkedSlot() const;
    // One tick: the scene's own work on a bare record, the timer message on a window.
    void Tick();

    // The code of the frame drawn in the scene with its box at (x, y).
    BYTE DrawnCodeAt(int32_t x, int32_t y) const;
    // Whether the scene shows the clean background over the whole scene.
    bool SceneShowsOnlyBackground() const;

    SaverScene* scene = nullptr;              // the record or the window's
    std::unique_ptr<SaverScene> record;       // a scene without a window
    std::unique_ptr<CSaverWnd> window;        // a scene inside a saver window
    int32_t W = 0;
    int32_t H = 0;
};

}  // namespace animtest
