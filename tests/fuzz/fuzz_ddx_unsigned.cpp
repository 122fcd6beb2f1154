// Fuzzes the edit field's unsigned-number rule with arbitrary field text,
// against a reading of the same rule with the C library: only the first 31
// characters count; blanks around the number are skipped; digits only; the
// value must fit in 32 bits; a refused text leaves the value as it was.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/framework/afx_ddx_parse.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool ReadByStrtoull(std::string_view field, UINT* value) {
    std::string text(field.substr(0, 31));
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    std::string digits = text.substr(first, last - first);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    unsigned long long number = std::strtoull(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || number > UINT32_MAX) return false;
    *value = UINT(number);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view field(reinterpret_cast<const char*>(data), size);
    constexpr UINT kUntouched = 0xA5A5A5A5u;
    UINT parsed = kUntouched;
    const bool accepted = lumo::ParseDdxUnsigned(field, &parsed);
    UINT expected = kUntouched;
    Require(accepted == ReadByStrtoull(field, &expected));
    Require(parsed == expected);

    // Text past the 31st character is never read.
    std::string longer(field.substr(0, 31));
    if (longer.size() == 31) {
        UINT again = kUntouched;
        Require(lumo::ParseDdxUnsigned(longer + "x-9", &again) == accepted && again == parsed);
    }
    return 0;
}
