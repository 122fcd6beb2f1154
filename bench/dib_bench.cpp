// The image transfers one animation tick makes: erasing a character's box
// from the clean background, taking scratch copies of a frame and the ground
// mark, mirroring, and the keyed draw, on a 1920x1080 24-bit scene and a
// 640x480 8-bit scene. Each case reports its time per call and per pixel.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "dib/dib.h"

namespace {

constexpr int32_t kBoxWidth = 170;
constexpr int32_t kBoxHeight = 219;
constexpr int32_t kMarkHeight = 59;
constexpr int64_t kBoxPixels = int64_t(kBoxWidth) * kBoxHeight;

struct ImageDeleter {
    void operator()(DibImage* image) const { DibDestroy(image); }
};
using Image = std::unique_ptr<DibImage, ImageDeleter>;

size_t Stride(int32_t width, int bitCount) { return (size_t(width) * size_t(bitCount / 8) + 3) / 4 * 4; }

// A busy picture, so no transfer can profit from uniform memory.
Image MakeScene(int32_t width, int32_t height, int bitCount) {
    Image image(DibCreate(width, height, bitCount == 24));
    size_t bytes = Stride(width, bitCount) * size_t(height);
    for (size_t i = 0; i < bytes; ++i) image->bits[i] = BYTE(i * 31 + i / 977);
    return image;
}

// A figure in an ellipse that covers about a quarter of the picture; the
// rest is the key index, as in the saver's own frames.
Image MakeSprite(int32_t width, int32_t height, double radiusX, double radiusY) {
    Image image(DibCreate(width, height, 0));
    size_t stride = Stride(width, 8);
    double centreX = width / 2.0, centreY = height / 2.0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            double dx = (x - centreX) / radiusX, dy = (y - centreY) / radiusY;
            BYTE index = (dx * dx + dy * dy <= 1.0) ? BYTE(16 + (x * 7 + y * 3) % 51) : kKeyIndex;
            image->bits[size_t(height - 1 - y) * stride + size_t(x)] = index;
        }
    }
    return image;
}

Image MakeFrame() { return MakeSprite(kBoxWidth, kBoxHeight, 40, 74); }
Image MakeMark() { return MakeSprite(kBoxWidth, kMarkHeight, 45.5, 29.5); }

void ReportPerPixel(benchmark::State& state, int64_t pixelsPerCall) {
    state.counters["per_pixel"] =
        benchmark::Counter(double(pixelsPerCall), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Restoring a character's box from the clean background: opaque, same depth.
void BM_EraseBox(benchmark::State& state, int32_t width, int32_t height, int bitCount) {
    Image scene = MakeScene(width, height, bitCount);
    Image clean = MakeScene(width, height, bitCount);
    const int32_t x = width / 3, y = height / 4;
    for (auto _ : state) {
        SourceRect box{x, y, x + kBoxWidth, y + kBoxHeight};
        DibBlit(scene.get(), clean.get(), x, y, &box, kKeyOff);
        benchmark::ClobberMemory();
    }
    ReportPerPixel(state, kBoxPixels);
}

// Drawing a frame with its key pixels left out.
void BM_KeyedDraw(benchmark::State& state, int32_t width, int32_t height, int bitCount) {
    Image scene = MakeScene(width, height, bitCount);
    Image frame = MakeFrame();
    const int32_t x = width / 3, y = height / 4;
    for (auto _ : state) {
        SourceRect rect{0, 0, kBoxWidth, kBoxHeight};
        DibBlit(scene.get(), frame.get(), x, y, &rect, kKeyOn);
        benchmark::ClobberMemory();
    }
    ReportPerPixel(state, kBoxPixels);
}

void BM_MirrorFrame(benchmark::State& state) {
    Image frame = MakeFrame();
    for (auto _ : state) {
        DibMirror(frame.get());
        benchmark::ClobberMemory();
    }
    ReportPerPixel(state, kBoxPixels);
}

// The scratch copy of a frame: pixels, colour table and a new palette.
void BM_CopyFrameToScratch(benchmark::State& state) {
    Image frame = MakeFrame();
    Image scratch(DibCreate(kBoxWidth, kBoxHeight, 0));
    for (auto _ : state) {
        DibCopy(scratch.get(), frame.get(), 0, 0, kKeyOff);
        benchmark::ClobberMemory();
    }
    ReportPerPixel(state, kBoxPixels);
}

// Every transfer of one tick with nine characters on the full-screen scene:
// nine erases, nine scratch copies of the frame and of the mark, nine
// mirrors and nine keyed draws.
void BM_TickNineCharacters(benchmark::State& state) {
    Image scene = MakeScene(1920, 1080, 24);
    Image clean = MakeScene(1920, 1080, 24);
    Image frame = MakeFrame();
    Image mark = MakeMark();
    Image frameScratch(DibCreate(kBoxWidth, kBoxHeight, 0));
    Image markScratch(DibCreate(kBoxWidth, kMarkHeight, 0));
    constexpr int kCharacters = 9;
    for (auto _ : state) {
        for (int i = 0; i < kCharacters; ++i) {
            int32_t x = 60 + 200 * i, y = 40 + 90 * i;
            SourceRect box{x, y, x + kBoxWidth, y + kBoxHeight};
            DibBlit(scene.get(), clean.get(), x, y, &box, kKeyOff);
        }
        for (int i = 0; i < kCharacters; ++i) {
            int32_t x = 64 + 200 * i, y = 40 + 90 * i;
            DibCopy(markScratch.get(), mark.get(), 0, 0, kKeyOff);
            DibCopy(frameScratch.get(), frame.get(), 0, 0, kKeyOff);
            DibMirror(frameScratch.get());
            SourceRect rect{0, 0, kBoxWidth, kBoxHeight};
            DibBlit(scene.get(), frameScratch.get(), x, y, &rect, kKeyOn);
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_character"] =
        benchmark::Counter(kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(BM_EraseBox, 24From24_1920x1080, 1920, 1080, 24);
BENCHMARK_CAPTURE(BM_EraseBox, 8From8_640x480, 640, 480, 8);
BENCHMARK_CAPTURE(BM_KeyedDraw, 24From8_1920x1080, 1920, 1080, 24);
BENCHMARK_CAPTURE(BM_KeyedDraw, 8From8_640x480, 640, 480, 8);
BENCHMARK(BM_MirrorFrame);
BENCHMARK(BM_CopyFrameToScratch);
BENCHMARK(BM_TickNineCharacters)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
