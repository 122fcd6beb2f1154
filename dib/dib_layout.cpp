// Header locking and the checked pixel layout of an image.
#include "dib/dib_layout.h"

namespace dib {

size_t RowStride(int64_t width, int bitCount) {
    if (width <= 0 || (bitCount != 8 && bitCount != 24)) return 0;
    uint64_t rowBytes = uint64_t(width) * uint64_t(bitCount / 8);
    if (rowBytes > uint64_t(INT32_MAX)) return 0;
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4: five 24-bit pixels take
    // 15 bytes and are stored in 16, while 16 stays 16.
    return size_t((rowBytes + 3) & ~uint64_t{3});
}

LockedHeader::LockedHeader(const DibImage* image) {
    if (!image || !image->headerBlock) return;
    void* memory = GlobalLock(image->headerBlock);
    if (!memory) return;
    // Set only once the lock has succeeded, so the destructor unlocks exactly what was locked
    // here, including a block found too small below, for which header_ stays null.
    block_ = image->headerBlock;
    blockBytes_ = GlobalSize(block_);
    if (blockBytes_ >= kHeaderBytes) header_ = static_cast<BITMAPINFOHEADER*>(memory);
}

LockedHeader::~LockedHeader() {
    if (block_) GlobalUnlock(block_);
}

RGBQUAD* LockedHeader::ColorTable() const {
    // The table needs 40 + 1024 = 1064 bytes in the block, so a header that claims 8 bits over a
    // shorter block yields null.
    if (!header_ || header_->biBitCount != 8 || blockBytes_ < kHeaderBytes + kColorTableBytes) return nullptr;
    return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(header_) + kHeaderBytes);
}

bool ReadPixelLayout(const DibImage* image, const LockedHeader& locked, PixelLayout* layout) {
    const BITMAPINFOHEADER* header = locked.Header();
    if (!image || !header || !image->bitmap || !image->bits) return false;
    size_t stride = RowStride(header->biWidth, header->biBitCount);
    if (stride == 0 || header->biHeight <= 0) return false;

    // The header block can be written by anyone holding the image; the
    // bitmap's own description is what says how much memory there is.
    BITMAP owner{};
    if (GetObject(image->bitmap, sizeof(owner), &owner) != int(sizeof(owner))) return false;
    if (owner.bmBits != image->bits || owner.bmWidth != header->biWidth || owner.bmHeight != header->biHeight ||
        owner.bmBitsPixel != header->biBitCount)
        return false;

    // Written only after every check has passed, so a false return leaves the caller's layout as
    // it was.
    layout->bits = image->bits;
    layout->width = header->biWidth;
    layout->height = header->biHeight;
    layout->bitCount = header->biBitCount;
    layout->stride = stride;
    return true;
}

}  // namespace dib
