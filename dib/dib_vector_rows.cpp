// Row loops with 128-bit vectors (256-bit values are avoided: some Windows
// compilers cannot align them on the stack), chosen at run time.
//
// Palette pixels go eight at a time: their colours fetched with two gathers
// from the lookup, squeezed from four bytes to three with a byte shuffle,
// and written as one 16-byte and one 8-byte store, blended with the pixels
// already there where some are key. A group of key pixels only is skipped,
// and sixteen indices are tested at a time, so key runs pass quickly.
//
// Keyed 8-bit rows take 32 indices at a time, tested for the key at once.
//
// Mirroring reverses sixteen pixels with one byte shuffle.
#include "dib/dib_vector_rows.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LUMO_VECTOR_ROWS 1
#endif

namespace dib {

namespace {

#if defined(LUMO_VECTOR_ROWS)

constexpr size_t kGroup = 8;

// Four 4-byte colours to twelve bytes at the start of the vector.
__attribute__((target("avx2"))) __m128i SqueezeToThreeBytes(__m128i words) {
    const __m128i squeeze = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    return _mm_shuffle_epi8(words, squeeze);
}

// Twelve bytes of pixels 0 to 3 and twelve of pixels 4 to 7, as the first
// sixteen and the last eight of the group's 24 bytes.
struct GroupHalves {
    __m128i first16, last8;
};

__attribute__((target("avx2"))) GroupHalves Join(__m128i pixels0to3, __m128i pixels4to7) {
    return {_mm_or_si128(pixels0to3, _mm_slli_si128(pixels4to7, 12)), _mm_srli_si128(pixels4to7, 4)};
}

// Eight pixels whose indices are the low eight bytes of indexBytes; bit k
// of keyMask is set when pixel k is key (never all eight).
__attribute__((target("avx2"), always_inline)) inline void ConvertGroup(BYTE* out, __m128i indexBytes, int keyMask,
                                                                        const int* table) {
    const __m128i indices0to3 = _mm_cvtepu8_epi32(indexBytes);
    const __m128i indices4to7 = _mm_cvtepu8_epi32(_mm_srli_si128(indexBytes, 4));
    GroupHalves colors = Join(SqueezeToThreeBytes(_mm_i32gather_epi32(table, indices0to3, sizeof(uint32_t))),
                              SqueezeToThreeBytes(_mm_i32gather_epi32(table, indices4to7, sizeof(uint32_t))));
    if (keyMask != 0) {
        // 0xFF in each of the three bytes of a key pixel: there the row keeps its own.
        const __m128i keyIndex = _mm_set1_epi32(kKeyIndex);
        const GroupHalves keep = Join(SqueezeToThreeBytes(_mm_cmpeq_epi32(indices0to3, keyIndex)),
                                      SqueezeToThreeBytes(_mm_cmpeq_epi32(indices4to7, keyIndex)));
        colors.first16 =
            _mm_blendv_epi8(colors.first16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(out)), keep.first16);
        colors.last8 =
            _mm_blendv_epi8(colors.last8, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + 16)), keep.last8);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), colors.first16);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), colors.last8);
}

// Bit k set when index byte k is the key; none without the key.
__attribute__((target("avx2"), always_inline)) inline int KeyMaskOf(__m128i indexBytes, bool keyed) {
    return keyed ? _mm_movemask_epi8(_mm_cmpeq_epi8(indexBytes, _mm_set1_epi8(char(kKeyIndex)))) : 0;
}

// One group of eight whose indices are indexWord, passed over when all are key.
__attribute__((target("avx2"), always_inline)) inline void ConvertIndexWord(BYTE* out, uint64_t indexWord,
                                                                            const int* table, bool keyed) {
    const __m128i indexBytes = _mm_set_epi64x(0, static_cast<long long>(indexWord));
    const int keyMask = KeyMaskOf(indexBytes, keyed) & 0xFF;
    if (keyMask != 0xFF) ConvertGroup(out, indexBytes, keyMask, table);
}

// One group of eight whose indices start on an 8-byte boundary.
__attribute__((target("avx2"), always_inline)) inline void ConvertAlignedGroup(BYTE* out, const BYTE* from,
                                                                               const int* table, bool keyed) {
    uint64_t indexWord;  // one aligned word, which the sanitizers check once
    memcpy(&indexWord, __builtin_assume_aligned(from, kGroup), sizeof(indexWord));
    ConvertIndexWord(out, indexWord, table, keyed);
}

// One group of eight anywhere: a row's first and last.
__attribute__((target("avx2"))) void ConvertGroupAvx2(BYTE* out, const BYTE* from, const uint32_t* bgr0, bool keyed) {
    uint64_t indexWord;
    memcpy(&indexWord, from, sizeof(indexWord));
    ConvertIndexWord(out, indexWord, reinterpret_cast<const int*>(bgr0), keyed);
}

