// Replacing the store atomically: through symbolic links, keeping the
// file's owner, group and mode.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>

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
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* item = readdir(dir)) {
        if (strncmp(item->d_name, prefix.c_str(), prefix.size()) == 0) unlinkat(dirfd(dir), item->d_name, 0);
    }
    closedir(dir);
}

// Owner, group and mode for the new file: the old file's, or for a new
// store 0600 and its folder's owner. False when the owner cannot be kept:
// better no write than a store its user can no longer read.
bool TakeOverIdentity(int fd, const std::string& target, const std::string& folder) {
    struct stat old {};
    if (lstat(target.c_str(), &old) != 0) {
        struct stat folderInfo {};
        if (stat(folder.c_str(), &folderInfo) == 0) GiveToFolderOwner(fd, folderInfo);
        return fchmod(fd, 0600) == 0;
    }
    struct stat made {};
    if (fstat(fd, &made) != 0) return false;
    if (old.st_uid != made.st_uid || old.st_gid != made.st_gid) {
        // Only root can give a file away; a group we are not in is lost.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && old.st_uid != geteuid()) return false;
    }
    return fchmod(fd, old.st_mode & 0777) == 0;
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

LSTATUS ReplaceStoreFile(const std::string& storePath, const std::string& bytes) {
    std::string target;
    if (!FollowLinks(storePath, &target)) return ErrorFromErrno(errno);
    const std::string folder = FolderOf(target);
    const std::string tempPrefix = NameOf(target) + ".tmp-";
    RemoveStaleTemporaries(folder, tempPrefix);

    std::string tempPath = folder + "/" + tempPrefix + "XXXXXX";
    FileDescriptor temp(mkostemp(&tempPath[0], O_CLOEXEC));
    if (temp.get() < 0) return ErrorFromErrno(errno);

    bool written = TakeOverIdentity(temp.get(), target, folder) && WriteAll(temp.get(), bytes) &&
                   fsync(temp.get()) == 0;
    int error = errno;
    if (written && !temp.Close()) {
        written = false;
        error = errno;
    }
    if (written && rename(tempPath.c_str(), target.c_str()) != 0) {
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

}  // namespace lumo
