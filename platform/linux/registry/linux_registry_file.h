// The file behind the per-user registry: $XDG_CONFIG_HOME/lumo-saver/user.reg
// (~/.config when XDG_CONFIG_HOME is unset). Readers see either the old or
// the new store, never a partial one: every change is written to a temporary
// file in the same folder, synced and renamed over the store, under a lock
// that serialises writers across processes.
#pragma once

#include <functional>
#include <string>

#include "../../subset/win32_types.h"
#include "linux_registry_text.h"

namespace lumo {

// The folder that holds the store; empty when no home folder is known.
std::string RegistryStoreFolder();

// The store as it is now. A missing, unreadable or oversized file reads as
// an empty document: what cannot be read is not found.
RegDocument ReadRegistryStore();

// An edit of the store: returns ERROR_SUCCESS to go on, anything else to
// abandon the change; clears *changed when there is nothing to write.
using RegistryEdit = std::function<LSTATUS(RegDocument& document, bool* changed)>;

// Read, edit and replace the store under the writers' lock. The folder and
// the store are created (0700 and 0600) when missing. A store that exists
// but cannot be read is never replaced. Returns the edit's result, or a
// Win32 error code when the store could not be read or written.
LSTATUS UpdateRegistryStore(const RegistryEdit& edit);

}  // namespace lumo
