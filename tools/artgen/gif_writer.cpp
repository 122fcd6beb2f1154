// Animated GIF encoder and LZW coder (see gif_writer.h).
#include "gif_writer.h"

#include <algorithm>
#include <unordered_map>

namespace artgen {

namespace {

// Packs variable-width codes least significant bit first, as GIF wants.
class BitPacker {
public:
    // Places the code above the bits still waiting, then emits whole bytes from the low end. At
    // most 7 bits wait between calls, so a 12-bit code needs 19 of the 32 buffer bits. The code
    // must fit in `width` bits, or its excess would corrupt the next one. Putting 256 at width 9
    // into an empty packer emits 0x00 and leaves a single 1 bit waiting.
    void Put(uint32_t code, int width) {
        buffer_ |= code << filled_;
        filled_ += width;
        while (filled_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    // Flushes the last partial byte with zeros in its unused high bits. The collected bytes are
    // not cleared, so use one packer per stream.
    Bytes Finish() {
        if (filled_ > 0) bytes_.push_back(static_cast<uint8_t>(buffer_ & 0xFF));
        buffer_ = 0;
        filled_ = 0;
        return bytes_;
    }

private:
    uint32_t buffer_ = 0;
    int filled_ = 0;
    Bytes bytes_;
};

}  // namespace

// Extends `prefix` for as long as the table knows it followed by the next byte. On a miss it emits
// the prefix, records the longer string under a new code and restarts from the current byte.
// Indices 5, 5, 5 give the codes 256, 5, 258, 257.
Bytes LzwGifBlocks(const std::vector<uint8_t>& indices) {
    constexpr uint32_t kClear = 256, kEnd = 257, kMaxCodes = 4096;
    std::unordered_map<uint32_t, uint32_t> table;  // (prefix code << 8 | next byte) -> code
    uint32_t nextCode = kEnd + 1;
    int width = 9;
    BitPacker packer;
    packer.Put(kClear, width);
    if (!indices.empty()) {
        uint32_t prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            // Codes stay below 4096, so prefix and byte together form a unique key of 20 bits.
            uint32_t key = prefix << 8 | indices[i];
            auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            packer.Put(prefix, width);
            if (nextCode < kMaxCodes) {
                // Assigning code 512 makes nextCode 513, and that is when the width goes from 9 to
                // 10.
                table[key] = nextCode++;
                // The decoder widens its codes one step later than it adds
                // an entry, so widen once the next code no longer fits.
                if (nextCode > (1u << width) && width < 12) ++width;
            } else {
                // The code space is full, so the clear code goes out at the current 12 bits before
                // the width drops back to 9. The string just missed is not recorded.
                packer.Put(kClear, width);
                table.clear();
                nextCode = kEnd + 1;
                width = 9;
            }
            prefix = indices[i];
        }
        packer.Put(prefix, width);
    }
    packer.Put(kEnd, width);
    Bytes stream = packer.Finish();

    Bytes out;
    Put8(out, 8);  // minimum code size
    // The length prefix is one byte, so a 600-byte stream becomes blocks of 255, 255 and 90.
    for (size_t at = 0; at < stream.size(); at += 255) {
        size_t n = std::min<size_t>(255, stream.size() - at);
        Put8(out, static_cast<uint32_t>(n));
        out.insert(out.end(), stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + n));
    }
    Put8(out, 0);
    return out;
}

// Each delay is the rounded running total less what earlier delays already cover, so rounding
// errors do not add up. Three frames of 15 ms give 2, 1, 2. A very short frame can get 0.
std::vector<int> CentisecondDelays(const std::vector<int>& millis) {
    std::vector<int> delays;
    long long elapsed = 0, shown = 0;
    for (int ms : millis) {
        elapsed += ms;
        long long target = (elapsed + 5) / 10;  // nearest hundredth of the running total
        delays.push_back(static_cast<int>(target - shown));
        shown = target;
    }
    return delays;
}

Bytes EncodeGif(int width, int height, const ColorTable& table, const std::vector<GifFrame>& frames) {
    Bytes out;
    for (char c : std::string("GIF89a")) Put8(out, static_cast<uint8_t>(c));
    Put16(out, width);
    Put16(out, height);
    Put8(out, 0xF7);  // global table of 256 entries, 8 bits per primary
    Put8(out, kTeal);
    Put8(out, 0);
    for (const Rgb& c : table) {
        Put8(out, c.r);
        Put8(out, c.g);
        Put8(out, c.b);
    }
    // Loop forever.
    Put8(out, 0x21);
    Put8(out, 0xFF);
    Put8(out, 11);
    for (char c : std::string("NETSCAPE2.0")) Put8(out, static_cast<uint8_t>(c));
    Put8(out, 3);
    Put8(out, 1);
    Put16(out, 0);
    Put8(out, 0);

    for (const GifFrame& frame : frames) {
        Put8(out, 0x21);
        Put8(out, 0xF9);
        Put8(out, 4);
        Put8(out, 0x04);  // leave the frame in place; no transparency
        Put16(out, frame.delayCentiseconds);
        Put8(out, 0);
        Put8(out, 0);

        Put8(out, 0x2C);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, width);
        Put16(out, height);
        Put8(out, 0);
        Bytes data = LzwGifBlocks(frame.indices);
        out.insert(out.end(), data.begin(), data.end());
    }
    Put8(out, 0x3B);
    return out;
}

}  // namespace artgen
