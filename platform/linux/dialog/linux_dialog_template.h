// A dialog template (DLGTEMPLATE with its DLGITEMTEMPLATE items, as the
// resource compiler writes them) read into plain records. Pure and bounds
// checked: a template that is cut short or malformed is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../../subset/win32_types.h"

namespace lumo {

// A name field of a template: a string, or an ordinal (0xFFFF, number).
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string text;  // UTF-8
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    WORD id = 0;
    TemplateName className;  // ordinals: 0x80 button, 0x81 edit, 0x82 static ...
    TemplateName text;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    TemplateName menu;
    TemplateName className;
    std::string title;       // UTF-8
    WORD pointSize = 0;      // with DS_SETFONT
    std::string faceName;    // UTF-8, with DS_SETFONT
    std::vector<DialogItemTemplate> items;
};

// False when the bytes are not one whole template of the standard layout
// (the extended layout is not read).
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* result);

// UTF-16 (little-endian code units) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const char16_t* text, size_t length);

}  // namespace lumo
