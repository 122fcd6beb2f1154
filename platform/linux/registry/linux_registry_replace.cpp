// Replacing the store atomically: through symbolic links, keeping the
// file's owner, group and mode, and for a run on another user's store only
// inside that user's own files.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "linux_registry_fs.h"

namespace lumo {
namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The file a path names once every symbolic link at its end is followed;
// the path itself when it names no link. A link to a missing file leads to
// where that file would be.
bool FollowLinks(const std::string& path, std::string* target) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT) return false;
            *target = current;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            *target = current;
            return true;
        }
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
        if (length < 0) return false;
        std::string next(link, size_t(length));
        current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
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
void RemoveStaleTemporaries(int folder, const std::string& prefix) {
    int listed = dup(folder);
    DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0) close(listed);
        return;
    }
    while (dirent* item = readdir(dir)) {
        if (strncmp(item->d_name, prefix.c_str(), prefix.size()) == 0) unlinkat(folder, item->d_name, 0);
    }
    closedir(dir);
}

// A new file `prefix` + six random letters in the folder, opened for
// writing; -1 with errno set when none could be made.
int MakeTemporary(int folder, const std::string& prefix, std::string* name) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getentropy(random, sizeof random) != 0) return -1;
        *name = prefix;
        for (unsigned char byte : random) name->push_back(kLetters[byte % (sizeof kLetters - 1)]);
        int fd = openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Owner, group and mode for the new file: the old file's, or for a new
// store 0600 and its folder's owner. False when the owner cannot be kept:
// better no write than a store its user can no longer read.
bool TakeOverIdentity(int fd, const struct stat* old, const struct stat& folder) {
    if (!old) {
        GiveToFolderOwner(fd, folder);
        return fchmod(fd, 0600) == 0;
    }
    struct stat made {};
    if (fstat(fd, &made) != 0) return false;
    if (old->st_uid != made.st_uid || old->st_gid != made.st_gid) {
        // Only root can give a file away; a group we are not in is lost.
        if (fchown(fd, old->st_uid, old->st_gid) != 0 && old->st_uid != geteuid()) return false;
    }
    return fchmod(fd, old->st_mode & 0777) == 0;
}

// Over a file-size limit a write then fails with EFBIG instead of the
// signal ending the program.
void IgnoreFileSizeSignal() {
    static const bool ignored = signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

}  // namespace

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

void GiveToFolderOwner(int fd, const struct stat& folder) {
    if (folder.st_uid == geteuid()) return;
    int ignored = fchown(fd, folder.st_uid, folder.st_gid);
    (void)ignored;
}

bool MayWriteFor(uid_t storeOwner, const struct stat& folder, const struct stat* file) {
    if (storeOwner == geteuid()) return true;
    return folder.st_uid == storeOwner && (!file || file->st_uid == storeOwner);
}

LSTATUS ReplaceStoreFile(const std::string& storePath, const std::string& bytes, uid_t storeOwner) {
    std::string target;
    if (!FollowLinks(storePath, &target)) return ErrorFromErrno(errno);
    // Everything below happens in this one folder, whatever its path comes
    // to name meanwhile.
    FileDescriptor folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return ErrorFromErrno(errno);
    struct stat folderInfo {};
    if (fstat(folder.get(), &folderInfo) != 0) return ErrorFromErrno(errno);
    const std::string name = NameOf(target);
    struct stat old {};
    const bool exists = fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return ErrorFromErrno(errno);
    if (exists && !S_ISREG(old.st_mode)) return ERROR_ACCESS_DENIED;
    if (!MayWriteFor(storeOwner, folderInfo, exists ? &old : nullptr)) return ERROR_ACCESS_DENIED;

    const std::string tempPrefix = name + ".tmp-";
    RemoveStaleTemporaries(folder.get(), tempPrefix);
    IgnoreFileSizeSignal();
    std::string tempName;
    FileDescriptor temp(MakeTemporary(folder.get(), tempPrefix, &tempName));
    if (temp.get() < 0) return ErrorFromErrno(errno);

    bool written = TakeOverIdentity(temp.get(), exists ? &old : nullptr, folderInfo) &&
                   WriteAll(temp.get(), bytes) && fsync(temp.get()) == 0;
    int error = errno;
    if (written && !temp.Close()) {
        written = false;
        error = errno;
    }
    if (written && renameat(folder.get(), tempName.c_str(), folder.get(), name.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlinkat(folder.get(), tempName.c_str(), 0);
        return ErrorFromErrno(error);
    }
    fsync(folder.get());
    return ERROR_SUCCESS;
}

}  // namespace lumo
