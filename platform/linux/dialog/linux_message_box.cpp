// The framework's message box on Linux: our strings are UTF-8 throughout.
#include "../../framework/afx_internal.h"

namespace lumo {

int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(owner, text, caption, type);
}

}  // namespace lumo
