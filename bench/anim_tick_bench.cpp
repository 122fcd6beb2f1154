// One whole animation tick with nine characters: the slot pass, the erase
// and redraw of what changed, and the paint the tick's UpdateWindow runs.
// Measured on images alone (no window: the paint is then skipped) for the
// preview's 640x480 8-bit scene and 1920x1080 and 3840x2160 24-bit scenes,
// with and without skipping what did not change; with a real full-screen
// window on a private 3840x2160 Xvfb for the two large sizes; and, alone,
// the ticks that change nothing (every other tick, as walking frames show
// for two ticks).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "anim/animation_tick.h"
#include "anim/cast.h"
#include "capture/scene_background.h"
#include "saver/saver_wnd.h"
#include "support/xvfb_server.h"
// Xlib's macros come after the C++ headers.
#include "platform/linux/testing.h"

namespace {

constexpr int kWarmUpTicks = 400;  // long enough for all nine to be in the scene

// A busy picture, so that no transfer profits from uniform memory.
DibImage* MakeBusyScene(int32_t width, int32_t height, bool trueColor) {
    DibImage* image = DibCreate(width, height, trueColor ? 1 : 0);
    if (!image) return nullptr;
    const size_t stride = (size_t(width) * (trueColor ? 3 : 1) + 3) / 4 * 4;
    const size_t bytes = stride * size_t(height);
    for (size_t i = 0; i < bytes; ++i) image->bits[i] = BYTE(i * 31 + i / 977);
    return image;
}

// A saver window without a window: the scene and cast a real one would
// build, with the sprite colours adopted as creation does.
std::unique_ptr<CSaverWnd> MakeWindowlessSaver(int32_t width, int32_t height, bool trueColor, bool preview) {
    auto saver = std::make_unique<CSaverWnd>(0);
    saver->sceneWidth = width;
    saver->sceneHeight = height;
    saver->previewMode = preview ? 1 : 0;
    saver->scene8Bit = trueColor ? 0 : 1;
    saver->sceneImage = MakeBusyScene(width, height, trueColor);
    saver->cleanBackground = DibCreate(width, height, trueColor ? 1 : 0);
    DibCopy(saver->cleanBackground, saver->sceneImage, 0, 0, kKeyOff);
    SetUpCast(*saver);
    AdoptSpriteColors(*saver, saver->walkSequence.frames[0]);
    saver->characterCount = kSlotCount;
    saver->timerId = 69;
    return saver;
}

// Ticks back to back, or paced like the timer (32 ms apart, the pause not
// timed), so that each tick starts as in the running saver, with whatever
// the caches lost in between.
void RunTicks(benchmark::State& state, CSaverWnd& saver, bool paced = false) {
    if (!saver.sceneImage || !saver.walkSequence.frames[0] || !saver.groundMark) {
        state.SkipWithError("the scene or the sprite frames could not be made");
        return;
    }
    for (int i = 0; i < kWarmUpTicks; ++i) saver.OnTimer(saver.timerId);
    for (auto _ : state) {
        if (paced) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(32));
            state.ResumeTiming();
        }
        saver.OnTimer(saver.timerId);
        benchmark::ClobberMemory();
    }
}

void BM_TickWithoutWindow(benchmark::State& state) {
    const int32_t width = int32_t(state.range(0));
    const int32_t height = int32_t(state.range(1));
    const bool trueColor = state.range(2) == 24;
    auto saver = MakeWindowlessSaver(width, height, trueColor, !trueColor);
    SetUnchangedPicturesSkipped(state.range(3) != 0);
    RunTicks(state, *saver);
    SetUnchangedPicturesSkipped(true);
}
BENCHMARK(BM_TickWithoutWindow)
    ->ArgNames({"w", "h", "bits", "skip"})
    ->Args({640, 480, 8, 1})
    ->Args({640, 480, 8, 0})
    ->Args({1920, 1080, 24, 1})
    ->Args({1920, 1080, 24, 0})
    ->Args({3840, 2160, 24, 1})
    ->Unit(benchmark::kMicrosecond);

