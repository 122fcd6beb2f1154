// Global and local memory blocks. As on Windows, a moveable global block is
// reached only through its handle; a lock gives a pointer that stays valid
// until the matching unlock, and the lock count is kept.
#include <cstdlib>
#include <cstring>

#include "../gdi/linux_gdi_state.h"

using lumo::Gdi;
using lumo::GlobalBlock;

namespace {

// Blocks larger than this are refused, as Windows refuses blocks it cannot map.
constexpr size_t kMaxBlockBytes = size_t{0x7FFFFFFF};

GlobalBlock* FindBlock(HGLOBAL handle) { return Gdi().globals.Find(handle); }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes > kMaxBlockBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto block = std::make_unique<GlobalBlock>();
    // malloc(0) may return null; keep one byte so a zero-size block still locks.
    block->data = static_cast<uint8_t*>((flags & GMEM_ZEROINIT) ? calloc(bytes ? bytes : 1, 1) : malloc(bytes ? bytes : 1));
    if (!block->data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->size = bytes;
    block->flags = flags;
    return Gdi().globals.Add<HGLOBAL>(std::move(block));
}

LPVOID GlobalLock(HGLOBAL handle) {
    GlobalBlock* block = FindBlock(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->lockCount < GMEM_LOCKCOUNT) ++block->lockCount;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    GlobalBlock* block = FindBlock(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->lockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->lockCount;
    // As on Windows: nonzero while the block stays locked, else FALSE with no error.
    if (block->lockCount == 0) SetLastError(NO_ERROR);
    return block->lockCount != 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    GlobalBlock* block = FindBlock(handle);
    if (!block || bytes > kMaxBlockBytes) {
        SetLastError(block ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // As on Windows, a locked block may only move when the caller allows it.
    if (block->lockCount > 0 && !(flags & GMEM_MOVEABLE) && bytes > block->size) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* grown = static_cast<uint8_t*>(realloc(block->data, bytes ? bytes : 1));
    if (!grown) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > block->size) memset(grown + block->size, 0, bytes - block->size);
    block->data = grown;
    block->size = bytes;
    return handle;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    GlobalBlock* block = FindBlock(handle);
    return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
    GlobalBlock* block = FindBlock(handle);
    return block ? block->lockCount : GMEM_INVALID_HANDLE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    std::unique_ptr<GlobalBlock> block = Gdi().globals.Remove(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return handle;  // as on Windows: the handle back means failure
    }
    free(block->data);
    return nullptr;
}

// Fixed local blocks are plain pointers, as on Windows, so callers may use
// the handle as the memory itself.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes > kMaxBlockBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* memory = (flags & LMEM_ZEROINIT) ? calloc(bytes ? bytes : 1, 1) : malloc(bytes ? bytes : 1);
    if (!memory) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Gdi().localBlocks.push_back(memory);
    return memory;
}

HLOCAL LocalFree(HLOCAL handle) {
    if (!handle) return nullptr;
    auto& live = Gdi().localBlocks;
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (*it == handle) {
            live.erase(it);
            free(handle);
            return nullptr;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
}
