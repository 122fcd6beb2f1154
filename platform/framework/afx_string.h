// CString: the framework's string, a thin owner of UTF-8 text.
#pragma once

#include <string>

#include "../win32.h"

// Wraps a std::string so that it can be passed as an LPCSTR, treating null text as empty when
// constructing, assigning, appending and comparing. The pointer it converts to belongs to the
// string and must not be kept past a change or the object's end.
class CString {
public:
    CString() = default;
    CString(LPCSTR text) : text_(text ? text : "") {}
    CString(const std::string& text) : text_(text) {}

    operator LPCSTR() const { return text_.c_str(); }
    int GetLength() const { return static_cast<int>(text_.size()); }
    BOOL IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    CString& operator=(LPCSTR text) {
        text_ = text ? text : "";
        return *this;
    }
    CString& operator+=(LPCSTR text) {
        text_ += text ? text : "";
        return *this;
    }
    bool operator==(LPCSTR text) const { return text_ == (text ? text : ""); }
    // printf-style formatting into the string.
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::string text_;
};
