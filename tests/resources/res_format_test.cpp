// Reading the compiled resource file: every entry in order, and nothing read
// outside the image however it is cut or damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/linux/testing.h"
#include "resources/resource_test_support.h"

using lumo::ParseResourceImage;
using lumo::ResourceEntry;

namespace {

std::vector<uint8_t> FixtureImage() { return ReadWholeFile(LUMO_FIXTURE_IMAGE); }

// Parses `bytes` from a heap block of exactly their size, so that reading
// one byte too far is caught by AddressSanitizer, and checks that every entry
// lies inside the block.
std::vector<ResourceEntry> ParseExactCopy(const std::vector<uint8_t>& bytes, size_t length) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[length ? length : 1]);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (length) memcpy(block.get(), bytes.data(), length);
    std::vector<ResourceEntry> entries = ParseResourceImage(block.get(), length);
    for (const ResourceEntry& entry : entries) {
        EXPECT_GE(entry.data, block.get());
        // Equality is allowed, because an entry may end exactly at the last byte of the image.
        EXPECT_LE(entry.data + entry.size, block.get() + length);
    }
    // The pointers die with the block; keep only what can be compared.
    for (ResourceEntry& entry : entries) entry.data = nullptr;
    return entries;
}

// Compares everything except the data pointer, which ParseExactCopy clears before returning. Both
// the number and the text of type and name are compared, so an entry cannot match by changing from
// one form to the other.
bool SameEntry(const ResourceEntry& a, const ResourceEntry& b) {
    return a.type.isOrdinal == b.type.isOrdinal && a.type.ordinal == b.type.ordinal && a.type.text == b.type.text &&
           a.name.isOrdinal == b.name.isOrdinal && a.name.ordinal == b.name.ordinal && a.name.text == b.name.text &&
           a.language == b.language && a.size == b.size;
}

// Stores the value low byte first, so 16 becomes 10 00 00 00 in hex. There is no bounds check: the
// caller must make sure that offset + 3 lies inside the vector.
void PutDword(std::vector<uint8_t>* bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

}  // namespace

TEST(ResFormat, ReadsEveryEntryOfTheFixtureInFileOrder) {
    std::vector<uint8_t> image = FixtureImage();
    // ReadWholeFile returns an empty vector when the file cannot be opened, so this separates a
    // missing fixture from a parser that finds nothing.
    ASSERT_FALSE(image.empty());
    std::vector<ResourceEntry> entries = ParseResourceImage(image.data(), image.size());
    ASSERT_EQ(entries.size(), 6u);

    // Two rows share type 2 and name 106 and differ only in language, so the parser has to keep
    // both and in file order. The size of 1088 is 40 bytes of header, 1024 of colors and 24 of
    // pixels.
    struct Expected {
        WORD type;
        WORD name;
        WORD language;
        DWORD size;
    };
    const Expected expected[] = {
        {2, 106, 1033, 1088}, {2, 106, 1041, 1088}, {2, 107, 1041, 56}, {2, 108, 1041, 1074}, {5, 145, 1041, 130}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(entries[i].type.isOrdinal);
        EXPECT_EQ(entries[i].type.ordinal, expected[i].type);
        EXPECT_TRUE(entries[i].name.isOrdinal);
        EXPECT_EQ(entries[i].name.ordinal, expected[i].name);
        EXPECT_EQ(entries[i].language, expected[i].language);
        EXPECT_EQ(entries[i].size, expected[i].size);
    }
    // The named binary resource: the resource compiler stores names upper-cased.
    EXPECT_EQ(entries[5].type.ordinal, 10);
    EXPECT_FALSE(entries[5].name.isOrdinal);
    EXPECT_EQ(entries[5].name.text, u"LUMONAME");
    // The size counts the data alone: 6 bytes, not the 8 that rounding up to a multiple of 4 would
    // give.
    EXPECT_EQ(entries[5].size, 6u);
}

TEST(ResFormat, BitmapDataIsTheFileWithoutItsHeader) {
    std::vector<uint8_t> image = FixtureImage();
    std::vector<ResourceEntry> entries = ParseResourceImage(image.data(), image.size());
    ASSERT_GE(entries.size(), 2u);
    std::vector<uint8_t> bitmap = BitmapResourceBytes(std::string(LUMO_FIXTURE_DIR) + "/japanese8.bmp");
    // Entry 1 is the 106 bitmap with language 1041. Its size is asserted first so that memcmp
    // stays within both buffers.
    ASSERT_EQ(entries[1].size, bitmap.size());
    EXPECT_EQ(memcmp(entries[1].data, bitmap.data(), bitmap.size()), 0);
}

