// The image record, its header block and default colour table, the palette
// rule, creation limits and release.
#include <gtest/gtest.h>

#include "dib_test_support.h"

using namespace dibtest;

namespace {

struct CreateCase {
    int32_t width, height;
    int bitCount;
    size_t blockBytes, stride;
};

class DibCreateLayout : public ::testing::TestWithParam<CreateCase> {};

TEST_P(DibCreateLayout, WritesTheHeaderAndZeroesThePixels) {
    const CreateCase& c = GetParam();
    Image image = Create(c.width, c.height, c.bitCount);
    ASSERT_TRUE(image);
    std::vector<BYTE> block = HeaderBytes(image.get());
    ASSERT_EQ(block.size(), c.blockBytes);

    BITMAPINFOHEADER header = Header(image.get());
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, c.width);
    EXPECT_EQ(header.biHeight, c.height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, c.bitCount);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(header.biSizeImage, 0u);
    EXPECT_EQ(header.biXPelsPerMeter, 3410);
    EXPECT_EQ(header.biYPelsPerMeter, 3410);
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(header.biClrImportant, 0u);

    EXPECT_EQ(Stride(image.get()), c.stride);
    std::vector<BYTE> pixels = PixelSnapshot(image.get());
    EXPECT_EQ(pixels, std::vector<BYTE>(c.stride * size_t(c.height), 0));
    EXPECT_EQ(image->palette != nullptr, c.bitCount == 8);
    EXPECT_EQ(image->ownsPalette, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DibCreateLayout,
                         ::testing::Values(CreateCase{640, 480, 8, 1064, 640}, CreateCase{170, 219, 8, 1064, 172},
                                           CreateCase{170, 219, 24, 40, 512}, CreateCase{5, 3, 24, 40, 16},
                                           CreateCase{1, 1, 8, 1064, 4}));

}  // namespace
