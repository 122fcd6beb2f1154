// The per-user registry store as REGEDIT4 text, the format regedit imports
// and exports, so the file stays readable and editable by hand. Pure: no
// files, no handles; it only turns text into a document and back.
//
// Every line is kept as it was read. Lines this module does not understand
// (comments, deletion entries, malformed values) stay in place verbatim;
// only a value that is written again, or a key that is added, produces new
// text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../../subset/win32_registry.h"

namespace lumo {

struct RegValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

class RegDocument {
public:
    // Line breaks are LF, CR LF or CR alone; the first one read is the one
    // the document writes.
    static RegDocument Parse(std::string_view text);
    std::string Serialise() const;

    // Key paths are full ("HKEY_CURRENT_USER\Software\..."), compared
    // without regard to ASCII case. A key exists when it or any key below it
    // has a section.
    bool HasKey(std::string_view keyPath) const;
    // Adds an empty section for the key unless the key exists. False when
    // the path cannot be written as a section header.
    bool AddKey(std::string_view keyPath);

    // The value as an import would leave it: the last well-formed entry of
    // that name in any section of the key. An empty name is the key's
    // default value ("@"). Empty when there is none.
    std::optional<RegValue> FindValue(std::string_view keyPath, std::string_view name) const;
    // Replaces that entry in place, or adds the value at the end of the key's
    // last section (adding the section if needed). False when the name or
    // path cannot be written in this format.
    bool SetValue(std::string_view keyPath, std::string_view name, const RegValue& value);

    // The bytes the document holds: its text and its entry list.
    size_t HeldBytes() const;

private:
    // kKeyDeletion ("[-key]") ends the section before it, like any header.
    enum class Kind : unsigned char { kHeader, kBlank, kSection, kKeyDeletion, kValue, kOther };
    // One entry's text as read, lines joined by "\n", without the final
    // line break; in text_ every entry's text is followed by a "\n". Names,
    // keys and values are read from the text when asked for, so a line
    // costs little more than its own bytes, and runs of lines without
    // meaning are one entry.
    struct Entry {
        size_t offset = 0;  // into text_
        size_t length = 0;
        Kind kind = Kind::kOther;
        bool joins = false;  // while reading: the next such line may join it
    };

    static Kind KindOf(std::string_view logicalLine);
    std::string_view Raw(const Entry& entry) const { return std::string_view(text_).substr(entry.offset, entry.length); }
    // The text stored at the end of text_, as an entry of that kind.
    Entry Store(std::string_view raw, Kind kind);
    // Adds a line read from the file, joining it to the run before it where
    // that changes no meaning.
    void AppendRead(std::string_view logicalLine, Kind kind);
    static bool StartsSection(const Entry& entry);
    bool IsSectionOf(const Entry& entry, std::string_view keyPath) const;
    bool IsValueNamed(const Entry& entry, std::string_view name) const;
    // A new empty section at the end, after a blank line.
    void AppendSection(std::string_view keyPath);
    // Index just past the last non-blank entry of the key's last section, or
    // npos when the key has no section.
    size_t EndOfLastSection(std::string_view keyPath) const;

    std::string text_;
    std::vector<Entry> entries_;
    std::string newline_ = "\n";
};

// Text forms of one entry, used by the document and by its tests.
std::string FormatValueLine(std::string_view name, const RegValue& value);
bool ParseValueLine(std::string_view line, std::string* name, RegValue* value);

}  // namespace lumo
