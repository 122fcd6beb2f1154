// Adding a program to xscreensaver's settings text (~/.xscreensaver), as
// the daemon reads it: X resource lines "name: value", comments beginning
// with '#' or '!', a backslash at the end of a line continuing it on the
// next; the value of programs: lists one command per "\n". Pure: text in,
// text out; every line but the list's last stays byte for byte as it was.
#pragma once

#include <string>

namespace lumo {

struct ProgramsEdit {
    enum class Outcome {
        Added,          // `text` is the new settings text
        AlreadyListed,  // a command of that program is in the list (enabled or not)
        NoDefaults,     // the text has no list and the daemon's defaults gave none
        Unreadable,     // `problem` says which line is not understood
    };
    Outcome outcome = Outcome::Unreadable;
    std::string text;
    std::string problem;
};

// Adds `command` (its first word the program's name, as "lumo --root") as
// the last entry of the programs: list of `settings`. A text without that
// list gets `defaultPrograms` (the list of the daemon's defaults, as
// DefaultProgramsResource gives it) appended first, since the daemon's
// list is then the one in use.
ProgramsEdit AddProgram(const std::string& settings, const std::string& defaultPrograms, const std::string& command);

// The *programs: resource of the daemon's app-defaults file, written as
// ~/.xscreensaver writes it ("programs:" and its continuation lines, each
// ending in a newline); "" when the file has none.
std::string DefaultProgramsResource(const std::string& appDefaults);

}  // namespace lumo
