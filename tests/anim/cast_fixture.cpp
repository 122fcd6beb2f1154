// The animation tests' scene: coded frames and mark, a patterned background,
// hand-made slots, and the pixel reads the tests compare.
#include "cast_fixture.h"

#include <cstring>

#include "anim/animation_tick.h"
#include "anim/cast.h"
#include "anim/random.h"

namespace animtest {

// The header block is locked only while its fields are read. The view keeps a bare pointer to the
// pixels and owns nothing, so it must not outlive the image. At() checks no bounds, so callers
// keep x and y inside the picture.
PixelView::PixelView(const DibImage* image) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(image->headerBlock));
    width = header->biWidth;
    height = header->biHeight;
    bytesPerPixel = header->biBitCount / 8;
    GlobalUnlock(image->headerBlock);
    // Rows are padded to a multiple of 4 bytes: 170 pixels take 172 bytes at 8 bits, and 510
    // rounded up to 512 at 24 bits.
    stride = (size_t(width) * bytesPerPixel + 3) / 4 * 4;
    bits = image->bits;
}

void ImageDeleter::operator()(DibImage* image) const { DibDestroy(image); }

// Blocks of 8x8 pixels with values 20 to 79, below the lowest frame code (100) and above the
// mark's 0. Pixel (16, 8) gives 20 + (2 + 3) = 25.
BYTE BackgroundAt(int32_t x, int32_t y) { return BYTE(20 + (x / 8 + 3 * (y / 8)) % 60); }

// Values run from 10 to 209. The next column adds 1 and the next row 7, modulo 200, so a picture
// shifted by one column or one row differs at every pixel.
BYTE RulerAt(int32_t column, int32_t row) { return BYTE(10 + (row * 7 + column) % 200); }

namespace {

void FillImage(DibImage* image, const std::function<BYTE(int32_t x, int32_t y)>& pixel) {
    PixelView view(image);
    for (int32_t y = 0; y < view.height; ++y) {
        for (int32_t x = 0; x < view.width; ++x) {
            BYTE value = pixel(x, y);
            BYTE* at = view.At(x, y);
            // The first byte holds the plain value at either depth, which is the byte the pixel
            // reads compare. In 24 bits a value of 20 becomes 20, 110, 200; sums over 255 wrap.
            for (int32_t b = 0; b < view.bytesPerPixel; ++b) at[b] = BYTE(value + 90 * b);
        }
    }
}

// The facing columns sit on one side only, so a mirrored copy can be told from the stored frame.
// The caller owns the image.
DibImage* MakeCodedFrame(BYTE code) {
    DibImage* frame = DibCreate(kSpriteWidth, kSpriteHeight, 0);
    SetGreyColorTable(frame);
    FillImage(frame, [code](int32_t x, int32_t y) -> BYTE {
        if (y >= kBandRows) return kKeyIndex;
        return x < 10 ? kFacingCode : code;
    });
    return frame;
}

// A sequence of coded frames: frame i shows code + i.
void MakeCodedSequence(AnimationSequence& sequence, BYTE code, const uint8_t* durationBytes, int frameCount,
                       int32_t speed) {
    // Pointers are overwritten without a release, so the sequence must hold no frames on entry.
    for (int i = 0; i < frameCount; ++i) {
        sequence.frames[i] = MakeCodedFrame(BYTE(code + i));
        sequence.durations[i] = durationBytes[i];
    }
    sequence.frameCount = uint32_t(frameCount);
    sequence.speed = speed;
}

// The block lies off centre, so the mirrored mark covers other columns than the stored one.
DibImage* MakeMark() {
    DibImage* mark = DibCreate(kSpriteWidth, kMarkHeight, 0);
    SetGreyColorTable(mark);
    FillImage(mark, [](int32_t x, int32_t y) -> BYTE {
        bool inBlock = x >= kMarkLeft && x < kMarkRight && y >= kMarkTop && y < kMarkBottom;
        return inBlock ? kMarkCode : kKeyIndex;
    });
    return mark;
}

}  // namespace

