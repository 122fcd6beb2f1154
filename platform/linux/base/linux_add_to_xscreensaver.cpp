// Adding the hack to ~/.xscreensaver: finding the files, reading them, and
// replacing the settings file atomically.
#include "linux_add_to_xscreensaver.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "linux_xscreensaver_settings.h"

namespace lumo {

namespace {

// Larger than any settings file; a file beyond it is not one.
constexpr size_t kLargestSettings = 4 << 20;

// Starting text when no settings file exists yet, so a new file goes through the same AddProgram
// edit as one read from disk.
const char kNewFileHeader[] =
    "# XScreenSaver Preferences File\n"
    "# Written by lumo-saver --add-to-xscreensaver: the daemon's default list of\n"
    "# programs, and Lumo. Every other setting is the daemon's default.\n";

// A set but empty HOME counts as unset and falls back to the password database. An empty result
// means neither source named a folder, which AddToXscreensaver refuses.
std::string HomeFolder() {
    const char* home = getenv("HOME");
    if (home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// The whole file; false when it cannot be read or is too large.
bool ReadFile(const std::string& path, std::string* text) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    text->clear();
    char buffer[65536];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, file)) > 0) {
        text->append(buffer, count);
        // Checked after the append, so the text can pass the limit by up to one buffer before
        // reading stops; the test below then rejects it.
        if (text->size() > kLargestSettings) break;
    }
    // fread returns 0 both at the end of the file and on an error, so ferror has to tell them
    // apart.
    bool read = !ferror(file) && text->size() <= kLargestSettings;
    fclose(file);
    return read;
}

// The programs: list of the daemon's defaults; "" when none is found.
std::string DaemonDefaultPrograms() {
    std::vector<std::string> folders;
    const char* userFolder = getenv("XAPPLRESDIR");
    if (userFolder && *userFolder) folders.push_back(userFolder);
    for (const char* folder : {"/etc/X11/app-defaults", "/usr/share/X11/app-defaults", "/usr/lib/X11/app-defaults"})
        folders.push_back(folder);
    // The first folder that yields a non-empty list wins; an unreadable file or one without the
    // resource just moves the search on.
    for (const std::string& folder : folders) {
        std::string text;
        if (!ReadFile(folder + "/XScreenSaver", &text)) continue;
        std::string programs = DefaultProgramsResource(text);
        if (!programs.empty()) return programs;
    }
    return "";
}

// write may take only part of the text, so each round resumes at the offset reached: if 4096 of
// 10000 bytes went out, the next call offers the remaining 5904. An interrupted call is repeated,
// and a count of 0 fails rather than looping forever.
bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += size_t(count);
    }
    return true;
}

// Replaces `path` with `text` through a new file beside it, renamed over it
// once complete, with `mode` and the owner `owner`/`group`; "" when done,
// else what failed.
std::string ReplaceFile(const std::string& path, const std::string& text, mode_t mode, uid_t owner, gid_t group) {
    // Keeps the trailing slash. The temporary file must share the target's folder because rename
    // cannot cross file systems.
    std::string folder = path.substr(0, path.rfind('/') + 1);
    std::string pattern = folder + ".xscreensaver.lumo-XXXXXX";
    // mkstemp overwrites the XXXXXX in place, so it needs a writable, null-terminated buffer.
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    int fd = mkstemp(temporary.data());
    if (fd < 0) return std::string("cannot write in ") + folder + ": " + strerror(errno);
    std::string failure;
    // The chain stops at the first failure. mkstemp creates the file with owner-only access, hence
    // the explicit mode, and fsync comes before the rename so that the new name never stands for
    // unwritten data.
    if (!WriteAll(fd, text)) failure = std::string("cannot write: ") + strerror(errno);
    else if (fchmod(fd, mode) != 0) failure = std::string("cannot set its mode: ") + strerror(errno);
    else if (fchown(fd, owner, group) != 0) failure = std::string("cannot keep its owner: ") + strerror(errno);
    else if (fsync(fd) != 0) failure = std::string("cannot write: ") + strerror(errno);
    // Closes on every path, but reports a close error only when no earlier failure would be hidden
    // by it.
    if (close(fd) != 0 && failure.empty()) failure = std::string("cannot write: ") + strerror(errno);
    if (failure.empty() && rename(temporary.data(), path.c_str()) != 0)
        failure = std::string("cannot replace it: ") + strerror(errno);
    // After a successful rename the temporary name no longer exists; after any failure it is
    // removed and the target is still the old file.
    if (!failure.empty()) unlink(temporary.data());
    return failure;
}