// Tries every length from nothing to the whole file. Each shorter result must be a prefix of the
// full list: no entry may appear with a reduced size, change its fields or be skipped in the
// middle.
TEST(ResFormat, EveryTruncationKeepsOnlyWholeEntries) {
    std::vector<uint8_t> image = FixtureImage();
    std::vector<ResourceEntry> full = ParseExactCopy(image, image.size());
    for (size_t length = 0; length <= image.size(); ++length) {
        std::vector<ResourceEntry> cut = ParseExactCopy(image, length);
        ASSERT_LE(cut.size(), full.size()) << length;
        for (size_t i = 0; i < cut.size(); ++i) ASSERT_TRUE(SameEntry(cut[i], full[i])) << length << " " << i;
    }
    // Cutting the last data byte drops the last entry; cutting only the
    // padding after it drops nothing.
    const ResourceEntry last = ParseResourceImage(image.data(), image.size()).back();
    // The offset just past the last entry's data, before any padding. The entry points into image,
    // so image must stay alive and unchanged while this is worked out.
    size_t lastDataEnd = size_t(last.data - image.data()) + last.size;
    EXPECT_EQ(ParseExactCopy(image, lastDataEnd - 1).size(), full.size() - 1);
    EXPECT_EQ(ParseExactCopy(image, lastDataEnd).size(), full.size());
}

// The parsed list is ignored, because a changed byte may still give a valid file. What counts are
// the bounds checks inside ParseExactCopy and the exact size of its heap block.
TEST(ResFormat, EveryByteMutationStaysInsideTheImage) {
    std::vector<uint8_t> image = FixtureImage();
    const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    for (size_t offset = 0; offset < image.size(); ++offset) {
        for (uint8_t value : values) {
            // Starts from a fresh copy each time, so exactly one position is altered per run.
            std::vector<uint8_t> mutated = image;
            mutated[offset] = value;
            ParseExactCopy(mutated, mutated.size());
            // The checks in ParseExactCopy do not stop the caller when they fail. Stopping here
            // reports the first offset and value that caused a failure and avoids a flood of later
            // ones.
            if (::testing::Test::HasFailure()) FAIL() << "offset " << offset << " value " << int(value);
        }
    }
}

TEST(ResFormat, DamagedHeadersEndTheListWithoutReadingPastTheImage) {
    std::vector<uint8_t> image = FixtureImage();
    std::vector<ResourceEntry> full = ParseResourceImage(image.data(), image.size());
    const size_t second = 32;  // the first real entry follows the 32-byte format marker
    // The offsets count from the start of the first real entry: its data size is at 0, its header
    // size at 4 and its type at 8. A header size of 33 is large enough for the fields, so that
    // case tests only the alignment.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Case cases[] = {
        {"data size beyond the image", second, 0xFFFFFFF0u},
        {"header size beyond the image", second + 4, 0x7FFFFFFCu},
        {"header size too small for the fields", second + 4, 16},
        {"header size not a multiple of 4", second + 4, 33},
        {"type string without terminator", second + 8, 0x00410041u},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = image;
        PutDword(&damaged, c.offset, c.value);
        // Two non-zero units alone would not be enough, because a zero further on would end the
        // string. With everything after them filled as well, the search for a terminator has to
        // stop at the end of the image.
        if (c.offset == second + 8) {
            // Fill the whole rest of the image with non-zero UTF-16 units.
            for (size_t i = second + 8; i < damaged.size(); ++i) damaged[i] = 0x41;
        }
        // The damage hits the first real entry, so the list must be empty. The parser may not skip
        // ahead to the five intact entries behind it.
        EXPECT_TRUE(ParseExactCopy(damaged, damaged.size()).empty()) << c.what;
    }
    // The undamaged image still gives all six entries, so the empty lists above come from the
    // damage.
    EXPECT_EQ(full.size(), 6u);
}

TEST(ResFormat, EmptyAndNullImagesHaveNoEntries) {
    // The length claims 100 bytes, so the null pointer itself must be checked before anything is
    // read.
    EXPECT_TRUE(ParseResourceImage(nullptr, 100).empty());
    // The 16 bytes not listed are set to zero, which makes up the full 32-byte marker. The marker
    // is valid but does not count as an entry.
    const uint8_t marker[32] = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    EXPECT_TRUE(ParseResourceImage(marker, sizeof marker).empty());
}
