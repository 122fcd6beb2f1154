// Reading the registry store, and replacing it under the writers' lock.
#include "linux_registry_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace lumo {
namespace {

constexpr const char* kFolderName = "lumo-saver";
constexpr const char* kStoreName = "user.reg";
constexpr const char* kLockName = "user.reg.lock";
// The program's own store is a few hundred bytes. A file larger than this
// was not written by it: it is not read, nor replaced, and no write makes
// the store grow past it.
constexpr off_t kMaxStoreBytes = 1024 * 1024;

std::atomic<size_t> readCount{0};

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

std::string StorePath(const std::string& folder) { return folder + "/" + kStoreName; }

// mkdir -p with mode 0700 for every folder it has to make; each one made
// belongs to the owner of the folder it is made in.
bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) == 0) {
            struct stat parent {};
            FileDescriptor made(open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            std::string parentPath = prefix.substr(0, prefix.rfind('/'));
            if (made.get() >= 0 && stat(parentPath.empty() ? "/" : parentPath.c_str(), &parent) == 0)
                GiveToFolderOwner(made.get(), parent);
        } else if (errno != EEXIST) {
            return false;
        }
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

bool ReadAll(int fd, off_t expected, std::string* bytes) {
    bytes->clear();
    bytes->reserve(size_t(expected));
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes->append(buffer, size_t(got));
        // A file still growing while read is not taken in beyond the cap.
        if (bytes->size() > size_t(kMaxStoreBytes)) return false;
    }
}

StoreSnapshotPtr ReadSnapshot(const std::string& path) {
    auto snapshot = std::make_shared<StoreSnapshot>();
    snapshot->path = path;
    // The clock the kernel stamps files with.
    clock_gettime(CLOCK_REALTIME_COARSE, &snapshot->readTime);
    // O_NONBLOCK so that a fifo in the store's place cannot hang the reader.
    snapshot->file.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (snapshot->file.get() < 0) {
        snapshot->state = errno == ENOENT ? StoreSnapshot::State::kMissing : StoreSnapshot::State::kUnreadable;
        return snapshot;
    }
    snapshot->state = StoreSnapshot::State::kUnreadable;
    struct stat& info = snapshot->identity;
    if (fstat(snapshot->file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxStoreBytes)
        return snapshot;
    std::string bytes;
    std::string text;
    if (!ReadAll(snapshot->file.get(), info.st_size, &bytes) || !DecodeStore(bytes, &snapshot->encoding, &text))
        return snapshot;
    snapshot->document = RegDocument::Parse(text);
    snapshot->state = StoreSnapshot::State::kRead;
    ++readCount;
    return snapshot;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

std::string RegistryStoreFolder() {
    std::string home = ConfigHome();
    if (home.empty()) return {};
    return home + "/" + kFolderName;
}

StoreSnapshotPtr ReadRegistryStore() {
    std::string folder = RegistryStoreFolder();
    if (folder.empty()) return ReadSnapshot({});
    return ReadSnapshot(StorePath(folder));
}

bool IsSnapshotCurrent(const StoreSnapshot& snapshot) {
    std::string folder = RegistryStoreFolder();
    if (folder.empty() || snapshot.path != StorePath(folder)) return false;
    struct stat now {};
    bool exists = stat(snapshot.path.c_str(), &now) == 0;
    switch (snapshot.state) {
        case StoreSnapshot::State::kMissing:
            return !exists && errno == ENOENT;
        case StoreSnapshot::State::kRead: {
            const struct stat& then = snapshot.identity;
            return exists && now.st_dev == then.st_dev && now.st_ino == then.st_ino &&
                   now.st_size == then.st_size && SameTime(now.st_mtim, then.st_mtim) &&
                   SameTime(now.st_ctim, then.st_ctim) && Earlier(then.st_ctim, snapshot.readTime);
        }
        case StoreSnapshot::State::kUnreadable:
            break;
    }
    return false;
}

LSTATUS UpdateRegistryStore(const RegistryEdit& edit) {
    std::string folder = RegistryStoreFolder();
    if (folder.empty()) return ERROR_ACCESS_DENIED;
    if (!MakeFolders(folder)) return ErrorFromErrno(errno);
    // The folder's owner is the store's: the link's when the folder is one.
    struct stat folderEntry {};
    struct stat folderInfo {};
    if (lstat(folder.c_str(), &folderEntry) != 0 || stat(folder.c_str(), &folderInfo) != 0)
        return ErrorFromErrno(errno);
    const uid_t storeOwner = folderEntry.st_uid;
    if (!MayWriteFor(storeOwner, folderInfo, nullptr)) return ERROR_ACCESS_DENIED;

    std::string lockPath = folder + "/" + kLockName;
    // flock needs no write access: a lock file only readable still serves.
    // O_NONBLOCK: a fifo in its place must not hang the open.
    FileDescriptor lock(open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    if (lock.get() < 0) return ErrorFromErrno(errno);
    struct stat lockInfo {};
    if (fstat(lock.get(), &lockInfo) != 0 || !S_ISREG(lockInfo.st_mode)) return ERROR_ACCESS_DENIED;
    GiveToFolderOwner(lock.get(), folderInfo);
    if (!LockStoreWithin(lock.get())) return ERROR_ACCESS_DENIED;

    // Read again under the lock, whatever a caller holds: a rewrite in place
    // within one tick of a coarse file clock leaves no trace in the file's
    // times, and the store is small.
    StoreSnapshotPtr snapshot = ReadSnapshot(StorePath(folder));
    if (snapshot->state == StoreSnapshot::State::kUnreadable) return ERROR_ACCESS_DENIED;
    RegDocument document = snapshot->document;

    bool changed = true;
    LSTATUS result = edit(document, &changed);
    if (result != ERROR_SUCCESS || !changed) return result;

    std::string bytes;
    if (!EncodeStore(document.Serialise(), snapshot->encoding, &bytes)) return ERROR_INVALID_PARAMETER;
    if (bytes.size() > size_t(kMaxStoreBytes)) return ERROR_NOT_ENOUGH_MEMORY;
    return ReplaceStoreFile(StorePath(folder), bytes, storeOwner);
}

size_t RegistryStoreReadCount() { return readCount; }

}  // namespace lumo
