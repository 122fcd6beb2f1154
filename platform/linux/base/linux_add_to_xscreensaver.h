// --add-to-xscreensaver: puts the hack into the programs: list of the
// user's ~/.xscreensaver, so that xscreensaver-settings lists it. A missing
// file is created with the daemon's default list (from its app-defaults
// file, looked for in $XAPPLRESDIR first, as the X toolkit does); the file
// is replaced atomically, keeping its owner and mode (through a link, the
// file the link names). A file it does not understand, a read-only file or
// any failure leaves everything as it was.
#pragma once

#include <string>

namespace lumo {

// The command the list gets: the daemon looks it up in its hack folder.
inline constexpr char kXscreensaverCommand[] = "lumo --root";

// Does it, saying what it did on standard output, or on standard error
// (each message begun with `programName`) why it did nothing; returns the
// exit code: 0 when the list has the hack, 1 otherwise.
int AddToXscreensaver(const std::string& programName);

}  // namespace lumo
