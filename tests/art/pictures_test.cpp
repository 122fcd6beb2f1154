// The committed sprite frames and ground mark: file layout, colour tables,
// how much of each picture the figure covers, where it stands, and the
// wand's tip in the striking frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "bmp_reader.h"

namespace arttest {
namespace {

// Colour table index of the background. It lies among the static entries 0-9, so FigureIndex never
// accepts it.
constexpr int kKey = 8;

// The two ranges hold 51 and 7 entries and overlap neither static block (0-9, 246-255), so an
// entry is static, a figure colour or unused.
bool FigureIndex(int i) { return (i >= 16 && i <= 66) || (i >= 224 && i <= 230); }

std::vector<int> FrameIds() {
    std::vector<int> ids;
    for (int id = 106; id <= 143; ++id) ids.push_back(id);
    return ids;
}

// Scans upwards from the bottom row and stops at the first pixel that isn't background. Rows are
// top-down, so a larger result means lower in the picture; a picture of background alone gives -1.
int LowestFigureRow(const Bitmap& bmp) {
    for (int y = bmp.height - 1; y >= 0; --y)
        for (int x = 0; x < bmp.width; ++x)
            if (bmp.At(x, y) != kKey) return y;
    return -1;
}

class Frame : public ::testing::TestWithParam<int> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can index the file
    // and pixels without checking the load again.
    void SetUp() override { ASSERT_TRUE(LoadBitmap(FramePath(GetParam()), &bmp)) << FramePath(GetParam()); }
    Bitmap bmp;
};

TEST_P(Frame, HasTheFrameFileLayout) {
    // 38732 is 40 header bytes, 1024 table bytes and 219 rows of 172 bytes (37668).
    EXPECT_EQ(bmp.file.size(), 14u + 38732u);
    EXPECT_EQ(bmp.file[0], 'B');
    EXPECT_EQ(bmp.file[1], 'M');
    EXPECT_EQ(U32(bmp.file, 2), bmp.file.size());
    EXPECT_EQ(U32(bmp.file, 10), 14u + 40u + 1024u);
    struct Field {
        size_t offset;
        uint32_t value;
        const char* name;
    };
    for (const Field& f : {Field{0, 40, "biSize"}, Field{4, 170, "biWidth"}, Field{8, 219, "biHeight"},
                           Field{16, 0, "biCompression"}, Field{20, 0, "biSizeImage"},
                           Field{24, 0, "biXPelsPerMeter"}, Field{28, 0, "biYPelsPerMeter"},
                           Field{32, 256, "biClrUsed"}, Field{36, 0, "biClrImportant"}})
        EXPECT_EQ(bmp.Info(f.offset), f.value) << f.name;
    EXPECT_EQ(U16(bmp.file, 14 + 12), 1) << "biPlanes";
    EXPECT_EQ(U16(bmp.file, 14 + 14), 8) << "biBitCount";
}

TEST_P(Frame, PadsEveryRowWithZeros) {
    for (int row = 0; row < 219; ++row) {
        // A row of 170 one-byte pixels is padded to 172, a multiple of four. For row 0 the padding
        // starts at 1078 + 170 = 1248. Rows count in file order here, which makes no difference as
        // each one is checked.
        size_t end = 14 + 40 + 1024 + 172 * static_cast<size_t>(row) + 170;
        EXPECT_EQ(bmp.file[end], 0) << "row " << row;
        EXPECT_EQ(bmp.file[end + 1], 0) << "row " << row;
    }
}

TEST_P(Frame, ColorTableHoldsStaticColorsAndFigureColorsOnly) {
    for (const auto& [index, rgb] : StaticColors()) EXPECT_EQ(bmp.table[index], rgb) << "entry " << index;
    for (int i = 0; i < 256; ++i) {
        bool isStatic = i < 10 || i >= 246;
        // Entries that are neither static nor figure colours must be black, so a stray colour left
        // in the table is caught even when no pixel uses it.
        if (!isStatic && !FigureIndex(i)) {
            EXPECT_EQ(bmp.table[i], (Rgb{0, 0, 0})) << "entry " << i;
        }
    }
    // The fourth byte of an entry is not part of Rgb, so it is read from the file: entry 1 has it
    // at 14 + 40 + 4 + 3 = 61.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(bmp.file[14 + 40 + 4 * i + 3], 0) << "reserved byte " << i;
}

TEST_P(Frame, SharesTheFirstWalkFramesTable) {
    Bitmap first;
    ASSERT_TRUE(LoadBitmap(FramePath(143), &first));
    // Compares the raw table, which starts at byte 54 after both headers, reserved bytes included.
    // For id 143 the frame is compared with itself.
    EXPECT_TRUE(std::equal(bmp.file.begin() + 54, bmp.file.begin() + 54 + 1024, first.file.begin() + 54));
}

TEST_P(Frame, BackgroundCoversTheAgreedShareOfThePicture) {
    long key = std::count(bmp.pixels.begin(), bmp.pixels.end(), kKey);
    // Of the 170 * 219 = 37230 pixels, these bounds leave between 6707 and 9907 for the figure.
    EXPECT_GE(key, 27323);
    EXPECT_LE(key, 30523);
}

TEST_P(Frame, FigureUsesOnlyItsOwnEntries) {
    // The set is ordered, so the message names the smallest stray index, not the first one met in
    // the picture.
    std::set<int> bad;
    for (uint8_t v : bmp.pixels)
        if (v != kKey && !FigureIndex(v)) bad.insert(v);
    EXPECT_TRUE(bad.empty()) << "first stray index " << (bad.empty() ? -1 : *bad.begin());
}

TEST_P(Frame, FigureColorsStayFarFromTheKeyColor) {
    const Rgb key = bmp.table[kKey];
    std::set<int> used(bmp.pixels.begin(), bmp.pixels.end());
    // The key's distance to itself is 0 and would fail the check below.
    used.erase(kKey);
    for (int i : used) {
        const Rgb& c = bmp.table[i];
        // Sum of the channel differences: a colour 20, 20 and 8 away from the key in its three
        // channels just reaches 48.
        int distance = std::abs(c.r - key.r) + std::abs(c.g - key.g) + std::abs(c.b - key.b);
        EXPECT_GE(distance, 48) << "entry " << i << " looks like the background";
    }
}

TEST_P(Frame, HasNoLoneFigurePixels) {
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            if (bmp.At(x, y) == kKey) continue;
            bool neighbour = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // Diagonal neighbours count, the pixel itself doesn't. The bounds are tested
                    // before At, which does no checking of its own and would read a wrong pixel or
                    // run off the buffer at the picture's edge.
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < bmp.width && ny < bmp.height &&
                        bmp.At(nx, ny) != kKey)
                        neighbour = true;
                }
            EXPECT_TRUE(neighbour) << "lone pixel at " << x << "," << y;
        }
}

