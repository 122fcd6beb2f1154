// The default application title: the executable's base name without its
// extension.
#include <cstring>

#include "afx_internal.h"

namespace lumo {

std::string AppTitleFromModulePath(const char* path) {
    if (!path) return std::string();
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    }
    const char* dot = std::strrchr(name, '.');
    // A name that is all extension (".scr") keeps it rather than going blank.
    if (!dot || dot == name) return std::string(name);
    return std::string(name, size_t(dot - name));
}

}  // namespace lumo
