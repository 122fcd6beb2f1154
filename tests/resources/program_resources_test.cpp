// The program's own resources as the saver sees them: the resource script
// compiled, embedded and read back through the Win32 resource functions and
// DibLoadResource.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "dib/dib_test_support.h"
#include "platform/linux/testing.h"
#include "resources/resource_test_support.h"

namespace {

using lumo::ResourceEntry;

// The compiled resources read straight from disk, a second source to hold against what the Win32
// lookup returns.
std::vector<uint8_t> ProgramImage() { return ReadWholeFile(LUMO_PROGRAM_IMAGE); }

// Matches only entries whose type and name are both numbers; one named by text is passed over. The
// result points into the caller's vector, so it lasts only as long as that vector is left alone,
// and it is null when nothing matches.
const ResourceEntry* FindEntry(const std::vector<ResourceEntry>& entries, WORD type, WORD name) {
    for (const ResourceEntry& entry : entries) {
        if (entry.type.isOrdinal && entry.type.ordinal == type && entry.name.isOrdinal && entry.name.ordinal == name)
            return &entry;
    }
    return nullptr;
}

// A run of ids of one type, with both ends included.
struct CatalogueRange {
    LPCSTR type;
    WORD first;
    WORD last;
    DWORD size;  // 0: not fixed
};

// The fixed sizes are 40 bytes of header, 1024 of colour table and the padded rows: 1064 + 172 x
// 219 = 38732 for the frames and 1064 + 172 x 59 = 11212 for bitmap 144.
const CatalogueRange kCatalogue[] = {
    {RT_GROUP_ICON, 101, 101, 0},  {RT_GROUP_CURSOR, 102, 102, 0}, {RT_BITMAP, 106, 143, 38732},
    {RT_BITMAP, 144, 144, 11212},  {RT_DIALOG, 145, 145, 0},
};

// Low byte first, put together from single bytes so the address need not be aligned.
WORD ReadWord(const BYTE* at) { return WORD(at[0] | (at[1] << 8)); }

// Counts how often each palette index occurs. Columns stop at the width, so the padding at the end
// of a row is not counted.
std::map<BYTE, int> CountPixels(const DibImage* image, int32_t width, int32_t height) {
    std::map<BYTE, int> counts;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) ++counts[*dibtest::PixelAt(image, x, y)];
    return counts;
}

// Expects a full table of 256 colours after the 40-byte header; a shorter block would be read past
// its end.
std::vector<BYTE> ColorTable(const DibImage* image) {
    std::vector<BYTE> block = dibtest::HeaderBytes(image);
    return std::vector<BYTE>(block.begin() + 40, block.begin() + 40 + 1024);
}

}  // namespace

TEST(ProgramResources, EveryCatalogueEntryIsEmbeddedInJapanese) {
    std::vector<uint8_t> image = ProgramImage();
    std::vector<ResourceEntry> entries = lumo::ParseResourceImage(image.data(), image.size());
    ASSERT_FALSE(entries.empty());
    for (const CatalogueRange& range : kCatalogue) {
        for (WORD id = range.first; id <= range.last; ++id) {
            SCOPED_TRACE(id);
            HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCE(id), range.type);
            ASSERT_NE(found, nullptr);
            DWORD size = SizeofResource(nullptr, found);
            if (range.size) {
                EXPECT_EQ(size, range.size);
            }

            // The predefined types are numbers carried in a pointer, and the low word gives the
            // number back for the search in the parsed entries.
            const ResourceEntry* compiled = FindEntry(entries, LOWORD(range.type), id);
            ASSERT_NE(compiled, nullptr);
            // 1041 is the Windows language id for Japanese.
            EXPECT_EQ(compiled->language, 1041);
            // Has to stop the test on a mismatch, since the comparison below reads this many bytes
            // from both sides.
            ASSERT_EQ(compiled->size, size);
            EXPECT_EQ(memcmp(LockResource(LoadResource(nullptr, found)), compiled->data, size), 0);
        }
    }
}

TEST(ProgramResources, IconAndCursorGroupsNameImagesThatExist) {
    struct Group {
        LPCSTR groupType;
        WORD id;
        LPCSTR imageType;
    };
    for (const Group& group : {Group{RT_GROUP_ICON, 101, RT_ICON}, Group{RT_GROUP_CURSOR, 102, RT_CURSOR}}) {
        SCOPED_TRACE(group.id);
        lumo::ResourceBytes directory = lumo::FindResourceBytes(group.groupType, MAKEINTRESOURCE(group.id));
        // Header: reserved, type, count; then 14-byte entries ending in the image's id.
        ASSERT_GE(directory.size, 6u + 14u);
        ASSERT_EQ(ReadWord(directory.data + 4), 1);
        EXPECT_EQ(directory.data[6], 32);  // width
        // The id sits 12 bytes into the first entry, which follows the 6-byte header, so it is
        // read at offset 18.
        WORD imageId = ReadWord(directory.data + 6 + 12);
        lumo::ResourceBytes picture = lumo::FindResourceBytes(group.imageType, MAKEINTRESOURCE(imageId));
        EXPECT_NE(picture.data, nullptr);
        EXPECT_GT(picture.size, 40u);
    }
}

