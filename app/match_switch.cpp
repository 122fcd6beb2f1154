#include "app/match_switch.h"

namespace {

// Letters compare without regard to case.
int SwitchCharacter(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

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
