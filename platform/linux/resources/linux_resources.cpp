// FindResourceA, LoadResource, LockResource, SizeofResource and FreeResource
// over the program's registered .res image.
#include "linux_resources.h"

#include "../base/linux_handles.h"

namespace lumo {
namespace {

struct ResourceState {
    const BYTE* image = nullptr;
    size_t size = 0;
    bool parsed = false;
    std::vector<ResourceEntry> entries;
};

ResourceState& Resources() {
    static ResourceState state;
    return state;
}

const std::vector<ResourceEntry>& Entries() {
    ResourceState& state = Resources();
    if (!state.parsed) {
        state.entries = ParseResourceImage(state.image, state.size);
        state.parsed = true;
    }
    return state.entries;
}

// Index of the entry of `type` and `name`, in the preferred language when the
// program has it in several; -1 when there is none. Sets the last error as
// Windows does.
long FindEntry(LPCSTR type, LPCSTR name) {
    const std::vector<ResourceEntry>& entries = Entries();
    long found = -1;
    bool typeSeen = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!ResourceIdMatches(entries[i].type, type)) continue;
        typeSeen = true;
        if (!ResourceIdMatches(entries[i].name, name)) continue;
        if (entries[i].language == kPreferredLanguage) return long(i);
        if (found < 0) found = long(i);
    }
    if (found < 0) SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return found;
}

// Resource handles name an entry by its index; the entries live as long as
// the program, so a handle never goes stale. LoadResource's handle is the
// same value: as on Windows, loading a resource allocates nothing.
void* HandleOf(long index) { return reinterpret_cast<void*>((uintptr_t(index + 1) << 8) | kTagResource); }

const ResourceEntry* EntryOf(const void* handle) {
    if (!handle || TagOf(handle) != kTagResource) return nullptr;
    uintptr_t number = reinterpret_cast<uintptr_t>(handle) >> 8;
    const std::vector<ResourceEntry>& entries = Entries();
    if (number == 0 || number > entries.size()) return nullptr;
    return &entries[number - 1];
}

bool IsOwnModule(HMODULE module) { return module == nullptr || module == GetModuleHandleA(nullptr); }

}  // namespace

void RegisterResourceImage(const BYTE* image, size_t size) {
    ResourceState& state = Resources();
    state.image = image;
    state.size = size;
    state.parsed = false;
    state.entries.clear();
}

ResourceBytes FindResourceBytes(LPCSTR type, LPCSTR name) {
    long index = FindEntry(type, name);
    if (index < 0) return {};
    const ResourceEntry& entry = Entries()[size_t(index)];
    return {entry.data, entry.size};
}

}  // namespace lumo

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!lumo::IsOwnModule(module)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    long index = lumo::FindEntry(type, name);
    return index < 0 ? nullptr : static_cast<HRSRC>(lumo::HandleOf(index));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (!lumo::IsOwnModule(module) || !lumo::EntryOf(resource)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<HGLOBAL>(static_cast<void*>(resource));
}

LPVOID LockResource(HGLOBAL resourceData) {
    const lumo::ResourceEntry* entry = lumo::EntryOf(resourceData);
    // The data stays read-only; callers of the real API must not write it either.
    return entry ? const_cast<BYTE*>(entry->data) : nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const lumo::ResourceEntry* entry = lumo::IsOwnModule(module) ? lumo::EntryOf(resource) : nullptr;
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return entry->size;
}

// As on Windows, resources stay loaded as long as the module: there is
// nothing to free, and the result is always FALSE.
BOOL FreeResource(HGLOBAL) { return FALSE; }