// Only the ticks whose pictures are all those of the tick before, each
// timed on its own; the ticks between run untimed.
void BM_TickThatChangesNothing(benchmark::State& state) {
    const int32_t width = int32_t(state.range(0));
    const int32_t height = int32_t(state.range(1));
    const bool trueColor = state.range(2) == 24;
    auto saver = MakeWindowlessSaver(width, height, trueColor, !trueColor);
    if (!saver->sceneImage || !saver->walkSequence.frames[0]) {
        state.SkipWithError("the scene or the sprite frames could not be made");
        return;
    }
    for (int i = 0; i < kWarmUpTicks; ++i) saver->OnTimer(saver->timerId);
    for (auto _ : state) {
        for (;;) {
            ChangedBoxes changed;
            const auto start = std::chrono::steady_clock::now();
            AdvanceScene(*saver, changed);
            const auto end = std::chrono::steady_clock::now();
            if (changed.count == 0) {
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
                break;
            }
        }
    }
}
// A fixed count: each timed tick is so short that Google Benchmark would
// otherwise run hundreds of thousands of the untimed ones between.
constexpr int kQuietTicksTimed = 2000;
BENCHMARK(BM_TickThatChangesNothing)
    ->ArgNames({"w", "h", "bits"})
    ->Args({640, 480, 8})
    ->Args({1920, 1080, 24})
    ->UseManualTime()
    ->Iterations(kQuietTicksTimed)
    ->Unit(benchmark::kMicrosecond);

// A full-screen-style saver window with nine characters over `rect`; the
// caller destroys and deletes it. Null, with the benchmark skipped, when
// the window cannot be made.
CSaverWnd* CreateBenchSaver(benchmark::State& state, const RECT& rect, int characterScale = 1) {
    auto* saver = new CSaverWnd(0);
    saver->sceneWidth = rect.right;
    saver->sceneHeight = rect.bottom;
    saver->monitorScale = characterScale;
    saver->characterCount = kSlotCount;
    if (!saver->CreateSaverWindow(WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                  WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, nullptr)) {
        state.SkipWithError("no saver window");
        delete saver;
        return nullptr;
    }
    return saver;
}

// The same on a real window: OnTimer with its UpdateWindow, which finds
// nothing to paint; a tick that put an image on the screen is not counted.
void BM_TickThatChangesNothingWithWindow(benchmark::State& state) {
    const RECT rect{0, 0, 1920, 1080};
    CSaverWnd* saver = CreateBenchSaver(state, rect);
    if (!saver) return;
    for (int i = 0; i < kWarmUpTicks; ++i) saver->OnTimer(saver->timerId);
    const lumo::PaintStatistics& painted = lumo::Windows().paintStatistics;
    for (auto _ : state) {
        for (;;) {
            const uint64_t putsBefore = painted.imagePuts;
            const auto start = std::chrono::steady_clock::now();
            saver->OnTimer(saver->timerId);
            const auto end = std::chrono::steady_clock::now();
            if (painted.imagePuts == putsBefore) {
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
                break;
            }
        }
    }
    saver->DestroyWindow();
    delete saver;
}
BENCHMARK(BM_TickThatChangesNothingWithWindow)
    ->UseManualTime()
    ->Iterations(kQuietTicksTimed)
    ->Unit(benchmark::kMicrosecond);

// The real thing on the private X server: a full-screen-style window over
// the top-left part of the screen, its scene captured from there, and each
// tick's paint sent to the server; back to back, and paced like the timer;
// the characters at scale 1, or enlarged as on a dense 4K monitor.
void BM_TickWithWindow(benchmark::State& state) {
    const bool paced = state.range(2) != 0;
    const RECT rect{0, 0, LONG(state.range(0)), LONG(state.range(1))};
    CSaverWnd* saver = CreateBenchSaver(state, rect, int(state.range(3)));
    if (!saver) return;
    RunTicks(state, *saver, paced);
    saver->DestroyWindow();
    delete saver;
}
BENCHMARK(BM_TickWithWindow)
    ->ArgNames({"w", "h", "paced", "scale"})
    ->Args({1920, 1080, 0, 1})
    ->Args({3840, 2160, 0, 1})
    ->Args({3840, 2160, 0, 2})
    ->Args({1920, 1080, 1, 1})
    ->Args({3840, 2160, 1, 2})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Frames come from the program's resources; the window needs a display.
    lumo_test::XvfbServer server(3840, 2160, 24);
    if (!server.Running()) std::fprintf(stderr, "Xvfb did not start; the window cases will be skipped\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
