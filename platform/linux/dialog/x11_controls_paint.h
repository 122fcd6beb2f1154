// Drawing of the dialog controls: each paint draws the whole control into
// an off-screen pixmap and copies it to the window in one request, so a
// control never flickers.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <string>

#include "../../subset/win32_subset.h"

namespace lumo {

// The colours of the controls, close to the system's light theme.
constexpr COLORREF kFaceColor = RGB(240, 240, 240);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kGrayTextColor = RGB(109, 109, 109);
constexpr COLORREF kWindowColor = RGB(255, 255, 255);
constexpr COLORREF kButtonBorderColor = RGB(173, 173, 173);
constexpr COLORREF kDefaultFrameColor = RGB(0, 120, 215);
constexpr COLORREF kPressedFaceColor = RGB(204, 228, 247);
constexpr COLORREF kEditBorderColor = RGB(122, 122, 122);
constexpr COLORREF kHighlightColor = RGB(0, 120, 215);
constexpr COLORREF kHighlightTextColor = RGB(255, 255, 255);

class ControlCanvas {
public:
    explicit ControlCanvas(HWND window);
    ~ControlCanvas();  // copies the picture to the window
    ControlCanvas(const ControlCanvas&) = delete;
    ControlCanvas& operator=(const ControlCanvas&) = delete;

    bool Ready() const { return pixmap_ != 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(const RECT& rect, COLORREF color);
    // A one-pixel outline just inside the rectangle.
    void Frame(const RECT& rect, COLORREF color);
    // The dotted focus rectangle.
    void FocusFrame(const RECT& rect);
    // Text with its baseline at y, drawn only inside clip.
    void Text(XftFont* font, int x, int y, const std::string& utf8, COLORREF color, const RECT& clip);

private:
    unsigned long Pixel(COLORREF color) const;
    ::Window window_ = 0;
    Pixmap pixmap_ = 0;
    GC gc_ = nullptr;
    XftDraw* draw_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The advance width of a UTF-8 text in a font; 0 without a font.
int TextAdvance(XftFont* font, const std::string& utf8);

}  // namespace lumo
