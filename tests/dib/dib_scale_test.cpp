// Enlarging an 8-bit picture by a whole factor: every pixel becomes a square
// of its own index, the colours come along, and nothing else is made.
#include <gtest/gtest.h>

#include "dib/dib_test_support.h"

namespace {

using dibtest::Image;

// A picture whose every pixel tells its place; odd sizes show a row or
// column out of place, and the padding of 7-pixel rows an offset error.
Image Ruler(int32_t width, int32_t height) {
    Image image = dibtest::Create(width, height, 8);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) *dibtest::PixelAt(image.get(), x, y) = BYTE((x * 7 + y * 31) & 0xFF);
    return image;
}

class DibScaledCopyTest : public ::testing::TestWithParam<int> {};

TEST_P(DibScaledCopyTest, EachPixelBecomesASquareOfItsIndex) {
    const int factor = GetParam();
    Image source = Ruler(7, 5);
    dibtest::SetColorEntry(source.get(), 200, 1, 2, 3);
    Image scaled(DibScaledCopy(source.get(), factor));
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(dibtest::Header(scaled.get()).biWidth, 7 * factor);
    EXPECT_EQ(dibtest::Header(scaled.get()).biHeight, 5 * factor);
    EXPECT_EQ(dibtest::Header(scaled.get()).biBitCount, 8);
    for (int32_t y = 0; y < 5 * factor; ++y)
        for (int32_t x = 0; x < 7 * factor; ++x)
            ASSERT_EQ(*dibtest::PixelAt(scaled.get(), x, y), *dibtest::PixelAt(source.get(), x / factor, y / factor))
                << x << "," << y;
    RGBQUAD entry = dibtest::ColorEntry(scaled.get(), 200);
    EXPECT_EQ(entry.rgbRed, 1);
    EXPECT_EQ(entry.rgbGreen, 2);
    EXPECT_EQ(entry.rgbBlue, 3);
    EXPECT_TRUE(DibSameColorTable(scaled.get(), source.get()));
    EXPECT_NE(scaled->palette, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Factors, DibScaledCopyTest, ::testing::Values(1, 2, 3, 4));

TEST(DibScaledCopy, MakesNothingFromWhatItCannotEnlarge) {
    Image picture = Ruler(4, 4);
    EXPECT_EQ(DibScaledCopy(nullptr, 2), nullptr);
    EXPECT_EQ(DibScaledCopy(picture.get(), 0), nullptr);
    EXPECT_EQ(DibScaledCopy(picture.get(), -2), nullptr);
    EXPECT_EQ(DibScaledCopy(picture.get(), kMaxScaleFactor + 1), nullptr);
    Image trueColor = dibtest::Create(4, 4, 24);
    EXPECT_EQ(DibScaledCopy(trueColor.get(), 2), nullptr);
}

}  // namespace
