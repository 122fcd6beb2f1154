// Fuzzes the registry store's reader with arbitrary file contents. Beyond
// not crashing, the store must be stable: a file's bytes decode and encode
// back to themselves; writing out what was read and reading it again gives
// the same text and the same values; and a value set into a damaged file
// reads back exactly, without disturbing the other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/testing.h"

namespace {

constexpr std::string_view kKey = "HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver";

bool SameValue(const std::optional<lumo::RegValue>& a, const std::optional<lumo::RegValue>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->type == b->type && a->data == b->data;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

// The value the last bytes of the input describe: a type and up to 16 bytes.
lumo::RegValue ValueFromTail(const uint8_t* data, size_t size) {
    lumo::RegValue value;
    if (size == 0) return value;
    value.type = data[size - 1] % 12;
    size_t length = size > 1 ? data[size - 2] % 17 : 0;
    for (size_t i = 0; i < length && i + 2 < size; ++i) value.data.push_back(data[size - 3 - i]);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // A file the store reads goes back to the very same bytes.
    lumo::StoreEncoding encoding = lumo::StoreEncoding::kEightBit;
    std::string decoded;
    if (lumo::DecodeStore(text, &encoding, &decoded)) {
        std::string encoded;
        Require(lumo::EncodeStore(decoded, encoding, &encoded));
        Require(encoded == text);
    }

    lumo::RegDocument document = lumo::RegDocument::Parse(text);
    std::optional<lumo::RegValue> count = document.FindValue(kKey, "LumoCount");
    std::optional<lumo::RegValue> seed = document.FindValue(kKey, "RandomSeed");

    // Serialising is idempotent and loses no value.
    std::string written = document.Serialise();
    lumo::RegDocument reread = lumo::RegDocument::Parse(written);
    Require(reread.Serialise() == written);
    Require(SameValue(reread.FindValue(kKey, "LumoCount"), count));
    Require(SameValue(reread.FindValue(kKey, "RandomSeed"), seed));
    Require(reread.HasKey(kKey) == document.HasKey(kKey));

    // A write into whatever was there reads back exactly; the other value
    // keeps what it had.
    lumo::RegValue wanted = ValueFromTail(data, size);
    Require(document.SetValue(kKey, "LumoCount", wanted));
    lumo::RegDocument updated = lumo::RegDocument::Parse(document.Serialise());
    Require(SameValue(updated.FindValue(kKey, "LumoCount"), wanted));
    Require(SameValue(updated.FindValue(kKey, "RandomSeed"), seed));
    Require(updated.HasKey(kKey));
    return 0;
}
