// The file behind the per-user registry: $XDG_CONFIG_HOME/lumo-saver/user.reg
// (~/.config when XDG_CONFIG_HOME is unset). Readers see either the old or
// the new store, never a partial one: every change is written to a temporary
// file beside the store's file, synced and renamed over it, under a lock
// that serialises writers across processes.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include "../../subset/win32_types.h"
#include "linux_registry_encoding.h"
#include "linux_registry_fs.h"
#include "linux_registry_text.h"

namespace lumo {

// The folder that holds the store; empty when no home folder is known.
std::string RegistryStoreFolder();

// The store as one read found it. A missing file reads as an empty
// document; so does a file that cannot be read, is too large, or is in no
// form the store reads, and such a file is never written over.
struct StoreSnapshot {
    enum class State { kMissing, kRead, kUnreadable };
    State state = State::kMissing;
    std::string path;  // the store's path at the time
    RegDocument document;
    StoreEncoding encoding = StoreEncoding::kEightBit;
    // The file read, kept open so that its identity cannot pass to a later
    // file; and what it was then.
    FileDescriptor file;
    struct stat identity {};
    // The file-system clock just before the read: a file changed at that
    // tick or later may change again with the same times.
    timespec readTime {};
};
using StoreSnapshotPtr = std::shared_ptr<const StoreSnapshot>;

StoreSnapshotPtr ReadRegistryStore();
// Whether the store is still what the snapshot read: the same file with the
// same size and change times, last changed before the read began (a later
// change would then show in its times), or still missing.
bool IsSnapshotCurrent(const StoreSnapshot& snapshot);

// An edit of the store: returns ERROR_SUCCESS to go on, anything else to
// abandon the change; clears *changed when there is nothing to write.
using RegistryEdit = std::function<LSTATUS(RegDocument& document, bool* changed)>;

// Read, edit and replace the store under the writers' lock; the store is
// always read again under the lock. The folder is created (0700) when
// missing, and the store (0600). A store that exists but cannot be read is
// never replaced, nor is one whose lock could not be had (see
// LockStoreWithin) or is not a plain file, nor one a run for another user
// may not write (see MayWriteFor). Returns the edit's result, or a Win32
// error code when the store could not be read or written.
LSTATUS UpdateRegistryStore(const RegistryEdit& edit);

// How many times this process has read and parsed the store's file.
size_t RegistryStoreReadCount();

}  // namespace lumo