DibImage* MakeRuler(int32_t width, int32_t height) {
    DibImage* ruler = DibCreate(width, height, 0);
    SetGreyColorTable(ruler);
    FillImage(ruler, [](int32_t x, int32_t y) { return RulerAt(x, y); });
    return ruler;
}

void SetGreyColorTable(DibImage* image) {
    auto* block = static_cast<BYTE*>(GlobalLock(image->headerBlock));
    for (int i = 0; i < 256; ++i) {
        RGBQUAD entry{BYTE(i), BYTE(i), BYTE(i), 0};
        // The colour table follows the 40-byte BITMAPINFOHEADER, 4 bytes an entry, so entry 100 is
        // at offset 440. All 256 entries are written: only an 8-bit image has room for them.
        memcpy(block + 40 + 4 * i, &entry, sizeof(entry));
    }
    GlobalUnlock(image->headerBlock);
}

uint32_t SeedWhere(const std::function<bool()>& wanted) {
    // There is no upper limit: a condition that no seed meets never returns.
    for (uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        if (wanted()) {
            // The check has used up draws, so the generator is seeded again for the code under
            // test to get the same ones.
            SeedRandom(seed);
            return seed;
        }
    }
}

std::vector<int32_t> DrawsFrom(uint32_t seed, int count) {
    SeedRandom(seed);
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(NextRandom());
    SeedRandom(seed);
    return draws;
}

// Sequences are compared by address, so slots of two different scenes are never equal once each
// points into its own. A new field of CharacterSlot has to be added here to be compared.
bool SameSlot(const CharacterSlot& a, const CharacterSlot& b) {
    return a.sequence == b.sequence && a.x == b.x && a.y == b.y && a.eraseX == b.eraseX && a.eraseY == b.eraseY &&
           a.movingLeft == b.movingLeft && a.frameIndex == b.frameIndex &&
           a.speed == b.speed && a.countdown == b.countdown &&
           a.walkSinceTrip == b.walkSinceTrip && a.walkSinceSpell == b.walkSinceSpell && a.startDelay == b.startDelay;
}

