// Editing one line of UTF-8 text.
#include "linux_edit_text.h"
#include "../base/linux_utf8.h"

namespace lumo {
namespace {

// Edits a UTF-8 string through an anchor and a caret, both byte offsets into it. Typed text first
// passes Printable, which relies on ValidCharacterLength to drop bytes that form no character, and
// Insert then puts the rest in place of the selection. The caret moves all end in MoveTo, and the
// boundary functions find character starts by stepping over continuation bytes. Every change of
// the text must leave anchor and caret equal and inside it, because the next erase or insert uses
// them as they are.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed character starting at text[at], or 0.
size_t ValidCharacterLength(const std::string& text, size_t at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    // The high bits of the lead byte give the length; 0 marks a byte that cannot start a
    // character, such as a stray continuation byte.
    size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    // Keeps the payload bits of the lead byte. For length 3 the mask is 0x7F >> 3 = 0x0F, so 0xE2
    // gives 2, and each following byte adds six more bits.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuationByte(next)) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms too: 0xC0 0x80 decodes to 0, but two bytes must give at least 0x80.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Only printable, well-formed characters are typed into a single line.
std::string Printable(const std::string& utf8) {
    std::string kept;
    for (size_t at = 0; at < utf8.size();) {
        size_t length = ValidCharacterLength(utf8, at);
        if (length == 0) {
            // Skips a single byte, so a good character right after a broken one is still found.
            ++at;
            continue;
        }
        unsigned char lead = static_cast<unsigned char>(utf8[at]);
        bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        if (!control) kept.append(utf8, at, length);
        at += length;
    }
    return kept;
}

}  // namespace

std::string EncodeTypedCharacter(uint32_t code) {
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) || (code >= 0xD800 && code <= 0xDFFF) ||
        code > 0x10FFFF)
        return {};
    std::string utf8;
    AppendUtf8(utf8, code);
    return utf8;
}

size_t EditText::BoundaryAtOrBefore(size_t offset) const {
    if (offset >= text_.size()) return text_.size();
    while (offset > 0 && IsContinuationByte(static_cast<unsigned char>(text_[offset]))) --offset;
    return offset;
}

size_t EditText::NextBoundary(size_t offset) const {
    if (offset >= text_.size()) return text_.size();
    ++offset;
    while (offset < text_.size() && IsContinuationByte(static_cast<unsigned char>(text_[offset]))) ++offset;
    return offset;
}

size_t EditText::PreviousBoundary(size_t offset) const {
    if (offset == 0) return 0;
    // With the three bytes of "aé", offset 3 first looks at 2, a continuation byte, and settles on
    // 1.
    return BoundaryAtOrBefore(offset - 1);
}

void EditText::SetText(const std::string& utf8) {
    text_ = utf8;
    anchor_ = caret_ = 0;
}

void EditText::SetSelection(long start, long end) {
    if (start < 0) {
        anchor_ = caret_;
        return;
    }
    size_t length = text_.size();
    size_t from = size_t(start) > length ? length : size_t(start);
    size_t to = end < 0 || size_t(end) > length ? length : size_t(end);
    anchor_ = BoundaryAtOrBefore(from);
    caret_ = BoundaryAtOrBefore(to);
}

bool EditText::DeleteSelection() {
    if (!HasSelection()) return false;
    size_t start = SelectionStart();
    text_.erase(start, SelectionEnd() - start);
    anchor_ = caret_ = start;
    return true;
}

bool EditText::Insert(const std::string& utf8) {
    std::string typed = Printable(utf8);
    // Tested before the selection is deleted, so input with nothing printable in it leaves the
    // selected text alone.
    if (typed.empty()) return false;
    DeleteSelection();
    text_.insert(caret_, typed);
    caret_ += typed.size();
    anchor_ = caret_;
    return true;
}

bool EditText::Backspace() {
    if (DeleteSelection()) return true;
    if (caret_ == 0) return false;
    size_t start = PreviousBoundary(caret_);
    text_.erase(start, caret_ - start);
    anchor_ = caret_ = start;
    return true;
}

bool EditText::Delete() {
    if (DeleteSelection()) return true;
    if (caret_ >= text_.size()) return false;
    // The caret stays where it is and the following text closes up to it. Without a selection the
    // anchor equals the caret, so it needs no change either.
    text_.erase(caret_, NextBoundary(caret_) - caret_);
    return true;
}

void EditText::MoveTo(size_t offset, bool extend) {
    caret_ = BoundaryAtOrBefore(offset);
    if (!extend) anchor_ = caret_;
}

void EditText::MoveLeft(bool extend) {
    if (!extend && HasSelection()) {
        MoveTo(SelectionStart(), false);
        return;
    }
    MoveTo(PreviousBoundary(caret_), extend);
}

void EditText::MoveRight(bool extend) {
    if (!extend && HasSelection()) {
        MoveTo(SelectionEnd(), false);
        return;
    }
    MoveTo(NextBoundary(caret_), extend);
}

void EditText::MoveHome(bool extend) { MoveTo(0, extend); }

void EditText::MoveEnd(bool extend) { MoveTo(text_.size(), extend); }

}  // namespace lumo
