# cmake -DINPUT=<file.res> -DOUTPUT=<file.cpp> -P embed_resource_blob.cmake
# Writes a C++ source that holds the bytes of a compiled resource file and
# hands them to the Linux layer's resource reader before main() runs.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")

file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include \"platform/linux/resources/linux_resources.h\"

namespace {

// .res entries are aligned to 4 bytes from the start of the blob, so the
// image itself must be at least as aligned for the data to be read in place.
alignas(16) const unsigned char kResourceImage[${byte_count}] = {
${bytes}};

struct BlobRegistration {
    BlobRegistration() { lumo::RegisterResourceImage(kResourceImage, sizeof kResourceImage); }
} registration;

}  // namespace
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
