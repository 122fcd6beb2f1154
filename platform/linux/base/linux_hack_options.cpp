// Reading the hack options. Pure: no display, no settings.
#include "linux_hack_options.h"

#include <cstdint>

namespace lumo {

namespace {

// Turns the arguments and the value of $XSCREENSAVER_WINDOW into one HackOptions result. The first
// argument decides whether the line is in this syntax at all; after that, each argument is matched
// by OptionOf and its value checked by ParseCount or ParseWindowId. The target is chosen only once
// the whole line has been read: an explicit window id wins over the environment, which wins over
// the root option.
enum class Option { None, Root, WindowId, Count, Help, Version };

// The option an argument names and, for "--name=value", the value after '='.
Option OptionOf(const std::string& argument, std::string* inlineValue, bool* hasInlineValue) {
    std::string name = argument;
    *hasInlineValue = false;
    // Only a double dash allows an inline value: "--count=3" splits into "--count" and "3", while
    // "-root=1" stays whole and matches nothing.
    size_t equals = argument.find('=');
    if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
        name = argument.substr(0, equals);
        *inlineValue = argument.substr(equals + 1);
        *hasInlineValue = true;
    }
    // A flag takes no value, so "--root=1" counts as unknown.
    if (name == "--root" || name == "-root") return *hasInlineValue ? Option::None : Option::Root;
    if (name == "--window-id" || name == "-window-id") return Option::WindowId;
    // -count is left alone: "-c" is the Windows configuration switch.
    if (name == "--count") return Option::Count;
    if (name == "--help") return *hasInlineValue ? Option::None : Option::Help;
    if (name == "--version") return *hasInlineValue ? Option::None : Option::Version;
    return Option::None;
}

// Accepts exactly one digit: "0", "03", "10" and empty text are refused and leave the count
// untouched.
bool ParseCount(const std::string& text, int* count) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '9') return false;
    *count = text[0] - '0';
    return true;
}

// Starts from fresh options, so nothing parsed before the error reaches the caller.
HackOptions Failure(const std::string& message) {
    HackOptions options;
    options.action = HackOptions::Action::Error;
    options.error = message;
    return options;
}

}  // namespace

// Reads plain decimal, or hex after 0x, with no sign or spaces: "0x1F" gives 1 * 16 + 15 = 31. On
// failure the id keeps its old value.
bool ParseWindowId(const std::string& text, unsigned long* id) {
    // A bare "0x" is too short to count as hex, so it is read as decimal and fails at the x.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    size_t start = hex ? 2 : 0;
    if (text.size() <= start) return false;
    uint64_t value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * (hex ? 16 : 10) + uint64_t(digit);
        // Checking after each digit keeps the next multiplication far inside 64 bits, however long
        // the text: 4294967295 passes, 4294967296 is refused.
        if (value > UINT32_MAX) return false;
    }
    *id = static_cast<unsigned long>(value);
    return true;
}

HackOptions ParseHackOptions(int argc, const char* const* argv, const char* xscreensaverWindow) {
    HackOptions options;
    std::string value;
    bool hasValue = false;
    if (argc < 2) {
        // A locker such as xsecurelock starts its saver without arguments and
        // names the window in the environment only. The Windows hosts never
        // set it, so without it no arguments still mean the settings dialog.
        if (!xscreensaverWindow || !*xscreensaverWindow) return options;
        if (!ParseWindowId(xscreensaverWindow, &options.windowId))
            return Failure(std::string("$XSCREENSAVER_WINDOW holds no window id: '") + xscreensaverWindow + "'");
        options.action = HackOptions::Action::Run;
        options.target = HackOptions::Target::Window;
        return options;
    }
    // An unknown first argument, such as "/s", returns the default options rather than an error;
    // the same argument after "--root" is an error.
    if (OptionOf(argv[1], &value, &hasValue) == Option::None) return options;

    bool root = false, windowGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        Option option = OptionOf(argument, &value, &hasValue);
        if (option == Option::None) return Failure("unknown option '" + argument + "' (see --help)");
        // Returns at once, so arguments after it are not checked, but a bad one before it has
        // already failed.
        if (option == Option::Help || option == Option::Version) {
            options.action = option == Option::Help ? HackOptions::Action::Help : HackOptions::Action::Version;
            return options;
        }
        if (option == Option::Root) {
            root = true;
            continue;
        }
        // Error texts name the option without its inline value: "--count" for "--count=12".
        std::string name = hasValue ? argument.substr(0, argument.find('=')) : argument;
        if (!hasValue) {
            if (i + 1 >= argc) return Failure(name + " needs a value");
            // The next argument is taken whatever it looks like, so "--count --root" fails as a
            // bad count, not as a missing value.
            value = argv[++i];
        }
        if (option == Option::Count) {
            if (!ParseCount(value, &options.characterCount))
                return Failure(name + " takes a number from 1 to 9, not '" + value + "'");
        } else {
            if (!ParseWindowId(value, &options.windowId))
                return Failure(name + " takes a window id in decimal or 0x hex, not '" + value + "'");
            windowGiven = true;
        }
    }

    options.action = HackOptions::Action::Run;
    // The environment is parsed only when no id was given, so a malformed variable cannot fail a
    // run with an explicit window. With no window and no root option, the target keeps its
    // default.
    if (windowGiven) {
        options.target = HackOptions::Target::Window;
    } else if (xscreensaverWindow && *xscreensaverWindow) {
        // Under a daemon the window it names is the one to draw into, --root
        // or not: a window of our own would fight the daemon for the screen.
        if (!ParseWindowId(xscreensaverWindow, &options.windowId))
            return Failure(std::string("$XSCREENSAVER_WINDOW holds no window id: '") + xscreensaverWindow + "'");
        options.target = HackOptions::Target::Window;
    } else if (root) {
        options.target = HackOptions::Target::Root;
    }
    return options;
}

std::string HackUsage(const std::string& name) {
    return "Usage: " + name + " [--root | --window-id ID] [--count N]\n"
           "       " + name + " [/s | /c | /p HANDLE | /a]\n"
           "Lumo screen saver: small witches walk across a picture of the desktop.\n"
           "\n"
           "Screen-saver daemon (xscreensaver) options:\n"
           "  --root, -root            draw into $XSCREENSAVER_WINDOW, or the root window\n"
           "  --window-id ID, -window-id ID\n"
           "                           draw into window ID (decimal or 0x hex)\n"
           "  --count N                N characters (1 to 9) for this run; the setting\n"
           "                           stays as it is. Without a window (none named,\n"
           "                           no $XSCREENSAVER_WINDOW): full screen.\n"
           "  --help                   show this help and exit\n"
           "  --version                show the version and exit\n"
           "\n"
           "Windows switches:\n"
           "  /s                       full-screen saver; any key, click or move ends it\n"
           "  /c, or nothing           the settings dialog (number of characters); with\n"
           "                           nothing but $XSCREENSAVER_WINDOW set, as --root\n"
           "  /p HANDLE                preview inside window HANDLE (decimal)\n"
           "  /a                       password request (declined)\n"
           "\n"
           "Settings: $XDG_CONFIG_HOME/lumo-saver/user.reg (~/.config without it).\n"
           "Exit status: 0 when it ran or ended normally, 2 for bad options.\n";
}

}  // namespace lumo
