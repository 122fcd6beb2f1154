// The .res reader over arbitrary bytes: every entry it reports must lie
// inside the image (each of its bytes is read here, so AddressSanitizer sees
// a reach past the end), and looking entries up must not fail either.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/linux/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> image(new uint8_t[size ? size : 1]);
    if (size) memcpy(image.get(), data, size);
    unsigned checksum = 0;
    for (const lumo::ResourceEntry& entry : lumo::ParseResourceImage(image.get(), size)) {
        if (entry.data < image.get() || entry.data + entry.size > image.get() + size) __builtin_trap();
        for (DWORD i = 0; i < entry.size; ++i) checksum += entry.data[i];
        checksum += lumo::ResourceIdMatches(entry.name, MAKEINTRESOURCE(106));
        checksum += lumo::ResourceIdMatches(entry.name, "#145");
        checksum += lumo::ResourceIdMatches(entry.type, "LUMONAME");
    }
    volatile unsigned sink = checksum;
    (void)sink;
    return 0;
}
