// REGEDIT4 text: parsing into entries that keep their original text, and
// writing new entries the way regedit exports them.
#include "linux_registry_text.h"

#include <cstdio>

namespace lumo {
namespace {

constexpr std::string_view kHeaderLine = "REGEDIT4";
// What regedit on Windows 2000 and later writes at the top of an export.
constexpr std::string_view kVersion5HeaderLine = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// regedit breaks long hex lists after this many columns.
constexpr size_t kHexWrapColumn = 76;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads 1 to maxDigits hex digits; false on anything else.
bool ParseHexNumber(std::string_view text, size_t maxDigits, DWORD* number) {
    if (text.empty() || text.size() > maxDigits) return false;
    DWORD result = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0) return false;
        result = (result << 4) | DWORD(digit);
    }
    *number = result;
    return true;
}

// A quoted string with \" and \\ escapes, starting at text[*pos] == '"'.
// On success *pos is just past the closing quote.
bool ParseQuoted(std::string_view text, size_t* pos, std::string* out) {
    if (*pos >= text.size() || text[*pos] != '"') return false;
    std::string result;
    for (size_t i = *pos + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            *pos = i + 1;
            *out = std::move(result);
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= text.size() || (text[i + 1] != '"' && text[i + 1] != '\\')) return false;
            c = text[++i];
        }
        result.push_back(c);
    }
    return false;
}

void AppendQuoted(std::string* out, std::string_view text) {
    out->push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') out->push_back('\\');
        out->push_back(c);
    }
    out->push_back('"');
}

// "4e,04,00,00": comma-separated bytes of one or two hex digits; empty is
// no bytes.
bool ParseHexList(std::string_view text, std::vector<BYTE>* bytes) {
    text = TrimBlanks(text);
    bytes->clear();
    if (text.empty()) return true;
    for (;;) {
        size_t comma = text.find(',');
        DWORD byte = 0;
        if (!ParseHexNumber(TrimBlanks(text.substr(0, comma)), 2, &byte)) return false;
        bytes->push_back(BYTE(byte));
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

// The data of a string value can be written as "text" only when it is one
// terminated line without embedded zeros.
bool IsPlainString(const RegValue& value) {
    if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0) return false;
    for (size_t i = 0; i + 1 < value.data.size(); ++i) {
        BYTE c = value.data[i];
        if (c == 0 || c == '\n' || c == '\r') return false;
    }
    return true;
}

bool IsWritableName(std::string_view name) {
    return name.find_first_of("\r\n") == std::string_view::npos;
}

bool IsWritableKeyPath(std::string_view path) {
    return !path.empty() && path.front() != '-' && path.find_first_of("\r\n") == std::string_view::npos &&
           TrimBlanks(path) == path;
}

// A value line that goes on in the following lines: a hex list ending in a
// backslash.
bool ContinuesOnNextLine(std::string_view line) {
    if (line.empty() || (line.front() != '"' && line.front() != '@')) return false;
    std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.back() != '\\') return false;
    size_t equals = line.find('=');
    return equals != std::string_view::npos && StartsWithNoCase(TrimBlanks(line.substr(equals + 1)), "hex");
}

// The text of a value entry with its continuations joined: each trailing
// backslash and the next line's indentation removed. A list whose last line
// still ends in a backslash was cut short by the end of the file; it reads
// as if a blank line ended it, as it will once written again.
std::string JoinContinuations(std::string_view raw) {
    const bool continued = ContinuesOnNextLine(raw.substr(0, raw.find('\n')));
    std::string joined;
    size_t start = 0;
    for (;;) {
        size_t end = raw.find('\n', start);
        std::string_view line = raw.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (start > 0) line = TrimBlanks(line);
        if (end == std::string_view::npos) {
            if (continued) {
                line = TrimBlanks(line);
                if (!line.empty() && line.back() == '\\') line.remove_suffix(1);
            }
            joined.append(line);
            return joined;
        }
        line = TrimBlanks(line);
        if (!line.empty() && line.back() == '\\') line.remove_suffix(1);
        joined.append(line);
        start = end + 1;
    }
}

// An entry whose last line still asks for a continuation: the file ended
// inside a hex list.
bool EndsInOpenContinuation(std::string_view raw) {
    size_t lastBreak = raw.rfind('\n');
    std::string_view first = raw.substr(0, raw.find('\n'));
    std::string_view last = TrimBlanks(lastBreak == std::string_view::npos ? raw : raw.substr(lastBreak + 1));
    return ContinuesOnNextLine(first) && !last.empty() && last.back() == '\\';
}

