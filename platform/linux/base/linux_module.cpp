// The program's module: its handle and the path of its executable.
#include <unistd.h>

#include <cstring>

#include "../../subset/win32_subset.h"

namespace {

// The program is its only module; any non-null constant serves as its handle.
HMODULE const programModule = reinterpret_cast<HMODULE>(uintptr_t(0x400000));

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return programModule;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (module && module != programModule) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length < 0) {
        fileName[0] = '\0';
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // As on Windows, a path that does not fit is cut to the buffer, still
    // terminated, and the full buffer size is returned.
    if (DWORD(length) >= size) {
        std::memcpy(fileName, path, size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path, size_t(length));
    fileName[length] = '\0';
    SetLastError(ERROR_SUCCESS);
    return DWORD(length);
}
