// The registry functions over the per-user store file. A key handle holds
// the key's path, its access rights and the store as read when the key was
// opened; a call through the handle reads the file again only when it has
// changed since, and every change replaces it, so other processes' writes
// are seen at once and a large store is parsed once per opened key.
#include <cstring>
#include <mutex>

#include "../../subset/win32_subset.h"
#include "../base/linux_handles.h"
#include "linux_registry_file.h"
#include "../layer_state.h"

namespace {

using lumo::OpenKey;

constexpr const char* kRootPath = "HKEY_CURRENT_USER";
// As on Windows, a value is at most about a megabyte.
constexpr DWORD kMaxValueBytes = 1024 * 1024;

std::mutex& KeysLock() {
    static std::mutex lock;
    return lock;
}

lumo::HandleTable<OpenKey>& Keys() { return lumo::Layer().registryKeys; }

// The path and rights of an open key (or of the predefined root key).
bool LookUpKey(HKEY key, OpenKey* found) {
    if (key == HKEY_CURRENT_USER) {
        *found = OpenKey{kRootPath, KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard<std::mutex> guard(KeysLock());
    const OpenKey* open = Keys().Find(key);
    if (!open) return false;
    *found = *open;
    return true;
}

HKEY AddKeyHandle(std::string path, REGSAM access, lumo::StoreSnapshotPtr store) {
    std::lock_guard<std::mutex> guard(KeysLock());
    return Keys().Add<HKEY>(std::make_unique<OpenKey>(OpenKey{std::move(path), access, std::move(store)}));
}

// The store as the key's handle knows it, read again when the file changed
// since, and kept with the handle for its next call.
lumo::StoreSnapshotPtr CurrentStore(HKEY key, const OpenKey& open) {
    if (open.store && lumo::IsSnapshotCurrent(*open.store)) return open.store;
    lumo::StoreSnapshotPtr fresh = lumo::ReadRegistryStore();
    if (key == HKEY_CURRENT_USER) return fresh;
    std::lock_guard<std::mutex> guard(KeysLock());
    if (OpenKey* stored = Keys().Find(key)) stored->store = fresh;
    return fresh;
}

// The full path of subKey below key; empty components are skipped.
LSTATUS ResolvePath(HKEY key, LPCSTR subKey, std::string* path) {
    OpenKey base;
    if (!LookUpKey(key, &base)) return ERROR_INVALID_HANDLE;
    *path = base.path;
    if (!subKey) return ERROR_SUCCESS;
    for (const char* part = subKey; *part;) {
        const char* end = strchr(part, '\\');
        size_t length = end ? size_t(end - part) : strlen(part);
        if (length > 0) path->append("\\").append(part, length);
        part += length;
        if (*part == '\\') ++part;
    }
    return ERROR_SUCCESS;
}

bool IsRoot(const std::string& path) { return path == kRootPath; }

}  // namespace

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string path;
    LSTATUS status = ResolvePath(key, subKey, &path);
    if (status != ERROR_SUCCESS) return status;
    lumo::StoreSnapshotPtr store = lumo::ReadRegistryStore();
    if (!IsRoot(path) && !store->document.HasKey(path)) return ERROR_FILE_NOT_FOUND;
    *result = AddKeyHandle(std::move(path), access, std::move(store));
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, const SECURITY_ATTRIBUTES*,
                        PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string path;
    LSTATUS status = ResolvePath(key, subKey, &path);
    if (status != ERROR_SUCCESS) return status;

    bool created = false;
    // An existing key needs no write, so it opens even where the store
    // cannot be written.
    lumo::StoreSnapshotPtr store = lumo::ReadRegistryStore();
    if (!IsRoot(path) && !store->document.HasKey(path)) {
        status = lumo::UpdateRegistryStore(
            [&](lumo::RegDocument& document, bool* changed) -> LSTATUS {
                *changed = !document.HasKey(path);
                created = *changed;
                return document.AddKey(path) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
            });
        if (status != ERROR_SUCCESS) return status;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = AddKeyHandle(std::move(path), access, std::move(store));
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    OpenKey open;
    if (!LookUpKey(key, &open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if ((!data && size > 0) || size > kMaxValueBytes) return ERROR_INVALID_PARAMETER;

    lumo::RegValue value;
    value.type = type;
    if (size > 0) value.data.assign(data, data + size);
    std::string name = valueName ? valueName : "";
    return lumo::UpdateRegistryStore(
        [&](lumo::RegDocument& document, bool*) -> LSTATUS {
            return document.SetValue(open.path, name, value) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
        });
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    OpenKey open;
    if (!LookUpKey(key, &open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (data && !size) return ERROR_INVALID_PARAMETER;

    lumo::StoreSnapshotPtr store = CurrentStore(key, open);
    std::optional<lumo::RegValue> value = store->document.FindValue(open.path, valueName ? valueName : "");
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (type) *type = value->type;
    DWORD needed = DWORD(value->data.size());
    if (!size) return ERROR_SUCCESS;
    // As on Windows, a buffer too small is left as it was and the size needed
    // is reported; a null buffer only asks for the size.
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed > 0) memcpy(data, value->data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(KeysLock());
    return Keys().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
