// Reader of the standard .res format: a sequence of entries, each a header
// (data size, header size, type, name, then version, flags and language)
// followed by its data, every header and every data block starting on a
// 4-byte boundary. Every field is checked against the image's bounds, so a
// damaged image yields fewer entries, never a read outside it.
#include <cstring>

#include "linux_resources.h"

namespace lumo {
namespace {

constexpr size_t kSizeFieldsBytes = 8;    // DataSize, HeaderSize
constexpr size_t kTrailerBytes = 16;      // DataVersion, MemoryFlags, LanguageId, Version, Characteristics
constexpr size_t kLanguageOffset = 6;     // of LanguageId within the trailer
constexpr WORD kOrdinalMarker = 0xFFFF;

size_t AlignUp4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Little-endian reads that need no alignment; the caller has checked bounds.
WORD ReadWord(const BYTE* at) { return WORD(at[0] | (at[1] << 8)); }
DWORD ReadDword(const BYTE* at) { return DWORD(ReadWord(at)) | (DWORD(ReadWord(at + 2)) << 16); }

// Reads a type or name field from `header[offset, limit)`; returns the offset
// just past it, or 0 when the field does not end before `limit`.
size_t ReadId(const BYTE* header, size_t offset, size_t limit, ResourceId* id) {
    if (offset + 2 > limit) return 0;
    if (ReadWord(header + offset) == kOrdinalMarker) {
        if (offset + 4 > limit) return 0;
        id->isOrdinal = true;
        id->ordinal = ReadWord(header + offset + 2);
        return offset + 4;
    }
    id->isOrdinal = false;
    for (; offset + 2 <= limit; offset += 2) {
        WORD unit = ReadWord(header + offset);
        if (unit == 0) return offset + 2;
        id->text.push_back(char16_t(unit));
    }
    return 0;
}

// Reads the entry that starts `remaining` bytes before the image's end;
// returns its length without the padding that follows it, or 0 when it does
// not fit.
size_t ReadEntry(const BYTE* entryStart, size_t remaining, ResourceEntry* entry) {
    if (remaining < kSizeFieldsBytes) return 0;
    size_t dataSize = ReadDword(entryStart);
    size_t headerSize = ReadDword(entryStart + 4);
    if (headerSize % 4 != 0 || headerSize > remaining || dataSize > remaining - headerSize) return 0;
    if (headerSize < kSizeFieldsBytes + kTrailerBytes) return 0;

    size_t idsLimit = headerSize - kTrailerBytes;
    size_t afterType = ReadId(entryStart, kSizeFieldsBytes, idsLimit, &entry->type);
    if (afterType == 0) return 0;
    size_t afterName = ReadId(entryStart, afterType, idsLimit, &entry->name);
    if (afterName == 0) return 0;
    size_t trailer = AlignUp4(afterName);
    if (trailer + kTrailerBytes > headerSize) return 0;

    entry->language = ReadWord(entryStart + trailer + kLanguageOffset);
    entry->data = entryStart + headerSize;
    entry->size = DWORD(dataSize);
    return headerSize + dataSize;
}

}  // namespace

std::vector<ResourceEntry> ParseResourceImage(const BYTE* image, size_t size) {
    std::vector<ResourceEntry> entries;
    if (!image) return entries;
    size_t offset = 0;
    while (offset < size) {
        ResourceEntry entry;
        size_t length = ReadEntry(image + offset, size - offset, &entry);
        if (length == 0) break;
        // The image opens with an empty entry of type 0 that only marks the format.
        if (!(entry.type.isOrdinal && entry.type.ordinal == 0)) entries.push_back(std::move(entry));
        offset = AlignUp4(offset + length);
    }
    return entries;
}

bool ResourceIdMatches(const ResourceId& entryId, LPCSTR id) {
    if (IS_INTRESOURCE(id)) return entryId.isOrdinal && entryId.ordinal == LOWORD(id);
    // As on Windows, "#123" names the ordinal 123.
    if (id[0] == '#') {
        char* end = nullptr;
        unsigned long ordinal = strtoul(id + 1, &end, 10);
        return *end == '\0' && end != id + 1 && ordinal <= 0xFFFF && entryId.isOrdinal && entryId.ordinal == ordinal;
    }
    if (entryId.isOrdinal) return false;
    // As on Windows, names compare without regard to case.
    size_t length = strlen(id);
    if (length != entryId.text.size()) return false;
    for (size_t i = 0; i < length; ++i) {
        char16_t wanted = char16_t(static_cast<unsigned char>(id[i]));
        char16_t stored = entryId.text[i];
        if (wanted >= 'a' && wanted <= 'z') wanted = char16_t(wanted - 'a' + 'A');
        if (stored >= 'a' && stored <= 'z') stored = char16_t(stored - 'a' + 'A');
        if (wanted != stored) return false;
    }
    return true;
}

}  // namespace lumo
