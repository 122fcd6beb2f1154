// The layer's global and local memory blocks: locks, growth, zeroing, and
// handles and sizes that must be refused.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32.h"

// The byte is written under one lock and read under the next. The two pointers are not compared,
// because only the content of a movable block has to last between locks, not its address.
TEST(GlobalMemory, ZeroInitBlockKeepsBytesBetweenLocks) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 64u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
    bytes[10] = 42;
    // GlobalUnlock returns FALSE when the count drops to zero, so FALSE is the successful result
    // here.
    EXPECT_FALSE(GlobalUnlock(block));
    auto* again = static_cast<BYTE*>(GlobalLock(block));
    EXPECT_EQ(again[10], 42);
    GlobalUnlock(block);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, LockCountIsKept) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalLock(block);
    GlobalLock(block);
    // The flags word carries the lock count in its low bits, so the mask is needed to separate it
    // from the other flags.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block));   // still locked once
    EXPECT_FALSE(GlobalUnlock(block));  // now unlocked
    // The last two unlocks both return FALSE and only the last error tells them apart, so it has
    // to be read before any other call can change it.
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(block));  // not locked at all
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
    GlobalFree(block);
}

TEST(GlobalMemory, ReAllocGrowsKeepingContentAndZeroingTheRest) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
    memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);
    // The handle must stay the same even if the bytes move. The pointer from the earlier lock is
    // not reused; the block is locked again. GMEM_ZEROINIT applies to the added bytes, here 4 to
    // 4095.
    ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 4096u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    EXPECT_EQ(memcmp(bytes, "abcd", 4), 0);
    for (int i = 4; i < 4096; ++i) ASSERT_EQ(bytes[i], 0) << i;
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(GlobalMemory, StaleAndForeignHandlesAreRefused) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block);  // a second free fails instead of freeing twice
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalReAlloc(block, 32, GMEM_MOVEABLE), nullptr);
    // The address of a stack variable is a non-null value that no allocation returned, so it must
    // be rejected by lookup and not by a null test alone.
    int local = 0;
    EXPECT_EQ(GlobalLock(&local), nullptr);
}

TEST(GlobalMemory, ImpossibleSizesFailCleanly) {
    // SIZE_T(-1) is the largest possible size, so adding even one byte of bookkeeping to it would
    // wrap around to a small number.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T(-1)), nullptr);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(GlobalReAlloc(block, SIZE_T(-1), GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(block), 8u);  // the block survives a failed growth
    GlobalFree(block);
}

// Without LMEM_MOVEABLE the block is fixed, so the handle can be used as the address without any
// lock.
TEST(LocalMemory, ZeroInitBlockIsItsOwnPointer) {
    HLOCAL block = LocalAlloc(LMEM_ZEROINIT, 1032);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<BYTE*>(block);
    for (int i = 0; i < 1032; ++i) ASSERT_EQ(bytes[i], 0);
    EXPECT_EQ(LocalFree(block), nullptr);
    EXPECT_EQ(LocalFree(block), block);  // not live any more
}
