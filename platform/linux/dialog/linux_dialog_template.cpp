// Reading a dialog template: fixed headers, then variable fields (ordinals
// or zero-terminated UTF-16 strings), items aligned to 4 bytes.
#include "linux_dialog_template.h"
#include "../base/linux_utf8.h"

#include "../../subset/win32_dialog.h"

namespace lumo {
namespace {

// Windows itself caps a dialog at this many controls.
constexpr WORD kMaxItems = 255;
constexpr WORD kExtendedSignature = 0xFFFF;

// A forward cursor over borrowed bytes, which must outlive it. Each read checks the remaining
// length first and returns false when the data is too short. A failed read may already have moved
// the cursor (Dword can consume its low word), so callers give up the whole parse.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size) : data_(data), size_(size) {}

    bool Word(WORD* value) {
        // Written as a subtraction so that a large position cannot overflow; the first test keeps
        // size_ - pos_ from wrapping.
        if (pos_ > size_ || size_ - pos_ < 2) return false;
        *value = WORD(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    // Low word first: bytes 34 12 78 56 give 0x56781234.
    bool Dword(DWORD* value) {
        WORD low = 0, high = 0;
        if (!Word(&low) || !Word(&high)) return false;
        *value = DWORD(low) | DWORD(high) << 16;
        return true;
    }
    bool Short(short* value) {
        WORD word = 0;
        if (!Word(&word)) return false;
        *value = short(word);
        return true;
    }
    // A zero-terminated UTF-16 string.
    bool String(std::string* text) {
        std::u16string units;
        for (;;) {
            WORD unit = 0;
            // A string with no terminator before the end of the data fails, leaving *text
            // unchanged.
            if (!Word(&unit)) return false;
            if (unit == 0) break;
            units.push_back(char16_t(unit));
        }
        *text = Utf16ToUtf8(units.data(), units.size());
        return true;
    }
    // A name field: 0x0000 for none, 0xFFFF then an ordinal, or a string.
    bool Name(TemplateName* name) {
        size_t start = pos_;
        WORD first = 0;
        if (!Word(&first)) return false;
        if (first == 0xFFFF) {
            name->isOrdinal = true;
            return Word(&name->ordinal);
        }
        // The word read was the string's first unit, so it is read again; a lone zero becomes an
        // empty string.
        pos_ = start;
        return String(&name->text);
    }
    bool Bytes(size_t count, std::vector<BYTE>* bytes) {
        if (pos_ > size_ || size_ - pos_ < count) return false;
        bytes->assign(data_ + pos_, data_ + pos_ + count);
        pos_ += count;
        return true;
    }
    bool AlignTo(size_t boundary) {
        // Rounds up, counted from the template's start: 18 becomes 20, and 20 stays 20.
        size_t aligned = (pos_ + boundary - 1) / boundary * boundary;
        if (aligned > size_) return false;
        pos_ = aligned;
        return true;
    }
    bool AtEnd() const { return pos_ >= size_; }

private:
    const BYTE* data_;
    size_t size_;
    size_t pos_ = 0;
};

bool ReadItem(TemplateReader& reader, DialogItemTemplate* item) {
    // The preceding strings or creation data can end off a 4-byte boundary, so the padding is
    // skipped before every item, the first included.
    if (!reader.AlignTo(4)) return false;
    if (!reader.Dword(&item->style) || !reader.Dword(&item->exStyle)) return false;
    if (!reader.Short(&item->x) || !reader.Short(&item->y) || !reader.Short(&item->cx) || !reader.Short(&item->cy))
        return false;
    if (!reader.Word(&item->id)) return false;
    if (!reader.Name(&item->className) || !reader.Name(&item->text)) return false;
    WORD extraBytes = 0;
    if (!reader.Word(&extraBytes)) return false;
    // The count of creation-data bytes that follow it.
    if (extraBytes > 0 && !reader.Bytes(extraBytes, &item->creationData)) return false;
    return true;
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* text, size_t length) {
    std::string utf8;
    for (size_t i = 0; i < length; ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra increment
            // skips the second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // An unpaired surrogate becomes the replacement character, since AppendUtf8 leaves
            // rejecting surrogates to its caller.
            code = 0xFFFD;
        }
        AppendUtf8(utf8, code);
    }
    return utf8;
}

// Fields are read strictly in stored order, as each position depends on the lengths before it.
// Everything goes into a local, so *result changes only when the whole template parses.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* result) {
    if (!data || !result) return false;
    TemplateReader reader(static_cast<const BYTE*>(data), size);
    DialogTemplate parsed;
    WORD itemCount = 0;
    if (!reader.Dword(&parsed.style)) return false;
    // An extended template has 0xFFFF as its second word, which lands in the high half of style;
    // that layout is refused.
    if (HIWORD(parsed.style) == kExtendedSignature) return false;
    if (!reader.Dword(&parsed.exStyle) || !reader.Word(&itemCount)) return false;
    if (itemCount > kMaxItems) return false;
    if (!reader.Short(&parsed.x) || !reader.Short(&parsed.y) || !reader.Short(&parsed.cx) ||
        !reader.Short(&parsed.cy))
        return false;
    // Only sizes must be non-negative; x and y may be below zero.
    if (parsed.cx < 0 || parsed.cy < 0) return false;
    if (!reader.Name(&parsed.menu) || !reader.Name(&parsed.className) || !reader.String(&parsed.title)) return false;
    // The font fields exist only with this style bit; reading them without it would consume the
    // first item's bytes.
    if (parsed.style & DS_SETFONT) {
        if (!reader.Word(&parsed.pointSize) || !reader.String(&parsed.faceName)) return false;
    }
    parsed.items.resize(itemCount);
    for (DialogItemTemplate& item : parsed.items) {
        if (!ReadItem(reader, &item)) return false;
        if (item.cx < 0 || item.cy < 0) return false;
    }
    *result = std::move(parsed);
    return true;
}

}  // namespace lumo
