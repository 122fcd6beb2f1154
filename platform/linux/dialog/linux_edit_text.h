// The text and selection of a single-line edit control: UTF-8 text, an
// anchor and a caret as byte offsets that always sit on character
// boundaries. No drawing; the edit control over X shows what this holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {

class EditText {
public:
    const std::string& Text() const { return text_; }
    size_t Anchor() const { return anchor_; }
    size_t Caret() const { return caret_; }
    size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }

    // Replaces the text; the caret goes to the start, nothing selected.
    void SetText(const std::string& utf8);
    // As EM_SETSEL: anchor and caret, each clamped to the text and moved
    // back to a character boundary; a negative start removes the selection
    // and keeps the caret where it is, a negative end means the end.
    void SetSelection(long start, long end);
    void SelectAll() { SetSelection(0, -1); }

    // Typing: replaces the selection with the text (invalid UTF-8 and
    // control characters are dropped). False when nothing changed.
    bool Insert(const std::string& utf8);
    bool Backspace();
    bool Delete();

    // Caret moves; extend keeps the anchor (Shift held), otherwise a move
    // with a selection collapses it to that side first, as Windows does.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void MoveTo(size_t offset, bool extend);

    // The character boundary at or before offset.
    size_t BoundaryAtOrBefore(size_t offset) const;
    size_t NextBoundary(size_t offset) const;
    size_t PreviousBoundary(size_t offset) const;

private:
    bool DeleteSelection();
    std::string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
};

// The UTF-8 bytes of a code point; empty for control characters,
// surrogates and values beyond Unicode.
std::string EncodeTypedCharacter(uint32_t codePoint);

}  // namespace lumo
