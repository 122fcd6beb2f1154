// Store files in 8-bit text or in UTF-16LE, to the document's 8-bit text and
// back.
#include "linux_registry_encoding.h"

#include <cstdint>

namespace lumo {
namespace {

// Converts a store file's raw bytes to the 8-bit text the document is parsed from, and that text
// back to bytes. The byte order mark decides the path: bytes behind it are decoded unit by unit
// into UTF-8, others pass through unchanged once checked for NUL. The encoding found on reading
// has to be handed back on writing, since the mark is dropped from the text and only that value
// brings it back. Both UTF-16 directions refuse malformed input instead of substituting
// characters, so what is accepted survives the round trip.
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(uint32_t code, std::string* out) {
    if (code < 0x80) {
        out->push_back(char(code));
    } else if (code < 0x800) {
        out->push_back(char(0xC0 | (code >> 6)));
        out->push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(char(0xE0 | (code >> 12)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(char(0x80 | (code & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (code >> 18)));
        out->push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(char(0x80 | (code & 0x3F)));
    }
}

void AppendUtf16Le(uint32_t unit, std::string* out) {
    out->push_back(char(unit & 0xFF));
    out->push_back(char(unit >> 8));
}

bool DecodeUtf16Le(std::string_view bytes, std::string* text) {
    // An even size also keeps unitAt's second byte in bounds.
    if (bytes.size() % 2 != 0) return false;
    text->clear();
    text->reserve(bytes.size() / 2);
    // The uint8_t casts keep bytes from 0x80 up from sign-extending into the higher bits.
    auto unitAt = [&](size_t i) { return uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8; };
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t code = unitAt(i);
        if (code == 0 || IsLowSurrogate(code)) return false;
        if (IsHighSurrogate(code)) {
            if (i + 2 >= bytes.size() || !IsLowSurrogate(unitAt(i + 2))) return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(code, text);
    }
    return true;
}

// The next code point of UTF-8 text at *pos, or false for bytes that are
// not well-formed UTF-8 (overlong forms, surrogates and values past
// U+10FFFF included).
bool NextUtf8(std::string_view text, size_t* pos, uint32_t* code) {
    uint8_t lead = uint8_t(text[*pos]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || *pos + length > text.size()) return false;
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        uint8_t next = uint8_t(text[*pos + i]);
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3F);
    }
    // Indexed by length; C0 80 decodes to 0, below the 0x80 a two-byte form must reach, and is
    // refused.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *pos += length;
    *code = value;
    return true;
}

bool EncodeUtf16Le(std::string_view text, std::string* bytes) {
    bytes->assign(kUtf16LeMark);
    // Enough for any text: one to three UTF-8 bytes become two, and four become four.
    bytes->reserve(2 + text.size() * 2);
    for (size_t pos = 0; pos < text.size();) {
        uint32_t code = 0;
        // NUL is refused because DecodeStore would reject the file when read again.
        if (!NextUtf8(text, &pos, &code) || code == 0) return false;
        if (code >= 0x10000) {
            AppendUtf16Le(0xD800 + ((code - 0x10000) >> 10), bytes);
            AppendUtf16Le(0xDC00 + ((code - 0x10000) & 0x3FF), bytes);
        } else {
            AppendUtf16Le(code, bytes);
        }
    }
    return true;
}

}  // namespace

bool DecodeStore(std::string_view bytes, StoreEncoding* encoding, std::string* text) {
    // Input shorter than the mark compares unequal, so an empty file reads as empty 8-bit text.
    if (bytes.substr(0, kUtf16LeMark.size()) == kUtf16LeMark) {
        *encoding = StoreEncoding::kUtf16Le;
        return DecodeUtf16Le(bytes.substr(kUtf16LeMark.size()), text);
    }
    // A NUL never belongs to registry text: this is UTF-16 without its mark,
    // UTF-32, or no text at all.
    if (bytes.find('\0') != std::string_view::npos) return false;
    *encoding = StoreEncoding::kEightBit;
    text->assign(bytes);
    return true;
}

bool EncodeStore(std::string_view text, StoreEncoding encoding, std::string* bytes) {
    if (encoding == StoreEncoding::kUtf16Le) return EncodeUtf16Le(text, bytes);
    bytes->assign(text);
    return true;
}

}  // namespace lumo