int Refuse(const std::string& programName, const std::string& path, const std::string& why) {
    fprintf(stderr, "%s: %s: %s; nothing changed\n", programName.c_str(), path.c_str(), why.c_str());
    return 1;
}

}  // namespace

// Everything is worked out in memory first; ReplaceFile is the only step that writes, which is why
// each refusal can say that nothing changed.
int AddToXscreensaver(const std::string& programName) {
    std::string home = HomeFolder();
    if (home.empty()) return Refuse(programName, "~/.xscreensaver", "no home folder ($HOME is not set)");
    std::string shown = home + "/.xscreensaver";
    std::string path = shown;

    // lstat reports on a link itself, where stat would silently follow it.
    struct stat status {};
    bool exists = lstat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return Refuse(programName, shown, strerror(errno));
    if (exists && S_ISLNK(status.st_mode)) {
        // A link (a settings folder kept elsewhere): the file it names is the one to change.
        char target[PATH_MAX];
        // stat refills status from the target, so the checks, mode and owner below are those of
        // the real file. Renaming over the link's own path would replace the link.
        if (!realpath(shown.c_str(), target) || stat(target, &status) != 0)
            return Refuse(programName, shown, "a link to a file that is not there");
        path = target;
    }
    std::string settings = kNewFileHeader;
    mode_t mode = 0666;
    uid_t owner = getuid();
    gid_t group = getgid();
    if (exists) {
        if (!S_ISREG(status.st_mode)) return Refuse(programName, shown, "not a regular file");
        // Renaming needs write access only to the folder, so a read-only file would be replaced
        // without this test. The mode bit is checked too because access succeeds for root
        // regardless.
        if (!(status.st_mode & S_IWUSR) || access(path.c_str(), W_OK) != 0)
            return Refuse(programName, shown, "read-only");
        if (!ReadFile(path, &settings)) return Refuse(programName, shown, "cannot read it");
        mode = status.st_mode & 07777;
        owner = status.st_uid;
        group = status.st_gid;
    } else {
        // umask can only be read by setting it, so it is put back at once. fchmod ignores the
        // mask, so it is applied here: 0666 with mask 022 gives 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }

    ProgramsEdit edit = AddProgram(settings, DaemonDefaultPrograms(), kXscreensaverCommand);
    switch (edit.outcome) {
        case ProgramsEdit::Outcome::AlreadyListed:
            printf("%s lists Lumo already; nothing changed.\n", shown.c_str());
            return 0;
        case ProgramsEdit::Outcome::Unreadable:
            return Refuse(programName, shown, "not understood (" + edit.problem + ")");
        case ProgramsEdit::Outcome::NoDefaults:
            return Refuse(programName, shown,
                          "xscreensaver's default settings (app-defaults/XScreenSaver) are not installed");
        case ProgramsEdit::Outcome::Added: break;
    }
    std::string failure = ReplaceFile(path, edit.text, mode, owner, group);
    if (!failure.empty()) return Refuse(programName, shown, failure);
    if (exists)
        printf("Added \"%s\" to the programs in %s; choose Lumo in xscreensaver-settings.\n", kXscreensaverCommand,
               shown.c_str());
    else
        printf("Created %s with the daemon's programs and \"%s\"; choose Lumo in xscreensaver-settings.\n",
               shown.c_str(), kXscreensaverCommand);
    return 0;
}

}  // namespace lumo