TEST_P(Frame, StandsOnTheGroundLine) {
    int id = GetParam(), lowest = LowestFigureRow(bmp);
    // Ids from 132 up are walk frames and may have their feet off the ground; 111 and 112 reach
    // five rows lower than the others, to row 216.
    bool walking = id >= 132, striking = id == 111 || id == 112;
    if (walking) {
        EXPECT_TRUE(lowest == 211 || lowest == 207 || lowest == 204) << lowest;
    } else if (striking) {
        EXPECT_EQ(lowest, 216);
    } else {
        EXPECT_EQ(lowest, 211);
    }
}

// Runs each TEST_P of Frame once for every id, 106 to 143, which makes 38 runs per test.
INSTANTIATE_TEST_SUITE_P(AllFrames, Frame, ::testing::ValuesIn(FrameIds()));

// StandsOnTheGroundLine accepts any of three rows for a single walk frame; this test also requires
// that each of the three occurs somewhere among the twelve.
TEST(WalkFrames, LiftTheFeetToBothMidStepRows) {
    std::set<int> rows;
    for (int id = 132; id <= 143; ++id) {
        Bitmap bmp;
        ASSERT_TRUE(LoadBitmap(FramePath(id), &bmp));
        rows.insert(LowestFigureRow(bmp));
    }
    EXPECT_EQ(rows, (std::set<int>{204, 207, 211}));
}

// In the striking frame the wand's gold star rests on the ground inside the
// area the ground mark covers (columns 5-95, rows 157-215 of the box).
TEST(StrikeFrame, WandTipTouchesTheGroundWhereTheMarkLands) {
    Bitmap bmp;
    ASSERT_TRUE(LoadBitmap(FramePath(111), &bmp));
    const std::set<int> gold = {47, 48, 49, 50};  // the wand star's shades
    // Start values outside the picture let the first gold pixel set all three. If none is found,
    // lowest stays -1 and the first check fails.
    int lowest = -1, left = 170, right = -1;
    for (int y = 190; y <= 215; ++y)
        for (int x = 0; x < 170; ++x)
            if (gold.count(bmp.At(x, y))) {
                lowest = std::max(lowest, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(lowest, 205);
    EXPECT_LE(lowest, 215);
    EXPECT_GE(left, 5);
    EXPECT_LE(right, 95);
}

TEST(GroundMark, IsTheBlackEllipseOnTheKey) {
    Bitmap bmp;
    ASSERT_TRUE(LoadBitmap(ResPath("bitmaps/mark_144.bmp"), &bmp));
    // 11212 is 40 + 1024 + 59 rows of 172 bytes, and those rows are the 10148 expected as
    // biSizeImage.
    EXPECT_EQ(bmp.file.size(), 14u + 11212u);
    EXPECT_EQ(bmp.width, 170);
    EXPECT_EQ(bmp.height, 59);
    EXPECT_EQ(bmp.Info(20), 10148u) << "biSizeImage";
    EXPECT_EQ(bmp.Info(32), 256u) << "biClrUsed";
    EXPECT_EQ(bmp.Info(36), 256u) << "biClrImportant";
    EXPECT_EQ(U16(bmp.file, 14 + 14), 8) << "biBitCount";
    for (const auto& [index, rgb] : StaticColors()) EXPECT_EQ(bmp.table[index], rgb) << "entry " << index;
    for (int i = 10; i < 246; ++i) EXPECT_EQ(bmp.table[i], (Rgb{0, 0, 0})) << "entry " << i;

    int black = 0, key = 0, left = 170, right = -1, top = 59, bottom = -1;
    for (int y = 0; y < 59; ++y)
        for (int x = 0; x < 170; ++x) {
            uint8_t v = bmp.At(x, y);
            // The comparison adds 1 for a background pixel and 0 otherwise.
            key += v == kKey;
            if (v != 0) continue;
            ++black;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // The two counts add up to 170 * 59 = 10030, so no pixel may have an index other than 0 or the
    // key.
    EXPECT_EQ(black, 4094);
    EXPECT_EQ(key, 5936);
    // The extent is 91 columns wide and uses the full 59 rows.
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 95);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 58);
}

}  // namespace
}  // namespace arttest
