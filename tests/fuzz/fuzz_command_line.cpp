// Fuzzes the command-line readers with arbitrary arguments: the switch
// matcher and the preview switch's window handle. Besides the sanitizers'
// checks, each must give the same answer for inputs that only differ where
// the reader does not look.
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/command_line.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string SwapAsciiCase(std::string text) {
    for (char& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalpha(u)) c = char(std::islower(u) ? std::toupper(u) : std::tolower(u));
    }
    return text;
}

// The same reading done by the C library: a decimal number in the signed or
// unsigned 32-bit range, sign-extended as a handle; anything else is none.
HWND HandleByStrtoll(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE) return nullptr;
    if (value < -2147483648LL || value > 4294967295LL) return nullptr;
    return reinterpret_cast<HWND>(intptr_t(int32_t(uint32_t(value))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the switch letter; the rest is the argument, cut
    // at its first zero as a command line would be.
    const char letters[] = {'c', 'p', 's', 'a', 'C', 'S', char(data[0])};
    const std::string letter(1, letters[data[0] % sizeof letters]);
    std::string argument(reinterpret_cast<const char*>(data + 1), size - 1);
    argument = argument.c_str();

    int matched = MatchSwitch(argument.c_str(), letter.c_str());
    Require(matched == 0 || matched == 1);
    Require(MatchSwitch(SwapAsciiCase(argument).c_str(), letter.c_str()) == matched);
    // Only the first character after one "-" or "/" counts.
    size_t significant = (argument[0] == '-' || argument[0] == '/') ? 2 : 1;
    if (argument.size() >= significant) {
        Require(MatchSwitch((argument + "x:1234").c_str(), letter.c_str()) == matched);
        Require(MatchSwitch(argument.substr(0, significant).c_str(), letter.c_str()) == matched);
    }

    HWND handle = PreviewHandleFromText(argument.c_str());
    Require(handle == HandleByStrtoll(argument));
    // Reading stops at the first character that cannot continue the number.
    Require(PreviewHandleFromText((argument + "x7").c_str()) == handle);
    Require(PreviewHandleFromText((" \t" + argument).c_str()) == handle);
    return 0;
}
