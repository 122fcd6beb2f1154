// File-system pieces the store's reader and writers share: descriptors that
// close themselves, error codes from errno, the writers' lock and the
// atomic replacement of the store.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "../../subset/win32_types.h"

namespace lumo {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    // Takes over a descriptor, closing the one held before.
    void Reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }
    // Closes now, reporting whether the close itself succeeded.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int fd_;
};

LSTATUS ErrorFromErrno(int error);

// Takes the writers' lock on the open lock file, waiting a bounded time for
// another process to let it go: about two seconds, less once a wait has run
// out in this process, none once a stop signal came. False when the lock
// could not be had; nothing may then be written.
bool LockStoreWithin(int lockFd);

// Gives a file or folder made inside `folder` to the folder's owner when
// that is not us (a run as root in a user's folder), so the user keeps
// their store.
void GiveToFolderOwner(int fd, const struct stat& folder);

// Whether a run may write a file in `folder` for a store whose folder
// belongs to storeOwner: always when that is us; for anyone else's store
// (a run as root in a user's config home) only inside that owner's own
// folder, and only over that owner's own file (`file`, null when there is
// none yet), so a link the owner planted cannot lead a write elsewhere.
bool MayWriteFor(uid_t storeOwner, const struct stat& folder, const struct stat* file);

// Replaces the file at storePath, or the file a symbolic link there leads
// to, with the bytes: written to a temporary file in the same folder as the
// file replaced, synced, renamed over it, and the folder synced, so a crash
// at any moment leaves the old file or the new one. The new file keeps the
// old one's owner, group and mode; a new store is 0600 and belongs to its
// folder's owner. Nothing is written where MayWriteFor(storeOwner) refuses,
// nor over anything but a plain file; a file-size limit fails the write
// like a full disk.
LSTATUS ReplaceStoreFile(const std::string& storePath, const std::string& bytes, uid_t storeOwner);

}  // namespace lumo
