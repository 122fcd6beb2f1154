// The 24-bit to 32-bit row conversion of the common desktop format, at every
// short width: each pixel lands in its own word with a zero top byte, no
// word past the span is written and no byte past the source row is read (a
// source buffer of exactly the row's size, so AddressSanitizer would see it).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/linux/testing.h"

namespace {

TEST(ConvertSpan24, StandardFormatWidensEveryPixelAndStaysInsideBothRows) {
    const lumo::PixelFormat format = lumo::TrueColorFormat(0xFF0000, 0xFF00, 0xFF, 4);
    ASSERT_TRUE(format.standard32);
    constexpr uint32_t kSentinel = 0xA5A5A5A5u;
    for (int width = 1; width <= 70; ++width) {
        std::vector<uint8_t> row(size_t(width) * 3);
        for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 37 + width);
        std::vector<uint32_t> out(size_t(width) + 1, kSentinel);
        for (int first : {0, width > 1 ? 1 : 0}) {
            const int count = width - first;
            std::fill(out.begin(), out.end(), kSentinel);
            lumo::SourceSpan span{row.data(), nullptr, first, count};
            lumo::ConvertSpan24(format, span, reinterpret_cast<uint8_t*>(out.data()));
            for (int i = 0; i < count; ++i) {
                const uint8_t* pixel = &row[size_t(first + i) * 3];
                const uint32_t expected = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16;
                ASSERT_EQ(out[size_t(i)], expected) << "width " << width << ", from " << first << ", pixel " << i;
            }
            EXPECT_EQ(out[size_t(count)], kSentinel) << "width " << width << ", from " << first;
        }
    }
}

}  // namespace
