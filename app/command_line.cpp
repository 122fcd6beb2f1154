// Reading the command line: switch letters and the preview's host handle.
#include "app/command_line.h"

#include <cstdint>

namespace {

// Letters compare without regard to case.
int SwitchCharacter(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

constexpr int64_t kLowest = -2147483648LL;  // the most negative 32-bit value
constexpr int64_t kHighest = 4294967295LL;  // the largest unsigned 32-bit value

}  // namespace

int MatchSwitch(LPCSTR argument, LPCSTR letter) {
    if (!argument) argument = "";
    if (!letter) letter = "";
    if (*argument == '-' || *argument == '/') ++argument;
    unsigned char first = static_cast<unsigned char>(*argument);
    unsigned char wanted = static_cast<unsigned char>(*letter);
    // A byte from 0x80 up begins a multi-byte character, never a switch letter.
    if (first >= 0x80 || wanted >= 0x80) return 0;
    return SwitchCharacter(first) == SwitchCharacter(wanted) ? 1 : 0;
}

HWND PreviewHandleFromText(LPCSTR text) {
    if (!text) return nullptr;
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';

    int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > kHighest) return nullptr;  // stops long before int64_t could overflow
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value < kLowest) return nullptr;
    // As on Windows, a handle is its 32-bit value sign-extended to pointer width.
    int32_t handleBits = static_cast<int32_t>(static_cast<uint32_t>(value));
    return reinterpret_cast<HWND>(static_cast<intptr_t>(handleBits));
}
