// Xft text: font lookup, measuring, drawing and line wrapping.
#include "x11_text.h"

#include <map>

#include "x11_connection.h"
#include "x11_palette.h"
#include "x11_pixel_format.h"
#include "../layer_state.h"

namespace lumo {

namespace {

// Caches one Xft font per pixel size, then measures, wraps and draws UTF-8 text. UiFont supplies
// the font that the other functions take; a null font measures as 0 and draws nothing. WrapText
// steps through whole characters rather than bytes and asks TextWidth before it lets a line grow.
// An invalid lead byte counts as one byte, so that walk still moves on.
size_t CharacterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

XftColor MakeColor(COLORREF color) {
    X11Connection& x = X11();
    XftColor result{};
    // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535, and 128 (0x80) becomes
    // 32896 (0x8080).
    XRenderColor value{uint16_t(GetRValue(color) * 257), uint16_t(GetGValue(color) * 257),
                       uint16_t(GetBValue(color) * 257), 0xFFFF};
    // A palette display: a shared cell of the screen's colormap, or the nearest entry.
    if (IsPaletteDisplay()) {
        result.pixel = SharedColorIndex(GetRValue(color), GetGValue(color), GetBValue(color));
        result.color = value;
        return result;
    }
    if (!XftColorAllocValue(x.display, x.visual, DefaultColormap(x.display, x.screen), &value, &result)) {
        result.pixel = DevicePixel(ScreenPixelFormat(), GetRValue(color), GetGValue(color), GetBValue(color));
        result.color = value;
    }
    return result;
}

}  // namespace

XftFont* UiFont(int pixelSize) {
    std::map<int, XftFont*>& fonts = Layer().uiFonts;
    X11Connection& x = X11();
    if (!x.display) return nullptr;
    auto found = fonts.find(pixelSize);
    if (found != fonts.end()) return found->second;
    // The dialogs' proportional Gothic face first (a fixed-pitch face makes
    // Latin text look typewritten), then any sans-serif font for Japanese.
    std::string name = "IPAPGothic,IPAGothic,sans-serif:lang=ja:pixelsize=" + std::to_string(pixelSize);
    XftFont* font = XftFontOpenName(x.display, x.screen, name.c_str());
    // A null result is cached too, so a size that failed to open is not tried again. Without a
    // display nothing is cached, and a later call can still succeed.
    fonts[pixelSize] = font;
    return font;
}

bool FontCoversText(XftFont* font, const std::string& utf8) {
    if (!font) return false;
    X11Connection& x = X11();
    const FcChar8* text = reinterpret_cast<const FcChar8*>(utf8.data());
    int length = int(utf8.size());
    while (length > 0) {
        FcChar32 character;
        int used = FcUtf8ToUcs4(text, &character, length);
        // Malformed or cut-off UTF-8 counts as not covered. Control characters below 0x20, such as
        // a line break, need no glyph.
        if (used <= 0) return false;
        if (character >= 0x20 && !XftCharExists(x.display, font, character)) return false;
        text += used;
        length -= used;
    }
    return true;
}

int TextWidth(XftFont* font, const std::string& utf8) {
    if (!font || utf8.empty()) return 0;
    XGlyphInfo extents;
    XftTextExtentsUtf8(X11().display, font, reinterpret_cast<const FcChar8*>(utf8.data()), int(utf8.size()),
                       &extents);
    // This is the advance, not the inked width, so trailing spaces count.
    return extents.xOff;
}

void DrawTextUtf8(Drawable drawable, XftFont* font, int x, int y, const std::string& utf8, COLORREF color) {
    X11Connection& connection = X11();
    if (!font || utf8.empty()) return;
    XftDraw* draw = XftDrawCreate(connection.display, drawable, connection.visual, WindowColormap());
    if (!draw) return;
    XftColor colorValue = MakeColor(color);
    XftDrawStringUtf8(draw, &colorValue, font, x, y, reinterpret_cast<const FcChar8*>(utf8.data()),
                      int(utf8.size()));
    // Palette entries come from SharedColorIndex, not from an Xft allocation, so they must not be
    // freed through Xft.
    if (!IsPaletteDisplay())
        XftColorFree(connection.display, connection.visual, DefaultColormap(connection.display, connection.screen),
                     &colorValue);
    XftDrawDestroy(draw);
}

std::vector<std::string> WrapText(XftFont* font, const std::string& utf8, int maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    size_t lastSpace = std::string::npos;  // in line
    for (size_t at = 0; at < utf8.size();) {
        size_t length = CharacterLength(static_cast<unsigned char>(utf8[at]));
        std::string character = utf8.substr(at, length);
        at += length;
        if (character == "\n") {
            lines.push_back(line);
            line.clear();
            lastSpace = std::string::npos;
            continue;
        }
        std::string longer = line + character;
        // The test for an empty line lets a single character wider than maxWidth stand alone
        // instead of pushing an empty line before it.
        if (!line.empty() && TextWidth(font, longer) > maxWidth) {
            if (character == " ") {
                lines.push_back(line);
                line.clear();
                lastSpace = std::string::npos;
                continue;
            }
            // At 10 pixels a character and a maxWidth of 40, "ab cd" overflows at "d" with
            // lastSpace at 2: "ab" is pushed, the space is dropped and "cd" carries on.
            if (lastSpace != std::string::npos) {
                lines.push_back(line.substr(0, lastSpace));
                line = line.substr(lastSpace + 1) + character;
            } else {
                lines.push_back(line);
                line = character;
            }
            lastSpace = line.rfind(' ');
            continue;
        }
        if (character == " ") lastSpace = line.size();
        line = longer;
    }
    // Empty text still gives one empty line, but a final line break adds none: "a\n" gives just
    // "a".
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace lumo
