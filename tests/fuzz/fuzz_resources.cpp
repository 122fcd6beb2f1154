// Fuzzes the resource reader with a damaged resource image: the .res
// parser, the Win32 resource functions over it, and the loading of bitmap
// resources into images. Every entry must lie inside the image, and a bitmap
// that loads must be a well-formed 8-bit image of the size its data holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dib/dib.h"
#include "platform/linux/testing.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckEntriesInside(const std::vector<lumo::ResourceEntry>& entries, const BYTE* image, size_t size) {
    for (const lumo::ResourceEntry& entry : entries) {
        Require(entry.data >= image && entry.data <= image + size);
        Require(entry.size <= size_t(image + size - entry.data));
    }
}

void LoadEveryBitmap(const std::vector<lumo::ResourceEntry>& entries) {
    for (const lumo::ResourceEntry& entry : entries) {
        if (!entry.type.isOrdinal || !entry.name.isOrdinal) continue;
        if (MAKEINTRESOURCE(entry.type.ordinal) != RT_BITMAP) continue;
        DibImage* image = DibLoadResource(entry.name.ordinal);
        if (!image) continue;
        RECT box{};
        DibGetSize(image, &box);
        Require(box.right > 0 && box.bottom > 0 && image->bits);
        // Touch every pixel so the sanitizers see the whole image.
        size_t stride = (size_t(box.right) + 3) / 4 * 4;
        unsigned sum = 0;
        for (size_t i = 0; i < stride * size_t(box.bottom); ++i) sum += image->bits[i];
        (void)sum;
        DibDestroy(image);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy, so reading past the end is caught.
    std::vector<BYTE> image(data, data + size);
    const BYTE* bytes = image.empty() ? nullptr : image.data();
    std::vector<lumo::ResourceEntry> entries = lumo::ParseResourceImage(bytes, image.size());
    CheckEntriesInside(entries, bytes, image.size());

    lumo::RegisterResourceImage(bytes, image.size());
    for (WORD id : {WORD(101), WORD(102), WORD(106), WORD(144), WORD(145)}) {
        for (LPCSTR type : {RT_BITMAP, RT_GROUP_ICON, RT_GROUP_CURSOR, RT_DIALOG}) {
            HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCE(id), type);
            if (!found) continue;
            const BYTE* locked = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
            DWORD length = SizeofResource(nullptr, found);
            Require(locked >= bytes && locked + length <= bytes + image.size());
        }
    }
    LoadEveryBitmap(entries);
    lumo::RegisterResourceImage(nullptr, 0);
    return 0;
}