TEST(ProgramResources, FirstSpellFrameLoadsWithItsOwnTableAndPixels) {
    dibtest::Image image(DibLoadResource(106));
    ASSERT_TRUE(image);
    const auto* resource = static_cast<const BYTE*>(
        LockResource(LoadResource(nullptr, FindResourceA(nullptr, MAKEINTRESOURCE(106), RT_BITMAP))));
    BITMAPINFOHEADER header = dibtest::Header(image.get());
    EXPECT_EQ(header.biWidth, 170);
    EXPECT_EQ(header.biHeight, 219);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biXPelsPerMeter, 3410);
    EXPECT_EQ(header.biYPelsPerMeter, 3410);
    EXPECT_EQ(ColorTable(image.get()), std::vector<BYTE>(resource + 40, resource + 1064));
    // Rows of 170 pixels are padded to 172 bytes, which gives 37668 in all; the comparison below
    // relies on that size.
    ASSERT_EQ(dibtest::PixelBytes(image.get()), 172u * 219u);
    EXPECT_EQ(memcmp(image->bits, resource + 1064, 172 * 219), 0);

    ASSERT_NE(image->palette, nullptr);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(static_cast<HPALETTE>(*image->palette), 0, 256, entries), 256u);
    EXPECT_EQ(entries[6].peRed, 0);
    EXPECT_EQ(entries[6].peGreen, 128);
    EXPECT_EQ(entries[6].peBlue, 128);
    EXPECT_EQ(entries[8].peGreen, 220);
    EXPECT_EQ(entries[8].peFlags, 0);
    // Colours are stored as blue, green, red and a spare byte, so the red of entry 20 is at 40 +
    // 80 + 2 = 122.
    EXPECT_EQ(entries[20].peRed, resource[40 + 4 * 20 + 2]);
    EXPECT_EQ(entries[20].peFlags, PC_NOCOLLAPSE);
}

TEST(ProgramResources, GroundMarkHoldsOnlyBlackAndTheKey) {
    dibtest::Image mark(DibLoadResource(144));
    ASSERT_TRUE(mark);
    BITMAPINFOHEADER header = dibtest::Header(mark.get());
    ASSERT_EQ(header.biWidth, 170);
    ASSERT_EQ(header.biHeight, 59);
    std::map<BYTE, int> counts = CountPixels(mark.get(), 170, 59);
    // Checked before the lookups below, because indexing a map adds a missing key. The two counts
    // add up to 10030, which is 170 x 59, so they account for every pixel.
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], 4094);
    EXPECT_EQ(counts[8], 5936);
}

TEST(ProgramResources, EveryFrameSharesTheFirstWalkFramesTable) {
    dibtest::Image walk(DibLoadResource(132));
    ASSERT_TRUE(walk);
    // The table of 132 is the reference for all ids from 106 to 143; 132 itself is loaded a second
    // time and compared too.
    std::vector<BYTE> shared = ColorTable(walk.get());
    for (WORD id = 106; id <= 143; ++id) {
        dibtest::Image frame(DibLoadResource(id));
        ASSERT_TRUE(frame) << id;
        EXPECT_EQ(ColorTable(frame.get()), shared) << id;
    }
}

TEST(ProgramResources, DamagedCopiesOfTheImageNeverReadOutsideIt) {
    std::vector<uint8_t> image = ProgramImage();
    std::vector<ResourceEntry> full = lumo::ParseResourceImage(image.data(), image.size());
    ASSERT_FALSE(full.empty());
    // An exact-size heap block, so AddressSanitizer sees any read past its end.
    std::unique_ptr<uint8_t[]> block(new uint8_t[image.size()]);
    // Damage is done to this copy only. The parsed entries point into the original, which also
    // supplies the right value when a byte is put back.
    memcpy(block.get(), image.data(), image.size());
    // Parses the first bytes of the block and requires each entry still found to lie wholly within
    // them. Damage may lose entries; it may not yield one that reaches outside. A failed ASSERT
    // leaves only this lambda, so the loops below carry on.
    auto expectInside = [&](size_t length) {
        for (const ResourceEntry& entry : lumo::ParseResourceImage(block.get(), length)) {
            ASSERT_GE(entry.data, block.get());
            ASSERT_LE(entry.data + entry.size, block.get() + length);
        }
    };

    // Every byte of every entry header, set to values that stress the sizes.
    size_t headerStart = 32;
    for (const ResourceEntry& entry : full) {
        // Entry data points into the parsed buffer, so subtracting its start gives the offset; the
        // header is what lies between the previous entry and this point.
        size_t dataStart = size_t(entry.data - image.data());
        for (size_t offset = headerStart; offset < dataStart; ++offset) {
            for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0xFF)}) {
                block[offset] = value;
                expectInside(image.size());
                // Put back at once, so each parse meets exactly one changed byte.
                block[offset] = image[offset];
            }
        }
        // The next header starts on a multiple of four: data ending at 101 moves it to 104, while
        // data ending at 100 leaves it there.
        headerStart = (dataStart + entry.size + 3) & ~size_t{3};
    }
    // Cuts around every entry's end, in exact-size copies.
    for (const ResourceEntry& entry : full) {
        size_t end = size_t(entry.data - image.data()) + entry.size;
        // Tries up to five lengths, from two bytes short of the entry's end to two past it; the
        // last entry may have fewer, as the image itself ends there.
        for (size_t length = end - 2; length <= std::min(end + 2, image.size()); ++length) {
            std::unique_ptr<uint8_t[]> cut(new uint8_t[length]);
            memcpy(cut.get(), image.data(), length);
            for (const ResourceEntry& kept : lumo::ParseResourceImage(cut.get(), length))
                ASSERT_LE(kept.data + kept.size, cut.get() + length) << length;
        }
    }
}
