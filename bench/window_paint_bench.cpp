// Painting through the window layer on a private 1920x1080 Xvfb at depth 24:
// nine 170x219 character boxes of a full-screen 24-bit scene, one to one
// (with and without MIT-SHM), and the preview's 640x480 8-bit scene scaled
// into 152x112 and into 1920x1080. Each iteration waits for the server.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/win32.h"
#include "tests/support/xvfb_server.h"
// Xlib's macros come after the C++ headers.
#include "platform/linux/testing.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

struct Scene {
    Scene(int width, int height, int bitCount) : width(width), height(height) {
        // Rows are padded to whole 32-bit words, as DIBs require: 1920 pixels at 24 bits are 46080
        // bits, giving 5760 bytes; 640 at 8 bits give 640.
        stride = size_t((width * bitCount + 31) / 32 * 4);
        header.resize(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* info = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
        *info = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, WORD(bitCount), BI_RGB, 0, 0, 0, 0, 0};
        auto* colors = reinterpret_cast<RGBQUAD*>(header.data() + sizeof(BITMAPINFOHEADER));
        for (int i = 0; i < 256; ++i) colors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
        bits.resize(stride * size_t(height));
        // The multiplied index alone repeats every 256 bytes; the shifted term changes it every
        // 512 bytes, so the picture is not one short repeating pattern.
        for (size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t((i * 31) ^ (i >> 9));
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
    int width, height;
    size_t stride;
    std::vector<uint8_t> header, bits;
};

// Borrowed pointers to locals of main, which sets them before any benchmark makes a window;
// PaintProc dereferences them unchecked.
Scene* fullScene = nullptr;
Scene* previewScene = nullptr;

// As the saver paints: the full-screen window copies the invalid part one
// to one; the preview stretches its whole scene into its client area.
LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SetStretchBltMode(dc, COLORONCOLOR);
    // The user data is zero for the full-screen case and nonzero for the preview. A new window
    // starts at zero, so a paint during creation takes this branch.
    if (GetWindowLongPtr(window, GWLP_USERDATA) == 0) {
        const Scene& scene = *fullScene;
        int w = ps.rcPaint.right - ps.rcPaint.left, h = ps.rcPaint.bottom - ps.rcPaint.top;
        // A positive height means the bottom row comes first, so the source y counts from the
        // bottom: a box with top 60 and height 219 in a 1080-row scene starts at 1080 - 60 - 219 =
        // 801.
        StretchDIBits(dc, ps.rcPaint.left, ps.rcPaint.top, w, h, ps.rcPaint.left, scene.height - ps.rcPaint.top - h, w,
                      h, scene.bits.data(), scene.Info(), DIB_RGB_COLORS, SRCCOPY);
    } else {
        RECT client;
        GetClientRect(window, &client);
        const Scene& scene = *previewScene;
        StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, scene.width, scene.height, scene.bits.data(),
                      scene.Info(), DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(window, &ps);
    return 0;
}

HWND MakeWindow(int width, int height, LONG_PTR preview) {
    HWND window = CreateWindowEx(WS_EX_TOPMOST, "LumoBench", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                 nullptr, nullptr, nullptr);
    // Set before the queue is drained, so that a first paint waiting there already picks the right
    // scene and stays out of the timed loop.
    SetWindowLongPtr(window, GWLP_USERDATA, preview);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    return window;
}

void BM_NineCharacterBoxes(benchmark::State& state) {
    lumo::SetSharedMemoryAllowed(state.range(0) != 0);
    HWND window = MakeWindow(kScreenWidth, kScreenHeight, 0);
    uint64_t before = lumo::Windows().paintStatistics.convertedPixels;
    for (auto _ : state) {
        for (int i = 0; i < 9; ++i) {
            // Three columns 600 apart and three rows 330 apart, so the boxes never overlap: i = 4
            // gives 640, 390 to 810, 609, and the last ends at 1410, 939, inside the window.
            RECT box{40 + (i % 3) * 600, 60 + (i / 3) * 330, 40 + (i % 3) * 600 + 170, 60 + (i / 3) * 330 + 219};
            InvalidateRect(window, &box, FALSE);
        }
        // The nine invalid boxes accumulate until here and are painted in one pass.
        UpdateWindow(window);
        XSync(lumo::X11().display, False);
    }
    // Average per iteration, to compare with the area of the boxes, 9 x 170 x 219 = 335070 pixels.
    state.counters["pixels"] = benchmark::Counter(
        double(lumo::Windows().paintStatistics.convertedPixels - before) / double(state.iterations()));
    state.SetLabel(lumo::SharedMemoryInUse() ? "MIT-SHM" : "XPutImage");
    DestroyWindow(window);
}
BENCHMARK(BM_NineCharacterBoxes)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PreviewScaled(benchmark::State& state) {
    // The setting outlasts a benchmark, and the last BM_NineCharacterBoxes case turns shared
    // memory off.
    lumo::SetSharedMemoryAllowed(true);
    HWND window = MakeWindow(int(state.range(0)), int(state.range(1)), 1);
    for (auto _ : state) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        XSync(lumo::X11().display, False);
    }
    DestroyWindow(window);
}
BENCHMARK(BM_PreviewScaled)->Args({152, 112})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    lumo_test::XvfbServer server(kScreenWidth, kScreenHeight, 24);
    // The display is asked for only once the server runs.
    if (!server.Running() || !lumo::X11().display) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    WNDCLASS description{};
    description.lpfnWndProc = PaintProc;
    description.lpszClassName = "LumoBench";
    RegisterClass(&description);
    // Both scenes must outlive every window that paints from them, so they stay in main until the
    // benchmarks are done.
    Scene full(kScreenWidth, kScreenHeight, 24), preview(640, 480, 8);
    fullScene = &full;
    previewScene = &preview;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
