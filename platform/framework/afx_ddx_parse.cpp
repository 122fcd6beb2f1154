// Reading an unsigned number out of an edit field's text.
#include "afx_ddx_parse.h"

#include <cstdint>

namespace lumo {
namespace {

// As on Windows, the exchange reads the field into a 32-character buffer.
constexpr size_t kMaxCharacters = 31;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseDdxUnsigned(std::string_view text, UINT* value) {
    text = text.substr(0, kMaxCharacters);
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos == text.size() || !IsDigit(text[pos])) return false;

    uint64_t number = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        number = number * 10 + uint64_t(text[pos] - '0');
        // A number beyond 32 bits is refused rather than wrapped.
        if (number > UINT32_MAX) return false;
    }
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos != text.size()) return false;
    *value = UINT(number);
    return true;
}

}  // namespace lumo
