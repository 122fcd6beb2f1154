// Internal to the image library: row loops done with vector instructions,
// where the processor has them. Each does what it can and tells how far it
// got; the portable loops do the rest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dib/dib.h"

namespace dib {

// Converts whole groups of eight pixels of from (whose first byte is 8-byte
// aligned) into to, at most count pixels, through bgr0 (blue in the low
// byte of each entry, then green and red). With keyed, a key index keeps
// the destination pixel, and a group of key pixels only is not touched.
// Returns the pixels done: a multiple of eight, or 0 without the vector
// instructions. Reads and writes only the groups' own bytes.
size_t ConvertGroupsWithVectors(BYTE* to, const BYTE* from, size_t count, const uint32_t* bgr0, bool keyed);

// Converts the eight pixels at from (on any alignment) into to, as above.
// False, with nothing done, without the vector instructions.
bool ConvertGroupWithVectors(BYTE* to, const BYTE* from, const uint32_t* bgr0, bool keyed);

// Copies whole groups of 32 indices of from into to, at most count, leaving
// the destination where an index is the key; from and to must not overlap.
// Returns the indices done: a multiple of 32, or 0 without the vector
// instructions. Reads and writes only the groups' own bytes.
size_t KeyedGroups8WithVectors(BYTE* to, const BYTE* from, size_t count);

// Mirrors the outer part of an 8-bit row: sixteen pixels from each end at a
// time, exchanged, while at least 32 are left between the ends. Returns how
// many pixels at each end are done (a multiple of sixteen, or 0 without the
// vector instructions).
int32_t MirrorEndsWithVectors(BYTE* row, int32_t width);

// Test hook: false makes all four do nothing, so the portable loops are
// tested on machines that have the vector instructions.
void SetVectorRowsAllowed(bool allowed);

}  // namespace dib
