// The program's persistent settings: named values under one per-user
// registry key. Each call opens the key, reads or writes one value and
// closes it again; nothing is cached.
#pragma once

#include "platform/win32.h"

// The first two bytes of the value, little-endian; defaultValue when the
// key or the value is missing or the value is longer than 4 bytes.
WORD SettingsGetWord(LPCSTR name, WORD defaultValue);
// Stores the low 16 bits of value as a REG_DWORD. 1 when written, else 0.
int SettingsSetWord(LPCSTR name, int value);
// Reads the value's bytes into buffer; 1 when they fit in size bytes, else 0
// (buffer untouched when the key cannot be opened).
int SettingsGetBinary(LPCSTR name, void* buffer, DWORD size);
// Stores size bytes as REG_BINARY. 1 when written, else 0.
int SettingsSetBinary(LPCSTR name, const void* data, DWORD size);
