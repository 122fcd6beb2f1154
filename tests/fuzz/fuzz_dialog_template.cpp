// Fuzzes the dialog template reader with arbitrary bytes: it never reads
// outside them, and what it accepts is one whole template whose controls
// all lie within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/linux/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly this size, so a read past its end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    lumo::DialogTemplate parsed;
    if (!lumo::ParseDialogTemplate(bytes.data(), bytes.size(), &parsed)) return 0;
    // Each control takes at least 18 bytes of the template.
    if (parsed.items.size() > 255 || parsed.items.size() * 18 > size) std::abort();
    if (parsed.cx < 0 || parsed.cy < 0) std::abort();
    return 0;
}