::testing::AssertionResult ImageMatches(const DibImage* image,
                                        const std::function<BYTE(int32_t x, int32_t y)>& expected) {
    // Rows are scanned from the top and each from the left, ending at the first mismatch.
    PixelView view(image);
    for (int32_t y = 0; y < view.height; ++y) {
        for (int32_t x = 0; x < view.width; ++x) {
            const BYTE actual = *view.At(x, y);
            const BYTE wanted = expected(x, y);
            if (actual != wanted) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(actual)
                                                     << ", expected " << int(wanted);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

bool MarkBlockShownAt(const DibImage* image, int32_t left, int32_t top, bool mirrored) {
    PixelView view(image);
    // Mirroring sends column c to kSpriteWidth - 1 - c, so the half-open range 10 to 70 becomes
    // kSpriteWidth - 70 to kSpriteWidth - 10. The whole block must lie inside the image.
    const int32_t blockLeft = mirrored ? kSpriteWidth - kMarkRight : kMarkLeft;
    const int32_t blockRight = mirrored ? kSpriteWidth - kMarkLeft : kMarkRight;
    for (int32_t y = top + kMarkTop; y < top + kMarkBottom; ++y) {
        for (int32_t x = left + blockLeft; x < left + blockRight; ++x) {
            if (*view.At(x, y) != kMarkCode) return false;
        }
    }
    return true;
}

void CastFixture::MakeScene(int32_t width, int32_t height, int bitCount, CSaverWnd* saverWindow) {
    // Whatever an earlier call built goes first, so a test can make several scenes in turn.
    ReleaseScene();
    W = width;
    H = height;
    if (saverWindow) {
        // The fixture deletes the window through this pointer, so it must come with autoDelete 0;
        // otherwise PostNcDestroy would delete it as well.
        window.reset(saverWindow);
        // OnCreate does not run here, so the timer id is set by hand. OnTimer advances the scene
        // only for this id and while tickBusy is 0.
        window->timerId = 69;
        window->tickBusy = 0;
        scene = window.get();
    } else {
        record = std::make_unique<SaverScene>();
        scene = record.get();
    }
    scene->sceneWidth = width;
    scene->sceneHeight = height;
    scene->previewMode = 0;
    scene->scene8Bit = bitCount == 8;

    scene->cleanBackground = DibCreate(width, height, bitCount == 24);
    FillImage(scene->cleanBackground, BackgroundAt);
    scene->sceneImage = DibCreate(width, height, bitCount == 24);
    DibCopy(scene->sceneImage, scene->cleanBackground, 0, 0, kKeyOff);

    MakeCodedSequence(scene->walkSequence, kWalkCode, kWalkDurationBytes, kWalkFrameCount, kWalkingSpeed);
    MakeCodedSequence(scene->tripSequence, kTripCode, kTripDurationBytes, kTripFrameCount, kWalkingSpeed);
    MakeCodedSequence(scene->spellSequence, kSpellCode, kSpellDurationBytes, kSpellFrameCount, 0);
    scene->groundMark = MakeMark();
    // The frames and the mark must exist by now, as the mirrored copies are made from them.
    PreparePictures(*scene);

    for (CharacterSlot& slot : scene->slots) slot = ParkedSlot();
    scene->characterCount = 1;
}

CharacterSlot CastFixture::WalkingSlot(int32_t x, int32_t y, int32_t movingLeft) const {
    CharacterSlot slot{};
    slot.sequence = &scene->walkSequence;
    slot.x = x;
    slot.y = y;
    // The erase box is kept inside the scene: in a 640 wide scene with 170 wide sprites, x = -170
    // gives 0 and x = 640 gives 470.
    slot.eraseX = x < 0 ? 0 : (x > W - kSpriteWidth ? W - kSpriteWidth : x);
    slot.eraseY = y;
    slot.movingLeft = movingLeft;
    slot.frameIndex = 0;
    slot.countdown = 2;
    slot.speed = 8;
    return slot;
}

CharacterSlot CastFixture::ParkedSlot() const {
    CharacterSlot slot = WalkingSlot(0, 100000, 1);
    // WalkingSlot copied the far-off y here too; the erase box has to start inside the scene.
    slot.eraseY = 0;
    return slot;
}

void CastFixture::Tick() {
    if (window) {
        window->OnTimer(window->timerId);
        return;
    }
    ChangedBoxes changed;
    AdvanceScene(*scene, changed);
}

// The sample is the middle of the opaque band, clear of the ten facing columns on whichever side
// they are. That point must lie inside the scene, and a character drawn later over it would be
// read instead.
BYTE CastFixture::DrawnCodeAt(int32_t x, int32_t y) const {
    return *PixelView(scene->sceneImage).At(x + kSpriteWidth / 2, y + kBandRows / 2);
}

bool CastFixture::SceneShowsOnlyBackground() const {
    PixelView shown(scene->sceneImage);
    PixelView clean(scene->cleanBackground);
    for (int32_t y = 0; y < H; ++y) {
        // Only the W pixels of a row are compared, not its padding bytes.
        if (memcmp(shown.At(0, y), clean.At(0, y), size_t(W) * shown.bytesPerPixel) != 0) return false;
    }
    return true;
}

void CastFixture::ReleaseMirroredPictures() {
    for (DibImage*& frame : scene->walkSequence.mirroredFrames) DibDestroy(frame);
    for (DibImage*& frame : scene->tripSequence.mirroredFrames) DibDestroy(frame);
    for (DibImage*& frame : scene->spellSequence.mirroredFrames) DibDestroy(frame);
    DibDestroy(scene->groundMarkMirrored);
}

void CastFixture::PreparePicturesAgain() {
    ReleaseMirroredPictures();
    PreparePictures(*scene);
}

void CastFixture::ReleaseScene() {
    if (!scene) return;
    // The images go before the record or window that holds their pointers. CSaverWnd's destructor
    // repeats these releases, so they must accept a scene already emptied.
    ReleaseCast(*scene);
    DibDestroy(scene->cleanBackground);
    DibDestroy(scene->sceneImage);
    scene = nullptr;
    record.reset();
    if (window && window->GetSafeHwnd()) window->DestroyWindow();
    window.reset();
}

}  // namespace animtest
