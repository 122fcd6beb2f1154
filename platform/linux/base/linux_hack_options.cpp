// Reading the command-line options. Pure: no display, no settings.
#include "linux_hack_options.h"

#include <cstdint>
#include <vector>

namespace lumo {

namespace {

// One reading: the result so far and what the target is chosen from.
struct Reading {
    HackOptions options;
    bool root = false;
    bool windowGiven = false;
};

// Takes an option with its value ("" for an option without one); returns
// what was wrong with it, or "" when it was taken.
using TakeOption = std::string (*)(const std::string& name, const std::string& value, Reading* reading);

struct OptionEntry {
    const char* names;      // every spelling, separated by spaces; --help shows them in this order
    const char* valueName;  // the value's name in --help for an option that takes one, else null
    const char* help;       // --help's text; each '\n' begins a line of its own
    TakeOption take;
};

std::string TakeRoot(const std::string&, const std::string&, Reading* reading) {
    reading->root = true;
    return "";
}

std::string TakeWindowId(const std::string& name, const std::string& value, Reading* reading) {
    if (!ParseWindowId(value, &reading->options.windowId))
        return name + " takes a window id in decimal or 0x hex, not '" + value + "'";
    reading->windowGiven = true;
    return "";
}

// A value of one digit from `lowest` to `highest` into *field.
std::string TakeDigit(const std::string& name, const std::string& value, char lowest, char highest, int* field) {
    if (value.size() != 1 || value[0] < lowest || value[0] > highest)
        return name + " takes a number from " + lowest + " to " + highest + ", not '" + value + "'";
    *field = value[0] - '0';
    return "";
}

std::string TakeCount(const std::string& name, const std::string& value, Reading* reading) {
    return TakeDigit(name, value, '1', '9', &reading->options.characterCount);
}

template <ForcedBackend backend>
std::string TakeBackend(const std::string&, const std::string&, Reading* reading) {
    ForcedBackend& chosen = reading->options.backend;
    if (chosen != ForcedBackend::Automatic && chosen != backend) return "--x11 and --wayland exclude each other";
    chosen = backend;
    return "";
}

std::string TakeScale(const std::string& name, const std::string& value, Reading* reading) {
    return TakeDigit(name, value, '1', '4', &reading->options.characterScale);
}

template <HackOptions::Action action>
std::string TakeAction(const std::string&, const std::string&, Reading* reading) {
    reading->options.action = action;
    return "";
}

// Every option. -count is left out: "-c" is the Windows configuration switch.
const OptionEntry kOptions[] = {
    {"--root -root", nullptr, "draw into $XSCREENSAVER_WINDOW, or the root window", TakeRoot},
    {"--window-id -window-id", "ID", "draw into window ID (decimal or 0x hex)", TakeWindowId},
    {"--count", "N",
     "N characters (1 to 9) for this run; the setting\n"
     "stays as it is. Without a window (none named,\n"
     "no $XSCREENSAVER_WINDOW): full screen.",
     TakeCount},
    {"--wayland", nullptr,
     "the full-screen saver (or --root) on the Wayland\n"
     "compositor; the default where it offers the layer\n"
     "shell. On its own: full screen.",
     TakeBackend<ForcedBackend::Wayland>},
    {"--x11", nullptr, "the same on the X server (also XWayland)", TakeBackend<ForcedBackend::X11>},
    {"--scale", "N",
     "characters N times their size (1 to 4), nearest\n"
     "neighbour; without it each monitor's density\n"
     "chooses (2 on 4K at over 144 pixels per inch)",
     TakeScale},
    {"--add-to-xscreensaver", nullptr, "add Lumo to the programs of ~/.xscreensaver and exit",
     TakeAction<HackOptions::Action::AddToXscreensaver>},
    {"--help -help -h", nullptr, "show this help and exit", TakeAction<HackOptions::Action::Help>},
    {"--version", nullptr, "show the version and exit", TakeAction<HackOptions::Action::Version>},
};

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text; *c; ++c) {
        if (*c != ' ') {
            word += *c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

const OptionEntry* FindOption(const std::string& name) {
    for (const OptionEntry& entry : kOptions)
        for (const std::string& spelling : Words(entry.names))
            if (spelling == name) return &entry;
    return nullptr;
}

// An argument split into its name and, for "--name=value", the value.
struct Argument {
    std::string name;
    std::string value;
    bool hasValue = false;
};

Argument Split(const std::string& text) {
    Argument argument{text, "", false};
    size_t equals = text.find('=');
    if (text.rfind("--", 0) == 0 && equals != std::string::npos) {
        argument.name = text.substr(0, equals);
        argument.value = text.substr(equals + 1);
        argument.hasValue = true;
    }
    return argument;
}

// Ours: one of the options, or any other long option ("--name", unknown).
// "--s" and the like stay Windows switches that end the program at once.
bool IsOurs(const std::string& text) {
    return FindOption(Split(text).name) || (text.rfind("--", 0) == 0 && text.size() > 3);
}

// Starts from fresh options, so nothing parsed before the error reaches the caller.
HackOptions Failure(const std::string& message) {
    HackOptions options;
    options.action = HackOptions::Action::Error;
    options.error = message;
    return options;
}

// A locker such as xsecurelock starts its saver without arguments and names
// the window in the environment only. The Windows hosts never set it, so
// without it no arguments still mean the settings dialog.
HackOptions ReadEnvironmentOnly(const char* xscreensaverWindow) {
    HackOptions options;
    if (!xscreensaverWindow || !*xscreensaverWindow) return options;
    if (!ParseWindowId(xscreensaverWindow, &options.windowId))
        return Failure(std::string("$XSCREENSAVER_WINDOW holds no window id: '") + xscreensaverWindow + "'");
    options.action = HackOptions::Action::Run;
    options.target = HackOptions::Target::Window;
    return options;
}

// The window to draw into, once every option is read.
HackOptions ChooseTarget(Reading reading, const char* xscreensaverWindow) {
    HackOptions& options = reading.options;
    if (reading.windowGiven) {
        options.target = HackOptions::Target::Window;
    } else if (xscreensaverWindow && *xscreensaverWindow) {
        // Under a daemon the window it names is the one to draw into, --root
        // or not: a window of our own would fight the daemon for the screen.
        if (!ParseWindowId(xscreensaverWindow, &options.windowId))
            return Failure(std::string("$XSCREENSAVER_WINDOW holds no window id: '") + xscreensaverWindow + "'");
        options.target = HackOptions::Target::Window;
    } else if (reading.root) {
        options.target = HackOptions::Target::Root;
    }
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

namespace {

bool NamesBackend(const std::string& text) {
    const OptionEntry* entry = FindOption(text);
    return entry && (entry->take == TakeBackend<ForcedBackend::X11> || entry->take == TakeBackend<ForcedBackend::Wayland>);
}

// "--wayland /s": the window system named before a Windows switch, which
// then decides as without it. False when no Windows switch follows.
bool ReadBackendBeforeSwitch(int argc, const char* const* argv, HackOptions* options) {
    int first = 1;
    while (first < argc && NamesBackend(argv[first])) ++first;
    if (first == 1 || first >= argc || IsOurs(argv[first])) return false;
    Reading reading;
    for (int i = 1; i < first; ++i) {
        std::string problem = FindOption(argv[i])->take(argv[i], "", &reading);
        if (!problem.empty()) {
            *options = Failure(problem);
            return true;
        }
    }
    *options = HackOptions();
    options->backend = reading.options.backend;
    options->firstSwitch = first;
    return true;
}

}  // namespace

HackOptions ParseHackOptions(int argc, const char* const* argv, const char* xscreensaverWindow) {
    if (argc < 2) return ReadEnvironmentOnly(xscreensaverWindow);
    if (!IsOurs(argv[1])) return HackOptions();
    HackOptions beforeSwitch;
    if (ReadBackendBeforeSwitch(argc, argv, &beforeSwitch)) return beforeSwitch;

    Reading reading;
    reading.options.action = HackOptions::Action::Run;
    for (int i = 1; i < argc; ++i) {
        Argument argument = Split(argv[i]);
        const OptionEntry* entry = FindOption(argument.name);
        if (!entry) return Failure("unknown option '" + std::string(argv[i]) + "' (see --help)");
        if (!entry->valueName && argument.hasValue) return Failure(argument.name + " takes no value");
        if (entry->valueName && !argument.hasValue) {
            if (i + 1 >= argc) return Failure(argument.name + " needs a value");
            argument.value = argv[++i];
        }
        std::string problem = entry->take(argument.name, argument.value, &reading);
        if (!problem.empty()) return Failure(problem);
        // Help and version answer at once, whatever follows.
        HackOptions::Action action = reading.options.action;
        if (action == HackOptions::Action::Help || action == HackOptions::Action::Version) return reading.options;
    }
    if (reading.options.action == HackOptions::Action::AddToXscreensaver && argc > 2)
        return Failure("--add-to-xscreensaver takes no other option");
    return ChooseTarget(reading, xscreensaverWindow);
}

std::string HackUsage(const std::string& name) {
    const size_t helpColumn = 27;
    std::string usage = "Usage: " + name + " [OPTION]...\n"
                        "       " + name + " [/s | /c | /p HANDLE | /a]\n"
                        "Lumo screen saver: small witches walk across a picture of the desktop.\n"
                        "\n"
                        "Options (the window options as screen-saver daemons such as xscreensaver\n"
                        "pass them):\n";
    for (const OptionEntry& entry : kOptions) {
        std::string spellings;
        for (const std::string& spelling : Words(entry.names)) {
            if (!spellings.empty()) spellings += ", ";
            spellings += spelling + (entry.valueName ? std::string(" ") + entry.valueName : "");
        }
        std::string line = "  " + spellings;
        if (line.size() + 1 > helpColumn) {
            usage += line + "\n";
            line.clear();
        }
        for (const char* text = entry.help; *text;) {
            const char* end = text;
            while (*end && *end != '\n') ++end;
            line.resize(helpColumn, ' ');
            usage += line + std::string(text, end) + "\n";
            line.clear();
            text = *end ? end + 1 : end;
        }
    }
    return usage +
           "\n"
           "Windows switches:\n"
           "  /s                       full-screen saver; any key, click or move ends it\n"
           "  /c, or nothing           the settings dialog (number of characters); with\n"
           "                           nothing but $XSCREENSAVER_WINDOW set, as --root\n"
           "  /p HANDLE                preview inside window HANDLE (decimal)\n"
           "  /a                       password request (declined)\n"
           "\n"
           "Settings: $XDG_CONFIG_HOME/lumo-saver/user.reg (~/.config without it).\n"
           "Exit status: 0 when it ran or ended normally; 1 when the display cannot be\n"
           "opened or ~/.xscreensaver cannot be changed; 2 for bad options, or when\n"
           "the window system named cannot start. Run by a daemon, it ends by the\n"
           "signal that stopped it.\n";
}

}  // namespace lumo
