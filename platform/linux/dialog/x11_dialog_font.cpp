// The dialog's font through fontconfig and Xft, and its base units.
#include <fontconfig/fontconfig.h>

#include <map>
#include <utility>

#include "../x11/x11_connection.h"
#include "x11_dialog_state.h"
#include "../layer_state.h"

namespace lumo {
namespace {

// As on Windows at normal size: 96 pixels per inch.
constexpr int kPixelsPerInch = 96;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Faces found on Japanese Windows, and the free faces of the same cut that
// stand in for them when they are not installed.
struct StandIn {
    const char* face;
    const char* family;
};
constexpr StandIn kStandIns[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},
    {"MS UI Gothic", "IPAPGothic"},
};

XftFont* OpenFont(const std::string& faceName, int pixelSize) {
    X11Connection& x = X11();
    if (!x.display) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    // Families in order of preference: the face the template asks for, its
    // stand-in, then any Japanese Gothic and sans-serif face.
    if (!faceName.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
    for (const StandIn& standIn : kStandIns) {
        if (faceName == standIn.face)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(standIn.family));
    }
    for (const char* family : {"IPAPGothic", "IPAGothic", "sans-serif"})
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, double(pixelSize));
    FcResult result = FcResultNoMatch;
    FcPattern* matched = XftFontMatch(x.display, x.screen, pattern, &result);
    FcPatternDestroy(pattern);
    if (!matched) return nullptr;
    XftFont* font = XftFontOpenPattern(x.display, matched);  // owns matched from here on
    if (!font) FcPatternDestroy(matched);
    return font;
}

}  // namespace

int DialogUnitsToPixels(int units, int base, int divisor) {
    long long product = (long long)units * base;
    return int((product + (product >= 0 ? divisor / 2 : -(divisor / 2))) / divisor);
}

DialogFont OpenDialogFont(const std::string& faceName, int pointSize) {
    std::map<std::pair<std::string, int>, DialogFont>& opened = Layer().dialogs.fonts;
    auto key = std::make_pair(faceName, pointSize);
    auto found = opened.find(key);
    if (found != opened.end()) return found->second;

    DialogFont dialogFont;
    // As on Windows, a point size becomes a character height in pixels.
    int pixelSize = DialogUnitsToPixels(pointSize > 0 ? pointSize : 9, kPixelsPerInch, 72);
    dialogFont.font = OpenFont(faceName, pixelSize);
    if (dialogFont.font) {
        XGlyphInfo extents{};
        XftTextExtentsUtf8(X11().display, dialogFont.font, reinterpret_cast<const FcChar8*>(kAlphabet),
                           int(sizeof kAlphabet - 1), &extents);
        // As on Windows: half the width of the 52 letters over 26, rounded.
        dialogFont.baseX = (extents.xOff / 26 + 1) / 2;
        dialogFont.baseY = dialogFont.font->ascent + dialogFont.font->descent;
        if (dialogFont.baseX < 1) dialogFont.baseX = 1;
        if (dialogFont.baseY < 1) dialogFont.baseY = 1;
    }
    opened[key] = dialogFont;
    return dialogFont;
}

}  // namespace lumo