// Sprites are mostly key: sixteen indices at a time are one aligned load and
// one test, and a run of key pixels passes twice as fast.
__attribute__((target("avx2"))) size_t ConvertGroupsAvx2(BYTE* to, const BYTE* from, size_t count,
                                                         const uint32_t* bgr0, bool keyed) {
    constexpr size_t kPair = 2 * kGroup;
    const int* table = reinterpret_cast<const int*>(bgr0);
    size_t done = 0;
    if (reinterpret_cast<uintptr_t>(from) % kPair != 0 && count >= kGroup) {
        ConvertAlignedGroup(to, from, table, keyed);
        done = kGroup;
    }
    for (; done + kPair <= count; done += kPair) {
        const __m128i indexBytes =
            _mm_load_si128(static_cast<const __m128i*>(__builtin_assume_aligned(from + done, kPair)));
        const int keyMask = KeyMaskOf(indexBytes, keyed);
        if (keyMask == 0xFFFF) continue;
        BYTE* out = to + 3 * done;
        if ((keyMask & 0xFF) != 0xFF) ConvertGroup(out, indexBytes, keyMask & 0xFF, table);
        if ((keyMask >> 8) != 0xFF) ConvertGroup(out + 3 * kGroup, _mm_srli_si128(indexBytes, 8), keyMask >> 8, table);
    }
    if (done + kGroup <= count) {
        ConvertAlignedGroup(to + 3 * done, from + done, table, keyed);
        done += kGroup;
    }
    return done;
}

// Walks a pointer in from each end, so each step is two pointer moves
// rather than offsets recomputed (and overflow-checked) from the width.
__attribute__((target("ssse3"))) int32_t MirrorEndsSsse3(BYTE* row, int32_t width) {
    constexpr int32_t kStep = 16;
    if (width < 2 * kStep) return 0;
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    BYTE* head = row;
    BYTE* tail = row + (width - kStep);  // the last sixteen pixels
    // tail + kStep - head pixels are left between the ends.
    for (; tail - head >= kStep; head += kStep, tail -= kStep) {
        const __m128i headPixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(head));
        const __m128i tailPixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(head), _mm_shuffle_epi8(tailPixels, reverse));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(tail), _mm_shuffle_epi8(headPixels, reverse));
    }
    return int32_t(head - row);
}

// Keyed 8-bit rows, 32 indices at a time as two 16-byte halves: a half of
// key pixels only is left alone, one without any is stored whole, and the
// rest is blended with the destination's own bytes.
__attribute__((target("avx2"))) inline void KeyedHalf8(BYTE* to, __m128i indices, __m128i isKey, int keyMask) {
    if (keyMask == 0xFFFF) return;
    if (keyMask != 0) indices = _mm_blendv_epi8(indices, _mm_loadu_si128(reinterpret_cast<const __m128i*>(to)), isKey);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), indices);
}

__attribute__((target("avx2"))) size_t KeyedGroups8Avx2(BYTE* to, const BYTE* from, size_t count) {
    constexpr size_t kStep = 32;
    const __m128i key = _mm_set1_epi8(char(kKeyIndex));
    size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
        const __m128i firstKey = _mm_cmpeq_epi8(first, key);
        const __m128i secondKey = _mm_cmpeq_epi8(second, key);
        const int firstMask = _mm_movemask_epi8(firstKey);
        const int secondMask = _mm_movemask_epi8(secondKey);
        if ((firstMask & secondMask) == 0xFFFF) continue;
        KeyedHalf8(to + i, first, firstKey, firstMask);
        KeyedHalf8(to + i + 16, second, secondKey, secondMask);
    }
    return i;
}

// Asked once, at start-up, rather than on every row: the choice is then a
// plain load of a flag. The processor model may not be read yet when
// static initialisation runs, hence the explicit init.
bool DetectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool DetectSsse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

const bool hasAvx2 = DetectAvx2();
const bool hasSsse3 = DetectSsse3();

#else

constexpr bool hasAvx2 = false;
constexpr bool hasSsse3 = false;

#endif

// Each flag is its instruction set, unless the test hook turned them off.
bool useAvx2 = hasAvx2;
bool useSsse3 = hasSsse3;

}  // namespace

size_t ConvertGroupsWithVectors(BYTE* to, const BYTE* from, size_t count, const uint32_t* bgr0, bool keyed) {
#if defined(LUMO_VECTOR_ROWS)
    if (useAvx2) return ConvertGroupsAvx2(to, from, count, bgr0, keyed);
#else
    (void)to, (void)from, (void)count, (void)bgr0, (void)keyed;
#endif
    return 0;
}

bool ConvertGroupWithVectors(BYTE* to, const BYTE* from, const uint32_t* bgr0, bool keyed) {
#if defined(LUMO_VECTOR_ROWS)
    if (!useAvx2) return false;
    ConvertGroupAvx2(to, from, bgr0, keyed);
    return true;
#else
    (void)to, (void)from, (void)bgr0, (void)keyed;
    return false;
#endif
}

size_t KeyedGroups8WithVectors(BYTE* to, const BYTE* from, size_t count) {
#if defined(LUMO_VECTOR_ROWS)
    if (useAvx2) return KeyedGroups8Avx2(to, from, count);
#else
    (void)to, (void)from, (void)count;
#endif
    return 0;
}

int32_t MirrorEndsWithVectors(BYTE* row, int32_t width) {
#if defined(LUMO_VECTOR_ROWS)
    if (useSsse3) return MirrorEndsSsse3(row, width);
#else
    (void)row, (void)width;
#endif
    return 0;
}

void SetVectorRowsAllowed(bool allowed) {
    useAvx2 = allowed && hasAvx2;
    useSsse3 = allowed && hasSsse3;
}

}  // namespace dib
