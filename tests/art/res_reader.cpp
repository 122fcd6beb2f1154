// Test helper walking .res files and dialog templates (see res_reader.h).
#include "res_reader.h"

namespace arttest {

namespace {

// Walks little-endian resource data with a bounds-checked cursor that both parsers share. ParseRes
// splits a .res file into entries and copies out their data; ParseDialog reads a dialog template
// from such a block. A read past the end returns 0, clears ok_ and moves to the end, so later
// reads fail as well. The parsers can therefore read a run of fields and test ok() once
// afterwards.
class Cursor {
public:
    Cursor(const std::vector<uint8_t>& bytes, size_t at, size_t end) : b_(bytes), at_(at), end_(end) {}
    bool ok() const { return ok_; }
    size_t at() const { return at_; }
    void Seek(size_t at) { at_ = at; }
    void Align(size_t n) { at_ = (at_ + n - 1) / n * n; }
    uint16_t U16() {
        if (at_ + 2 > end_) return Fail();
        uint16_t v = static_cast<uint16_t>(b_[at_] | b_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    uint32_t U32() {
        uint32_t lo = U16();
        return lo | static_cast<uint32_t>(U16()) << 16;
    }
    std::u16string String() {
        std::u16string s;
        for (uint16_t c = U16(); ok_ && c != 0; c = U16()) s.push_back(static_cast<char16_t>(c));
        return s;
    }
    // A name or id field: 0xFFFF then a number, or a string.
    void NameOrId(uint16_t* id, std::u16string* name) {
        uint16_t first = U16();
        if (first == 0xFFFF) {
            *id = U16();
            return;
        }
        // A leading zero is an empty string: the field is used up, and both outputs keep their
        // initial values.
        if (first == 0) return;
        name->push_back(static_cast<char16_t>(first));
        *name += String();
    }

private:
    uint16_t Fail() {
        ok_ = false;
        at_ = end_;
        return 0;
    }
    const std::vector<uint8_t>& b_;
    size_t at_, end_;
    bool ok_ = true;
};

}  // namespace

bool ParseRes(const std::vector<uint8_t>& bytes, std::vector<ResEntry>* entries) {
    size_t at = 0;
    // Eight bytes are needed for the two size fields. A shorter remainder ends the loop and makes
    // the final check fail.
    while (at + 8 <= bytes.size()) {
        Cursor c(bytes, at, bytes.size());
        uint32_t dataSize = c.U32(), headerSize = c.U32();
        ResEntry e;
        c.NameOrId(&e.typeId, &e.typeName);
        c.NameOrId(&e.nameId, &e.name);
        c.Align(4);
        c.U32();  // data version
        c.U16();  // memory flags
        e.language = c.U16();
        // 32 is the smallest header: 8 bytes of sizes, 4 each for a numeric type and name, and 16
        // of fixed fields. The fields not read here are skipped by going on from headerSize.
        if (!c.ok() || headerSize < 32 || at + headerSize + dataSize > bytes.size()) return false;
        size_t dataAt = at + headerSize;
        e.data.assign(bytes.begin() + static_cast<long>(dataAt), bytes.begin() + static_cast<long>(dataAt + dataSize));
        if (dataSize != 0 || e.typeId != 0) entries->push_back(std::move(e));  // skip the empty lead entry
        // Entries start on multiples of four, so data ending at 45 is followed by one at 48. After
        // the last entry this may pass the end of the file, hence >= below.
        at = (dataAt + dataSize + 3) / 4 * 4;
    }
    return at >= bytes.size();
}

bool ParseDialog(const std::vector<uint8_t>& data, Dialog* d) {
    Cursor c(data, 0, data.size());
    d->style = c.U32();
    d->exStyle = c.U32();
    uint16_t count = c.U16();
    // Coordinates are signed 16-bit values: 0xFFFF becomes -1, not 65535.
    d->x = static_cast<int16_t>(c.U16());
    d->y = static_cast<int16_t>(c.U16());
    d->cx = static_cast<int16_t>(c.U16());
    d->cy = static_cast<int16_t>(c.U16());
    uint16_t menuId = 0, classId = 0;
    std::u16string menuName, className;
    c.NameOrId(&menuId, &menuName);
    c.NameOrId(&classId, &className);
    d->menuNone = menuId == 0 && menuName.empty();
    d->classDefault = classId == 0 && className.empty();
    d->title = c.String();
    // The point size and font name are present only with this style bit; reading them without it
    // would misplace every item.
    if (d->style & 0x40) {  // DS_SETFONT
        d->pointSize = c.U16();
        d->fontName = c.String();
    }
    for (uint16_t i = 0; i < count && c.ok(); ++i) {
        // Each item starts on a four-byte boundary, counted from the start of the template.
        c.Align(4);
        DialogItem item;
        item.style = c.U32();
        item.exStyle = c.U32();
        item.x = static_cast<int16_t>(c.U16());
        item.y = static_cast<int16_t>(c.U16());
        item.cx = static_cast<int16_t>(c.U16());
        item.cy = static_cast<int16_t>(c.U16());
        item.id = c.U16();
        std::u16string className2;
        c.NameOrId(&item.classAtom, &className2);
        uint16_t textId = 0;
        c.NameOrId(&textId, &item.text);
        uint16_t extra = c.U16();
        // Steps over the item's creation data, whose length was just read.
        c.Seek(c.at() + extra);
        d->items.push_back(item);
    }
    // An item cut short is still added before the loop stops, so the count alone could match; ok()
    // catches that.
    return c.ok() && d->items.size() == count;
}

}  // namespace arttest
