// The program's own resources on Linux. The resource script is compiled into
// a standard .res image that is linked into the program as one byte array;
// it registers itself before main() runs, and the Win32 resource functions
// (linux_resources.cpp) find entries in it. Other parts of the layer
// (cursors, dialog templates) read resource data through FindResourceBytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "../../subset/win32_subset.h"

namespace lumo {

// A resource type or name: a 16-bit ordinal or a UTF-16 string.
struct ResourceId {
    bool isOrdinal = true;
    WORD ordinal = 0;
    std::u16string text;
};

// One entry of a .res image. `data` points into the image itself.
struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// The entries of a .res image in file order, without the image's leading
// empty entry. Reading stops at the first entry whose header or data does not
// lie entirely inside the image; the entries before it are kept.
std::vector<ResourceEntry> ParseResourceImage(const BYTE* image, size_t size);

// Makes `image` the program's resources. The bytes must stay in place for
// the life of the program.
void RegisterResourceImage(const BYTE* image, size_t size);

// True when `id` (MAKEINTRESOURCE or a string, compared without regard to
// ASCII case) names `entryId`.
bool ResourceIdMatches(const ResourceId& entryId, LPCSTR id);

// Language of the program's resources; an entry in it wins over the same
// type and name in another language.
constexpr WORD kPreferredLanguage = 1041;

struct ResourceBytes {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// The data of the program's resource `name` of `type`; null data when the
// program has no such resource.
ResourceBytes FindResourceBytes(LPCSTR type, LPCSTR name);

}  // namespace lumo
