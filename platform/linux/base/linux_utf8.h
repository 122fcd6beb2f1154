// Appending one Unicode code point to a UTF-8 string.
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// Appends the UTF-8 form of `code` (at most U+10FFFF; the caller rejects
// surrogates and anything larger).
inline void AppendUtf8(std::string& utf8, uint32_t code) {
    if (code < 0x80) {
        utf8.push_back(char(code));
    } else if (code < 0x800) {
        utf8.push_back(char(0xC0 | (code >> 6)));
        utf8.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        utf8.push_back(char(0xE0 | (code >> 12)));
        utf8.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        utf8.push_back(char(0x80 | (code & 0x3F)));
    } else {
        utf8.push_back(char(0xF0 | (code >> 18)));
        utf8.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        utf8.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        utf8.push_back(char(0x80 | (code & 0x3F)));
    }
}

}  // namespace lumo
