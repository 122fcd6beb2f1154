// 200,000 ticks (about an hour and three quarters of saver time; 20,000 in
// the sanitizer build) with nine characters on a full-HD true-colour scene,
// driven by calling the tick directly. At the end memory, GDI objects and memory blocks are where they
// were after the first thousand ticks, the scene shows no trail, and a
// walking character still keeps the walking rhythm.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "anim/cast.h"
#include "anim/random.h"
#include "platform/linux/testing.h"
#include "saver/saver_wnd.h"

// Under AddressSanitizer freed blocks wait in a 256 MB quarantine before
// reuse, which the resident size would show as growth over the run; a small
// quarantine still catches a use after free within the last few ticks.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTotalTicks = LUMO_SOAK_TICKS;
constexpr int kSettleTicks = 1000;
// Allocator caches and the sanitizer's quarantine settle well within this.
constexpr long kRssSlackKb = 4096;

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

struct Usage {
    long residentKb = 0;
    size_t gdiObjects = 0;
    size_t globalBlocks = 0;
    size_t localBlocks = 0;
};

Usage MeasureUsage() {
    lumo::GdiState& gdi = lumo::Gdi();
    return {ResidentKb(), lumo::LiveGdiObjectCount(), gdi.globals.LiveCount(), gdi.localBlocks.size()};
}

