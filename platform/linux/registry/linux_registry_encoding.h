// The byte forms a store file may take on disk: 8-bit text (ASCII, UTF-8
// with or without its mark, or a legacy code page), as REGEDIT4 files are,
// or UTF-16LE behind its byte order mark, as regedit exports version 5
// files. The document works on 8-bit text; a UTF-16 store is read as UTF-8
// and written back in UTF-16, byte for byte as it was where nothing changed.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

enum class StoreEncoding { kEightBit, kUtf16Le };

// The text of the file's bytes, and the form they were in. False when the
// bytes are in no form the store reads (NUL bytes in 8-bit text, UTF-16
// with an odd length, a broken surrogate pair or a NUL character): such a
// file is not a store to read, nor to write over.
bool DecodeStore(std::string_view bytes, StoreEncoding* encoding, std::string* text);

// The bytes of the text in that form. False when the text cannot be put in
// it (UTF-16 of text that is not UTF-8).
bool EncodeStore(std::string_view text, StoreEncoding encoding, std::string* bytes);

}  // namespace lumo
