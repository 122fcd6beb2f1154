// Images from the program's bitmap resources. A bitmap resource is a packed
// DIB: a 40-byte header, a 256-entry colour table and the pixel rows,
// bottom-up and padded to 4 bytes. The new image keeps the header values of
// a blank image and takes only the colour table and the pixels.
#include <cstring>

#include "dib/dib.h"
#include "dib/dib_layout.h"

namespace {

// The resource's header when it describes an uncompressed, bottom-up 8-bit
// picture whose table and pixels lie inside its data; null otherwise.
const BITMAPINFOHEADER* EightBitHeader(const BYTE* data, DWORD size) {
    if (!data || size < dib::kHeaderBytes) return nullptr;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    if (header->biSize != dib::kHeaderBytes || header->biBitCount != 8 || header->biCompression != BI_RGB) return nullptr;
    if (header->biWidth <= 0 || header->biHeight <= 0) return nullptr;
    size_t stride = dib::RowStride(header->biWidth, 8);
    if (stride == 0) return nullptr;
    uint64_t needed = uint64_t(dib::kHeaderBytes) + DibColorTableBytes(header) + uint64_t(stride) * uint64_t(header->biHeight);
    return needed <= size ? header : nullptr;
}

}  // namespace

DibImage* DibLoadResource(WORD id) {
    HINSTANCE instance = AfxGetInstanceHandle();
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCE(id), RT_BITMAP);
    if (!resource) return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    const BITMAPINFOHEADER* source = EightBitHeader(data, SizeofResource(instance, resource));
    if (!source) return nullptr;

    DibImage* image = DibCreate(source->biWidth, source->biHeight, 0);
    if (!image) return nullptr;

    auto* header = static_cast<BYTE*>(GlobalLock(image->headerBlock));
    if (!header) {
        DibDestroy(image);
        return nullptr;
    }
    memcpy(header + dib::kHeaderBytes, data + dib::kHeaderBytes, dib::kColorTableBytes);
    if (image->palette && image->ownsPalette) delete image->palette;
    image->palette = DibPaletteFromHeader(reinterpret_cast<const BITMAPINFOHEADER*>(header));
    image->ownsPalette = 1;

    size_t pixelBytes = dib::RowStride(source->biWidth, 8) * size_t(source->biHeight);
    memcpy(image->bits, data + dib::kHeaderBytes + DibColorTableBytes(source), pixelBytes);
    GlobalUnlock(image->headerBlock);
    return image;
}
