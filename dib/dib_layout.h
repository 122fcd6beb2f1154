// The header block of one image locked for the length of one operation, and
// the pixel layout read from it and checked against the bitmap that owns the
// pixel memory. Every pixel operation of the image library goes through
// these two, and so does any other code that writes an image's rows itself,
// so none of them can address memory the image does not have.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dib/dib.h"

namespace dib {

constexpr size_t kHeaderBytes = 40;
constexpr size_t kColorTableEntries = 256;
constexpr size_t kColorTableBytes = kColorTableEntries * sizeof(RGBQUAD);

// Bytes per stored row: the row's pixel bytes rounded up to 4. Zero when the
// width is not positive, the depth is not 8 or 24, or the row cannot be
// represented.
size_t RowStride(int64_t width, int bitCount);

// Locks an image's header block on construction and unlocks it on
// destruction. Header() is null when there is no image, no block, or a
// block too small for a header.
class LockedHeader {
public:
    explicit LockedHeader(const DibImage* image);
    ~LockedHeader();
    LockedHeader(const LockedHeader&) = delete;
    LockedHeader& operator=(const LockedHeader&) = delete;

    BITMAPINFOHEADER* Header() const { return header_; }
    // The 256-entry table at offset 40 of an 8-bit image's block, or null
    // when the image is not 8-bit or its block has no room for the table.
    RGBQUAD* ColorTable() const;

private:
    HGLOBAL block_ = nullptr;
    BITMAPINFOHEADER* header_ = nullptr;
    size_t blockBytes_ = 0;
};

// Where an image's pixels are and how they are laid out.
struct PixelLayout {
    BYTE* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int bitCount = 0;
    size_t stride = 0;

    int BytesPerPixel() const { return bitCount / 8; }
    // Rows are stored bottom-up: picture row y is stored row height - 1 - y.
    BYTE* PictureRow(int32_t y) const { return bits + size_t(height - 1 - y) * stride; }
};

// Reads the layout of an 8-bit or 24-bit image from its locked header and
// returns false unless the image's bitmap agrees with it (same pixel memory,
// width, height and depth).
bool ReadPixelLayout(const DibImage* image, const LockedHeader& locked, PixelLayout* layout);

}  // namespace dib