bool IsHeaderLine(std::string_view line) {
    if (line.substr(0, kUtf8Bom.size()) == kUtf8Bom) line.remove_prefix(kUtf8Bom.size());
    line = TrimBlanks(line);
    return line == kHeaderLine || line == kVersion5HeaderLine;
}

// "[key]", or "[-key]" for a deletion; false for anything else. The key
// is a view into the line.
bool ParseSectionLine(std::string_view line, std::string_view* key, bool* deletion) {
    line = TrimBlanks(line);
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
    *deletion = line[1] == '-';
    *key = line.substr(*deletion ? 2 : 1, line.size() - (*deletion ? 3 : 2));
    return true;
}

// The name of a value entry: what the quotes hold, or "" for "@".
std::string ValueName(std::string_view raw) {
    std::string name;
    size_t pos = 0;
    if (raw.empty() || raw[0] == '@' || !ParseQuoted(raw, &pos, &name)) return {};
    return name;
}

// Hands out the lines of a text one by one. A line ends at LF, at CR LF, or
// at a CR alone; every carriage return just before a line feed belongs to
// the break, since a line kept with one would mean something else once
// written again.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool Next(std::string_view* line) {
        if (pos_ >= text_.size()) return false;
        size_t end = pos_;
        while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
        *line = text_.substr(pos_, end - pos_);
        if (end == text_.size()) {
            pos_ = end;
            return true;
        }
        // A run of carriage returns is looked at once: either a line feed
        // ends it, or each of them ends a line.
        size_t next = end;
        if (end >= loneReturnsEnd_) {
            while (next < text_.size() && text_[next] == '\r') ++next;
            if (next == text_.size() || text_[next] != '\n') loneReturnsEnd_ = next;
        }
        if (end >= loneReturnsEnd_ && next < text_.size() && text_[next] == '\n') {
            NoteBreak(next == end ? "\n" : "\r\n");
            pos_ = next + 1;
        } else {
            NoteBreak("\r");
            pos_ = end + 1;
        }
        return true;
    }

    // The first line break of the text; LF when it has none.
    std::string_view FirstBreak() const { return firstBreak_.empty() ? "\n" : firstBreak_; }

private:
    void NoteBreak(std::string_view lineBreak) {
        if (firstBreak_.empty()) firstBreak_ = lineBreak;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string_view firstBreak_;
    size_t loneReturnsEnd_ = 0;  // carriage returns before this end a line each
};

}  // namespace

