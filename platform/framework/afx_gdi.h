// Small GDI wrappers of the framework: points and rectangles, the palette
// object, the device context and the paint context.
#pragma once

#include "../win32.h"

class CPoint : public POINT {
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int initX, int initY) { x = initX; y = initY; }
    // From a mouse message's lParam: signed 16-bit x and y.
    explicit CPoint(LPARAM packed) {
        x = static_cast<SHORT>(LOWORD(packed));
        y = static_cast<SHORT>(HIWORD(packed));
    }
};

class CRect : public RECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

class CGdiObject {
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();  // deletes the object it holds

    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CPalette : public CGdiObject {
public:
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    // A wrapper for a palette the framework does not own (as returned by
    // SelectPalette); it is released with the framework's temporary objects
    // and never deletes the palette.
    static CPalette* FromHandle(HPALETTE palette);
};

class CDC {
public:
    HDC m_hDC = nullptr;

    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    operator HDC() const { return m_hDC; }
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    int SetStretchBltMode(int mode);
};

class CWnd;

class CPaintDC : public CDC {
public:
    PAINTSTRUCT m_ps;

    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

private:
    HWND window_;
};