// A desktop-like picture: bands of colour, never the same in two rows.
void PaintDesktop(DibImage* image) {
    const size_t stride = size_t(kWidth) * 3;
    for (int row = 0; row < kHeight; ++row) {
        BYTE* pixels = image->bits + size_t(row) * stride;
        for (int x = 0; x < kWidth; ++x) {
            pixels[3 * x] = BYTE(x / 7 + row);
            pixels[3 * x + 1] = BYTE(row / 3);
            pixels[3 * x + 2] = BYTE(x ^ row);
        }
    }
}

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.sceneWidth = kWidth;
        window.sceneHeight = kHeight;
        window.sceneImage = DibCreate(kWidth, kHeight, 1);
        window.cleanBackground = DibCreate(kWidth, kHeight, 1);
        ASSERT_NE(window.sceneImage, nullptr);
        ASSERT_NE(window.cleanBackground, nullptr);
        PaintDesktop(window.cleanBackground);
        DibCopy(window.sceneImage, window.cleanBackground, 0, 0, kKeyOff);
        window.scene8Bit = 0;
        window.previewMode = 0;
        window.timerId = 69;
        window.tickBusy = 0;
        SeedRandom(20261222);
        SetUpCast(window);
        window.characterCount = 9;
    }

    void TearDown() override {
        ReleaseCast(window);
        DibDestroy(window.cleanBackground);
        // The window's destructor releases the scene image.
    }

    void Tick() { window.OnTimer(window.timerId); }

    // Follows a character that starts a walking cycle now through its 24
    // ticks: two ticks a frame, 8 pixels at each of 11 advances. False when
    // none can be followed (no walker at a cycle start, or a re-sort after a
    // respawn made the one followed ambiguous); failures are reported.
    bool FollowOneWalkingCycle() {
        int index = -1;
        for (int i = 0; i < kSlotCount; ++i) {
            const CharacterSlot& slot = window.slots[i];
            if (slot.sequence == &window.walkSequence && slot.frameIndex == 0 && slot.countdown == 2 &&
                slot.startDelay == 0 && slot.x >= 100 && slot.x <= kWidth - 270) {
                index = i;
                break;
            }
        }
        if (index < 0) return false;
        const CharacterSlot start = window.slots[index];
        const int step = start.movingLeft ? -8 : 8;
        for (int tick = 1; tick <= 24; ++tick) {
            const int32_t previousX = window.slots[index].x;
            Tick();
            index = Relocate(start, previousX);
            if (index < 0) return false;
            const CharacterSlot& now = window.slots[index];
            const int advances = tick < 24 ? tick / 2 : 11;
            EXPECT_EQ(now.x, start.x + step * advances) << "tick " << tick;
            if (tick < 24) {
                EXPECT_EQ(now.frameIndex, uint32_t(tick / 2)) << "tick " << tick;
                EXPECT_EQ(now.sequence, &window.walkSequence) << "tick " << tick;
            } else {
                // The cycle is over: the next sequence starts at its first frame.
                EXPECT_EQ(now.frameIndex, 0u);
            }
        }
        return true;
    }

    // The slot that holds the character followed: same height and direction,
    // at most one advance from where it was. -1 unless exactly one matches.
    int Relocate(const CharacterSlot& start, int32_t previousX) const {
        int found = -1;
        for (int i = 0; i < kSlotCount; ++i) {
            const CharacterSlot& slot = window.slots[i];
            int32_t moved = slot.x - previousX;
            if (slot.y != start.y || slot.movingLeft != start.movingLeft || moved < -8 || moved > 8) continue;
            if (found >= 0) return -1;
            found = i;
        }
        return found;
    }

    // The scene equals the clean background everywhere but in the boxes the
    // last tick drew.
    ::testing::AssertionResult NoTrailOutsideTheDrawnBoxes() const {
        std::vector<bool> drawn(size_t(kWidth) * kHeight, false);
        for (int i = 0; i < kSlotCount; ++i) {
            const CharacterSlot& slot = window.slots[i];
            int top = slot.eraseY < 0 ? 0 : slot.eraseY;
            int bottom = slot.eraseY + kSpriteHeight > kHeight ? kHeight : slot.eraseY + kSpriteHeight;
            for (int y = top; y < bottom; ++y)
                for (int x = slot.eraseX; x < slot.eraseX + kSpriteWidth; ++x) drawn[size_t(y) * kWidth + x] = true;
        }
        const size_t stride = size_t(kWidth) * 3;
        for (int y = 0; y < kHeight; ++y) {
            // Stored rows are bottom-up.
            const BYTE* scene = window.sceneImage->bits + size_t(kHeight - 1 - y) * stride;
            const BYTE* clean = window.cleanBackground->bits + size_t(kHeight - 1 - y) * stride;
            for (int x = 0; x < kWidth; ++x) {
                if (drawn[size_t(y) * kWidth + x]) continue;
                if (memcmp(scene + 3 * x, clean + 3 * x, 3) != 0)
                    return ::testing::AssertionFailure() << "trail at (" << x << ", " << y << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    CSaverWnd window{0};
};

TEST_F(SoakTest, NineCharactersForALongRunLeakNothingAndKeepTheirRhythm) {
    ASSERT_NE(window.groundMark, nullptr);
    for (uint32_t i = 0; i < window.walkSequence.frameCount; ++i) ASSERT_NE(window.walkSequence.frames[i], nullptr);

    for (int tick = 0; tick < kSettleTicks; ++tick) Tick();
    const Usage settled = MeasureUsage();
    ASSERT_GT(settled.residentKb, 0);

    int ticks = kSettleTicks;
    int spellsSeen = 0;
    int tripsSeen = 0;
    for (; ticks < kTotalTicks; ++ticks) {
        Tick();
        // Sampled, so the run stays as cheap as the saver's own ticks.
        if (ticks % 64 == 0) {
            for (const CharacterSlot& slot : window.slots) {
                spellsSeen += slot.sequence == &window.spellSequence;
                tripsSeen += slot.sequence == &window.tripSequence;
            }
        }
    }
    // The run did more than walk: the gates and the draws still open.
    EXPECT_GT(spellsSeen, 0);
    EXPECT_GT(tripsSeen, 0);

    const Usage end = MeasureUsage();
    EXPECT_EQ(end.gdiObjects, settled.gdiObjects);
    EXPECT_EQ(end.globalBlocks, settled.globalBlocks);
    EXPECT_EQ(end.localBlocks, settled.localBlocks);
    EXPECT_LE(end.residentKb, settled.residentKb + kRssSlackKb)
        << "resident " << settled.residentKb << " kB after " << kSettleTicks << " ticks, " << end.residentKb
        << " kB after " << kTotalTicks;
    EXPECT_EQ(window.tickBusy, 0);

    EXPECT_TRUE(NoTrailOutsideTheDrawnBoxes());

    bool followed = false;
    for (int extra = 0; extra < 5000 && !followed; ++extra) {
        followed = FollowOneWalkingCycle();
        if (!followed) Tick();
    }
    EXPECT_TRUE(followed) << "no walking character could be followed through a cycle";
}

}  // namespace
