// What a registry key handle holds: the key's path, the rights it was
// opened with and the store as last read through it.
#pragma once

#include <string>

#include "../../subset/win32_types.h"
#include "linux_registry_file.h"

namespace lumo {

struct OpenKey {
    std::string path;
    REGSAM access = 0;
    StoreSnapshotPtr store;
};

}  // namespace lumo