bool ParseValueLine(std::string_view line, std::string* name, RegValue* value) {
    size_t pos = 0;
    std::string parsedName;
    if (!line.empty() && line[0] == '@') {
        pos = 1;
    } else if (!ParseQuoted(line, &pos, &parsedName)) {
        return false;
    }
    while (pos < line.size() && IsBlankChar(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != '=') return false;
    std::string_view data = TrimBlanks(line.substr(pos + 1));

    RegValue parsed;
    if (!data.empty() && data.front() == '"') {
        size_t end = 0;
        std::string text;
        if (!ParseQuoted(data, &end, &text) || end != data.size()) return false;
        parsed.type = REG_SZ;
        parsed.data.assign(text.begin(), text.end());
        parsed.data.push_back(0);
    } else if (StartsWithNoCase(data, "dword:")) {
        DWORD number = 0;
        if (!ParseHexNumber(data.substr(6), 8, &number)) return false;
        parsed.type = REG_DWORD;
        for (int shift = 0; shift < 32; shift += 8) parsed.data.push_back(BYTE(number >> shift));
    } else if (StartsWithNoCase(data, "hex:")) {
        parsed.type = REG_BINARY;
        if (!ParseHexList(data.substr(4), &parsed.data)) return false;
    } else if (StartsWithNoCase(data, "hex(")) {
        size_t close = data.find("):");
        if (close == std::string_view::npos || !ParseHexNumber(data.substr(4, close - 4), 8, &parsed.type))
            return false;
        if (!ParseHexList(data.substr(close + 2), &parsed.data)) return false;
    } else {
        return false;
    }
    *name = std::move(parsedName);
    *value = std::move(parsed);
    return true;
}

std::string FormatValueLine(std::string_view name, const RegValue& value) {
    std::string line;
    if (name.empty()) {
        line = "@";
    } else {
        AppendQuoted(&line, name);
    }
    line.push_back('=');

    if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number = DWORD(value.data[0]) | DWORD(value.data[1]) << 8 | DWORD(value.data[2]) << 16 |
                       DWORD(value.data[3]) << 24;
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", unsigned(number));
        line += digits;
        return line;
    }
    if (IsPlainString(value)) {
        AppendQuoted(&line, std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
        return line;
    }

    char prefix[24];
    if (value.type == REG_BINARY) {
        std::snprintf(prefix, sizeof prefix, "hex:");
    } else {
        std::snprintf(prefix, sizeof prefix, "hex(%x):", unsigned(value.type));
    }
    line += prefix;
    size_t lineStart = 0;
    for (size_t i = 0; i < value.data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", unsigned(value.data[i]));
        line += byte;
        if (i + 1 == value.data.size()) break;
        line.push_back(',');
        if (line.size() - lineStart >= kHexWrapColumn) {
            line += "\\\n";
            lineStart = line.size();
            line += "  ";
        }
    }
    return line;
}

RegDocument::Kind RegDocument::KindOf(std::string_view logicalLine) {
    if (TrimBlanks(logicalLine).empty()) return Kind::kBlank;
    std::string_view key;
    bool deletion = false;
    if (ParseSectionLine(logicalLine, &key, &deletion)) return deletion ? Kind::kKeyDeletion : Kind::kSection;
    if (logicalLine.front() != '"' && logicalLine.front() != '@') return Kind::kOther;
    std::string name;
    RegValue value;
    if (ParseValueLine(JoinContinuations(logicalLine), &name, &value)) return Kind::kValue;
    return Kind::kOther;
}

RegDocument::Entry RegDocument::Store(std::string_view raw, Kind kind) {
    Entry entry;
    entry.offset = text_.size();
    entry.length = raw.size();
    entry.kind = kind;
    text_.append(raw);
    text_.push_back('\n');
    return entry;
}

void RegDocument::AppendRead(std::string_view logicalLine, Kind kind) {
    // Runs of lines without meaning, and the blank lines between them, join
    // into one entry; blank lines after the run stay an entry of their own,
    // since a value added to the section goes before them. A line that
    // starts a hex list stays alone, so that a list the file leaves open is
    // still seen when a value is added after it.
    Entry line = Store(logicalLine, kind);
    line.joins = kind == Kind::kBlank ||
                 (kind == Kind::kOther && !ContinuesOnNextLine(logicalLine.substr(0, logicalLine.find('\n'))));
    auto extend = [&](Entry& run) { run.length = line.offset + line.length - run.offset; };
    size_t count = entries_.size();
    if (line.joins && count >= 1 && entries_[count - 1].joins) {
        Entry& last = entries_[count - 1];
        if (last.kind == kind) return extend(last);
        Entry* before = count >= 2 ? &entries_[count - 2] : nullptr;
        if (kind == Kind::kOther && before && before->joins && before->kind == Kind::kOther) {
            entries_.pop_back();
            return extend(*before);
        }
    }
    entries_.push_back(line);
}

bool RegDocument::StartsSection(const Entry& entry) {
    return entry.kind == Kind::kSection || entry.kind == Kind::kKeyDeletion;
}

bool RegDocument::IsSectionOf(const Entry& entry, std::string_view keyPath) const {
    if (entry.kind != Kind::kSection) return false;
    std::string_view key;
    bool deletion = false;
    return ParseSectionLine(Raw(entry), &key, &deletion) && EqualNoCase(key, keyPath);
}

bool RegDocument::IsValueNamed(const Entry& entry, std::string_view name) const {
    return entry.kind == Kind::kValue && EqualNoCase(ValueName(Raw(entry)), name);
}

RegDocument RegDocument::Parse(std::string_view text) {
    RegDocument document;
    document.text_.reserve(text.size());
    LineReader lines(text);
    bool inSection = false;
    std::string logical;
    std::string_view line;
    while (lines.Next(&line)) {
        logical.assign(line);
        if (ContinuesOnNextLine(line)) {
            while (lines.Next(&line)) {
                logical += '\n';
                logical += line;
                std::string_view last = TrimBlanks(line);
                if (last.empty() || last.back() != '\\') break;
            }
        }
        Kind kind = KindOf(logical);
        if (document.entries_.empty() && IsHeaderLine(logical)) kind = Kind::kHeader;
        if (kind == Kind::kSection || kind == Kind::kKeyDeletion) inSection = kind == Kind::kSection;
        // A value before the first key belongs to no key.
        if (kind == Kind::kValue && !inSection) kind = Kind::kOther;
        document.AppendRead(logical, kind);
    }
    document.newline_ = std::string(lines.FirstBreak());
    document.entries_.shrink_to_fit();
    return document;
}

std::string RegDocument::Serialise() const {
    std::string text;
    text.reserve(text_.size() + entries_.size() * newline_.size() + 16);
    if (entries_.empty() || entries_.front().kind != Kind::kHeader) {
        text.append(kHeaderLine).append(newline_).append(newline_);
    }
    for (const Entry& entry : entries_) {
        std::string_view raw = Raw(entry);
        for (size_t start = 0;;) {
            size_t end = raw.find('\n', start);
            text.append(raw.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            text += newline_;
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    return text;
}

size_t RegDocument::HeldBytes() const { return text_.capacity() + entries_.capacity() * sizeof(Entry); }

bool RegDocument::HasKey(std::string_view keyPath) const {
    for (const Entry& entry : entries_) {
        if (entry.kind != Kind::kSection) continue;
        std::string_view key;
        bool deletion = false;
        if (!ParseSectionLine(Raw(entry), &key, &deletion)) continue;
        if (EqualNoCase(key, keyPath)) return true;
        if (key.size() > keyPath.size() && key[keyPath.size()] == '\\' && StartsWithNoCase(key, keyPath)) return true;
    }
    return false;
}

bool RegDocument::AddKey(std::string_view keyPath) {
    if (!IsWritableKeyPath(keyPath)) return false;
    if (!HasKey(keyPath)) AppendSection(keyPath);
    return true;
}

void RegDocument::AppendSection(std::string_view keyPath) {
    if (entries_.empty()) entries_.push_back(Store(kHeaderLine, Kind::kHeader));
    if (entries_.back().kind != Kind::kBlank) entries_.push_back(Store("", Kind::kBlank));
    entries_.push_back(Store("[" + std::string(keyPath) + "]", Kind::kSection));
}

size_t RegDocument::EndOfLastSection(std::string_view keyPath) const {
    size_t end = std::string::npos;
    bool inKey = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (StartsSection(entry)) {
            inKey = IsSectionOf(entry, keyPath);
            if (inKey) end = i + 1;
        } else if (inKey && entry.kind != Kind::kBlank) {
            end = i + 1;
        }
    }
    return end;
}

std::optional<RegValue> RegDocument::FindValue(std::string_view keyPath, std::string_view name) const {
    const Entry* found = nullptr;
    bool inKey = false;
    for (const Entry& entry : entries_) {
        if (StartsSection(entry)) inKey = IsSectionOf(entry, keyPath);
        if (inKey && IsValueNamed(entry, name)) found = &entry;
    }
    if (!found) return std::nullopt;
    std::string foundName;
    RegValue value;
    if (!ParseValueLine(JoinContinuations(Raw(*found)), &foundName, &value)) return std::nullopt;
    return value;
}

bool RegDocument::SetValue(std::string_view keyPath, std::string_view name, const RegValue& value) {
    if (!IsWritableName(name) || !IsWritableKeyPath(keyPath)) return false;
    const std::string line = FormatValueLine(name, value);

    Entry* last = nullptr;
    bool inKey = false;
    for (Entry& entry : entries_) {
        if (StartsSection(entry)) inKey = IsSectionOf(entry, keyPath);
        if (inKey && IsValueNamed(entry, name)) last = &entry;
    }
    if (last) {
        *last = Store(line, Kind::kValue);
        return true;
    }

    size_t insertAt = EndOfLastSection(keyPath);
    if (insertAt == std::string::npos) {
        // A section of its own, even when only keys below it have one.
        AppendSection(keyPath);
        insertAt = entries_.size();
    }
    // A hex list cut short in the file would swallow the new line when read
    // again; a blank line ends it.
    if (insertAt > 0 && EndsInOpenContinuation(Raw(entries_[insertAt - 1]))) {
        entries_.insert(entries_.begin() + ptrdiff_t(insertAt), Store("", Kind::kBlank));
        ++insertAt;
    }
    entries_.insert(entries_.begin() + ptrdiff_t(insertAt), Store(line, Kind::kValue));
    return true;
}

}  // namespace lumo
