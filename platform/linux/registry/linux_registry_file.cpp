// Reading the registry store, and replacing it atomically under a lock.
#include "linux_registry_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lumo {
namespace {

constexpr const char* kFolderName = "lumo-saver";
constexpr const char* kStoreName = "user.reg";
constexpr const char* kLockName = "user.reg.lock";
constexpr const char* kTempPrefix = "user.reg.tmp-";
// A store this large was not written by us; it is not read, nor replaced.
constexpr off_t kMaxStoreBytes = 16 * 1024 * 1024;

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, reporting whether the close itself succeeded.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int fd_;
};

LSTATUS ErrorFromErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_WRITE_FAULT;
    }
}

std::string ConfigHome() {
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the base-directory rules say.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config";
    const passwd* user = getpwuid(getuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/') return std::string(user->pw_dir) + "/.config";
    return {};
}

// mkdir -p with mode 0700 for every folder it has to make.
bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

enum class ReadResult { kRead, kMissing, kUnreadable };

ReadResult ReadWholeFile(const std::string& path, std::string* text) {
    // O_NONBLOCK so that a fifo in the store's place cannot hang the reader.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kUnreadable;
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxStoreBytes)
        return ReadResult::kUnreadable;
    text->clear();
    char buffer[8192];
    for (;;) {
        ssize_t got = read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ReadResult::kUnreadable;
        if (got == 0) break;
        text->append(buffer, size_t(got));
        if (text->size() > size_t(kMaxStoreBytes)) return ReadResult::kUnreadable;
    }
    return ReadResult::kRead;
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        ssize_t put = write(fd, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = ENOSPC;
            return false;
        }
        written += size_t(put);
    }
    return true;
}

// Temporary files left by a writer that died before its rename. Only called
// under the writers' lock, so no live writer owns one.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    size_t prefixLength = strlen(kTempPrefix);
    while (dirent* item = readdir(dir)) {
        if (strncmp(item->d_name, kTempPrefix, prefixLength) == 0)
            unlinkat(dirfd(dir), item->d_name, 0);
    }
    closedir(dir);
}

// Writes the text to a new file beside the store, syncs it, renames it over
// the store and syncs the folder, so that a crash at any moment leaves
// either the old store or the new one.
LSTATUS ReplaceStore(const std::string& folder, const std::string& text) {
    std::string tempPath = folder + "/" + kTempPrefix + "XXXXXX";
    FileDescriptor temp(mkostemp(&tempPath[0], O_CLOEXEC));
    if (temp.get() < 0) return ErrorFromErrno(errno);

    bool written = fchmod(temp.get(), 0600) == 0 && WriteAll(temp.get(), text) && fsync(temp.get()) == 0;
    int error = errno;
    if (written && !temp.Close()) {
        written = false;
        error = errno;
    }
    std::string storePath = folder + "/" + kStoreName;
    if (written && rename(tempPath.c_str(), storePath.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(tempPath.c_str());
        return ErrorFromErrno(error);
    }
    FileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) fsync(dir.get());
    return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryStoreFolder() {
    std::string home = ConfigHome();
    if (home.empty()) return {};
    return home + "/" + kFolderName;
}

RegDocument ReadRegistryStore() {
    std::string folder = RegistryStoreFolder();
    std::string text;
    if (folder.empty() || ReadWholeFile(folder + "/" + kStoreName, &text) != ReadResult::kRead) return {};
    return RegDocument::Parse(text);
}

LSTATUS UpdateRegistryStore(const RegistryEdit& edit) {
    std::string folder = RegistryStoreFolder();
    if (folder.empty()) return ERROR_ACCESS_DENIED;
    if (!MakeFolders(folder)) return ErrorFromErrno(errno);

    std::string lockPath = folder + "/" + kLockName;
    FileDescriptor lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0) return ErrorFromErrno(errno);
    while (flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return ErrorFromErrno(errno);
    }

    std::string text;
    ReadResult read = ReadWholeFile(folder + "/" + kStoreName, &text);
    if (read == ReadResult::kUnreadable) return ERROR_ACCESS_DENIED;
    RegDocument document = RegDocument::Parse(read == ReadResult::kRead ? text : std::string());

    bool changed = true;
    LSTATUS result = edit(document, &changed);
    if (result != ERROR_SUCCESS || !changed) return result;

    RemoveStaleTemporaries(folder);
    return ReplaceStore(folder, document.Serialise());
}

}  // namespace lumo
