// AfxRegisterWndClass: one window class per distinct set of arguments, all
// with the framework's window procedure.
#include <set>

#include "afx_internal.h"

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    HINSTANCE instance = AfxGetInstanceHandle();
    CString name;
    name.Format("Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance), classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));

    // The names handed out stay valid until the program ends. The class is
    // looked up each time rather than remembered: the system may have
    // dropped it since (a test resets the whole window system).
    static std::set<std::string> names;

    WNDCLASS windowClass{};
    if (!::GetClassInfo(instance, name, &windowClass)) {
        windowClass.style = classStyle;
        windowClass.lpfnWndProc = AfxWndProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.hCursor = cursor;
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = name;
        if (!::RegisterClass(&windowClass)) return nullptr;
    }
    return names.insert(std::string(name)).first->c_str();
}
