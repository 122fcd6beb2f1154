// CString::Format: printf-style formatting into the string.
#include <cstdarg>
#include <cstdio>

#include "afx_string.h"

// Measures with a first vsnprintf pass, which uses up its own copy of the arguments, then writes
// with a second; a formatting error leaves the string empty.
void CString::Format(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0) {
        text_.clear();
    } else {
        // The extra byte holds the terminator: "abc" needs 4, then shrinks to 3.
        std::string formatted(size_t(length) + 1, '\0');
        std::vsnprintf(&formatted[0], formatted.size(), format, arguments);
        formatted.resize(size_t(length));
        text_ = std::move(formatted);
    }
    va_end(arguments);
}
