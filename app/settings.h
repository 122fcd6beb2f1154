// The per-user settings store: the program's persistent values, each call
// one read or one write of a named value.
#pragma once

#include "platform/win32.h"

WORD SettingsGetWord(LPCSTR name, WORD defaultValue);
int SettingsSetWord(LPCSTR name, int value);
int SettingsGetBinary(LPCSTR name, void* buffer, DWORD size);
int SettingsSetBinary(LPCSTR name, const void* data, DWORD size);
