// Text with Xft for the layer's own windows (message box) and the dialog
// controls: a sans-serif font that covers Japanese, found through
// fontconfig, measured and drawn in UTF-8.
#pragma once

#include <X11/Xft/Xft.h>

#include <string>
#include <vector>

#include "../../subset/win32_subset.h"

namespace lumo {

// The user-interface font at a pixel size: the dialogs' proportional face,
// opened once per size; null when no display or no font is available.
XftFont* UiFont(int pixelSize);
// Whether the font has a glyph for every character of the text.
bool FontCoversText(XftFont* font, const std::string& utf8);
// The advance width of a UTF-8 text in pixels.
int TextWidth(XftFont* font, const std::string& utf8);
// Draws UTF-8 text with its baseline at y onto a drawable of the default visual.
void DrawTextUtf8(Drawable drawable, XftFont* font, int x, int y, const std::string& utf8, COLORREF color);
// Breaks text into lines no wider than maxWidth: at spaces where it can, else
// between any two characters (Japanese has no spaces); "\n" always breaks.
std::vector<std::string> WrapText(XftFont* font, const std::string& utf8, int maxWidth);

}  // namespace lumo
