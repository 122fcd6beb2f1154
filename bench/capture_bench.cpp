// Capture and scene preparation of a full-HD and a 4K rectangle from a
// private 4K Xvfb at depth 24: the screen copy, the palette snapshot and the
// conversion into a packed DIB; then the scene and its clean background.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "capture/capture.h"
#include "capture/scene_background.h"
#include "saver/saver_wnd.h"
#include "support/xvfb_server.h"
// Xlib's macros come after the C++ headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/linux/testing.h"

namespace {

constexpr int kScreenWidth = 3840;
constexpr int kScreenHeight = 2160;

// A desktop-like picture on the root window, so that nothing is uniform.
void PaintRoot() {
    lumo::X11Connection& x11 = lumo::X11();
    XImage* image =
        XCreateImage(x11.display, x11.visual, unsigned(x11.depth), ZPixmap, 0, nullptr, kScreenWidth, kScreenHeight, 32, 0);
    image->data = static_cast<char*>(calloc(size_t(image->bytes_per_line) * kScreenHeight, 1));
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) XPutPixel(image, x, y, (unsigned long)((x * 7) ^ (y * 13)) & 0xFFFFFF);
    XPutImage(x11.display, x11.root, DefaultGC(x11.display, x11.screen), image, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    XSync(x11.display, False);
    XDestroyImage(image);
}

void BM_CaptureScreenToDib(benchmark::State& state) {
    RECT rect{0, 0, LONG(state.range(0)), LONG(state.range(1))};
    for (auto _ : state) {
        HGLOBAL block = CaptureScreenToDib(rect);
        if (!block) {
            state.SkipWithError("no capture");
            break;
        }
        GlobalFree(block);
    }
}
BENCHMARK(BM_CaptureScreenToDib)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// What the full-screen window does at creation: capture, scene, clean background.
void BM_PrepareSceneBackground(benchmark::State& state) {
    RECT rect{0, 0, LONG(state.range(0)), LONG(state.range(1))};
    for (auto _ : state) {
        CSaverWnd window(0);
        PrepareSceneBackground(window, rect, nullptr);
        if (!window.sceneImage || window.scene8Bit) {
            state.SkipWithError("no 24-bit scene");
            break;
        }
    }
}
BENCHMARK(BM_PrepareSceneBackground)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    lumo_test::XvfbServer server(kScreenWidth, kScreenHeight, 24);
    if (!server.Running() || !lumo::X11().display) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    PaintRoot();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
