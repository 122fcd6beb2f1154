// The GIF encoder of the contact sheet: its LZW stream decodes back to the
// input (checked with an independent decoder) and its delays keep time.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "gif_writer.h"

namespace {

using artgen::Bytes;

// Plain GIF LZW decoder for minimum code size 8, written from the format.
std::vector<uint8_t> Decode(const Bytes& blocks) {
    // Joins the data sub-blocks into one stream. Each starts with a length byte n followed by n
    // bytes, and a zero length ends the list.
    Bytes stream;
    size_t at = 1;  // skip the minimum code size
    while (at < blocks.size() && blocks[at] != 0) {
        size_t n = blocks[at];
        stream.insert(stream.end(), blocks.begin() + static_cast<long>(at + 1),
                      blocks.begin() + static_cast<long>(at + 1 + n));
        at += n + 1;
    }
    std::vector<std::vector<uint8_t>> table;
    auto reset = [&] {
        // Codes 256 (clear) and 257 (end) get empty placeholder entries, so the first string added
        // takes number 258.
        table.assign(258, {});
        for (int i = 0; i < 256; ++i) table[i] = {static_cast<uint8_t>(i)};
    };
    reset();
    std::vector<uint8_t> out, previous;
    int width = 9;
    size_t bit = 0;
    // Also ends the loop when fewer bits remain than one code needs, as with a stream lacking its
    // end code.
    while (bit + width <= stream.size() * 8) {
        uint32_t code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            if (stream[bit / 8] & (1 << (bit % 8))) code |= 1u << i;
        if (code == 256) {
            reset();
            width = 9;
            // With no previous string, the first code after a clear adds no table entry.
            previous.clear();
            continue;
        }
        if (code == 257) break;
        std::vector<uint8_t> entry;
        if (code < table.size()) {
            entry = table[code];
        } else {
            // The code names the entry that is only about to be added, which must be the previous
            // string plus its own first byte. A run of 8s shows it: after code 8 comes 258, not
            // yet in the table, and it decodes to {8, 8}.
            entry = previous;
            entry.push_back(previous.at(0));
        }
        if (!previous.empty() && table.size() < 4096) {
            std::vector<uint8_t> added = previous;
            added.push_back(entry[0]);
            table.push_back(added);
        }
        // Codes widen as soon as the table fills the current width: at 512 entries the next code
        // has 10 bits. Twelve bits is the limit, matching the 4096-entry cap above.
        if (table.size() == (1u << width) && width < 12) ++width;
        out.insert(out.end(), entry.begin(), entry.end());
        previous = entry;
    }
    return out;
}

std::vector<uint8_t> Pattern(size_t n, uint32_t seed, int alphabet) {
    std::vector<uint8_t> data(n);
    for (uint8_t& v : data) {
        // Unsigned arithmetic wraps, so a seed gives the same data on each run. The value is taken
        // from bit 16 upwards because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint8_t>((seed >> 16) % alphabet);
    }
    return data;
}

TEST(GifLzw, RoundTripsDataOfEveryShape) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases = {
        {"one byte", {42}},
        {"a run", std::vector<uint8_t>(10000, 8)},
        {"few symbols", Pattern(50000, 1, 4)},
        {"all symbols, many table resets", Pattern(200000, 7, 256)},
        {"a picture-like mix", Pattern(74460, 3, 12)},
    };
    for (const Case& c : cases) {
        Bytes blocks = artgen::LzwGifBlocks(c.data);
        EXPECT_EQ(blocks.front(), 8) << c.name;
        EXPECT_EQ(blocks.back(), 0) << c.name;
        EXPECT_EQ(Decode(blocks), c.data) << c.name;
    }
}

TEST(GifDelays, RoundTheRunningTotalToHundredths) {
    // Walk frames last 64 ms: 6.4 hundredths each, rounded on the running total.
    std::vector<int> walk = artgen::CentisecondDelays(std::vector<int>(12, 64));
    // 76.8 hundredths round to 77, whereas rounding each frame alone would give 12 times 6, or 72.
    EXPECT_EQ(std::accumulate(walk.begin(), walk.end(), 0), 77);  // 768 ms
    for (int d : walk) EXPECT_TRUE(d == 6 || d == 7) << d;
    // The running totals 512, 640 and 960 ms round to 51, 64 and 96, and their differences are 51,
    // 13 and 32.
    EXPECT_EQ(artgen::CentisecondDelays({512, 128, 320}), (std::vector<int>{51, 13, 32}));
}

TEST(GifFile, HasHeaderLoopAndTrailer) {
    artgen::ColorTable table{};
    std::vector<artgen::GifFrame> frames(2);
    frames[0].indices.assign(6, 1);
    frames[1].indices.assign(6, 2);
    Bytes gif = artgen::EncodeGif(3, 2, table, frames);
    // 13 bytes of signature and screen descriptor come before a colour table of 256 times 3 bytes.
    ASSERT_GT(gif.size(), 13u + 768u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(gif[6] | gif[7] << 8, 3);
    EXPECT_EQ(gif[8] | gif[9] << 8, 2);
    // Three bytes of extension introducer, label and length precede the eleven characters.
    EXPECT_EQ(std::string(gif.begin() + 13 + 768 + 3, gif.begin() + 13 + 768 + 14), "NETSCAPE2.0");
    EXPECT_EQ(gif.back(), 0x3B);
}

}  // namespace
