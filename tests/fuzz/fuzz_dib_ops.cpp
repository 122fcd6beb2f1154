// Fuzzes the image operations with arbitrary images, positions, rectangles
// and fill corners. Pixel memory is allocated to the exact size, so the
// sanitizers report any read or write outside an image.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dib/dib.h"

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
    int32_t Int() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
        // Mostly small values near the edges, sometimes anything at all.
        return (value & 0x80000000u) ? int32_t(value) : int32_t(value % 700) - 200;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};

DibImage* MakeImage(Input& input) {
    int32_t width = 1 + input.Byte() % 200;
    int32_t height = 1 + input.Byte() % 200;
    int32_t trueColor = input.Byte() & 1;
    DibImage* image = DibCreate(width, height, trueColor);
    if (!image) return nullptr;
    size_t stride = trueColor ? (size_t(width) * 3 + 3) / 4 * 4 : (size_t(width) + 3) / 4 * 4;
    memset(image->bits, input.Byte(), stride * size_t(height));
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    DibImage* destination = MakeImage(input);
    DibImage* source = MakeImage(input);
    for (int step = 0; step < 4; ++step) {
        switch (input.Byte() % 4) {
            case 0: {
                SourceRect rect{input.Int(), input.Int(), input.Int(), input.Int()};
                DibBlit(destination, source, input.Int(), input.Int(), &rect, WORD(input.Byte() << 8 | input.Byte()));
                break;
            }
            case 1:
                DibCopy(destination, source, input.Int(), input.Int(), WORD(input.Byte()));
                break;
            case 2:
                DibFillRect(destination, input.Int(), input.Int(), input.Int(), input.Int(), input.Byte());
                break;
            default:
                DibMirror(input.Byte() & 1 ? source : destination);
                break;
        }
    }
    DibDestroy(destination);
    DibDestroy(source);
    return 0;
}
