// Walks a compiled .res file (the resource compiler's output) for the
// tests: each entry's type, name, language and data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace arttest {

struct ResEntry {
    uint16_t typeId = 0, nameId = 0;  // numeric ids; 0 when given as a string
    std::u16string typeName, name;
    uint16_t language = 0;
    std::vector<uint8_t> data;
};

// False when the bytes are not a well-formed .res file.
bool ParseRes(const std::vector<uint8_t>& bytes, std::vector<ResEntry>* entries);

// A dialog template (DLGTEMPLATE form) and its items.
struct DialogItem {
    uint32_t style = 0, exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    uint16_t classAtom = 0;  // 0x80 button, 0x81 edit, 0x82 static
    std::u16string text;
};

struct Dialog {
    uint32_t style = 0, exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::u16string title, fontName;
    uint16_t pointSize = 0;
    bool menuNone = false, classDefault = false;
    std::vector<DialogItem> items;
};

bool ParseDialog(const std::vector<uint8_t>& data, Dialog* dialog);

}  // namespace arttest
