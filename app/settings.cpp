// The settings key and its four accessors.
#include "app/settings.h"

namespace {

const char kSettingsKey[] = "Software\\veltrane\\qpr_saver";

// The settings key opened (and created when missing) for writing.
HKEY CreateSettingsKey() {
    HKEY key = nullptr;
    LONG status = RegCreateKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                 nullptr, &key, nullptr);
    return status == ERROR_SUCCESS ? key : nullptr;
}

HKEY OpenSettingsKeyForReading() {
    HKEY key = nullptr;
    // Unlike the writing path, this does not create the key, so reading before the first write
    // changes nothing and ends in the caller's fallback.
    LONG status = RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

int WriteValue(LPCSTR name, DWORD type, const BYTE* data, DWORD size) {
    HKEY key = CreateSettingsKey();
    if (!key) return 0;
    LONG status = RegSetValueEx(key, name, 0, type, data, size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}

}  // namespace

WORD SettingsGetWord(LPCSTR name, WORD defaultValue) {
    HKEY key = OpenSettingsKeyForReading();
    if (!key) return defaultValue;
    // The stored type is not looked at: whatever bytes fit are taken.
    BYTE bytes[4] = {0, 0, 0, 0};
    DWORD size = sizeof bytes;
    // size goes in as the capacity and comes back as the stored length; a value over the capacity
    // fails the query.
    LONG status = RegQueryValueEx(key, name, nullptr, nullptr, bytes, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return defaultValue;
    // Bytes a short value did not fill are still zero, and the upper two are dropped: a stored
    // 0x00010009 reads as 9.
    return WORD(bytes[0] | (bytes[1] << 8));
}

int SettingsSetWord(LPCSTR name, int value) {
    // 65537 is stored as 1 and -1 as 65535, which is what SettingsGetWord then returns.
    DWORD lowWord = DWORD(value) & 0xFFFF;
    BYTE bytes[4] = {BYTE(lowWord), BYTE(lowWord >> 8), 0, 0};
    return WriteValue(name, REG_DWORD, bytes, sizeof bytes);
}

int SettingsGetBinary(LPCSTR name, void* buffer, DWORD size) {
    HKEY key = OpenSettingsKeyForReading();
    if (!key) return 0;
    DWORD capacity = size;
    // A shorter value also returns 1 and its length is not passed on, so the caller must preset
    // the bytes it may not receive.
    LONG status = RegQueryValueEx(key, name, nullptr, nullptr, static_cast<BYTE*>(buffer), &capacity);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}

int SettingsSetBinary(LPCSTR name, const void* data, DWORD size) {
    return WriteValue(name, REG_BINARY, static_cast<const BYTE*>(data), size);
}
