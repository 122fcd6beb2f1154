/* Checks that the system draws Japanese text in the fonts the saver's texts
 * use: the message boxes' font (the system's message font, whose Japanese
 * glyphs come from its font links) and the dialog's "ＭＳ Ｐゴシック". A
 * font without Japanese glyphs draws every such character as the same box
 * or as nothing, so two different characters that come out alike, or
 * blank, mean the text would be unreadable.
 *
 *   font_probe.exe
 *
 * Prints one line per font that fails and "fonts ok" when none does; exits
 * with 0 only then. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

enum { kWidth = 64, kHeight = 40 };

typedef struct {
    HDC dc;
    DWORD* pixels;
} Canvas;

/* Draws one character black on white and returns how many pixels are ink. */
static int Draw(Canvas* canvas, const wchar_t* character) {
    RECT all = {0, 0, kWidth, kHeight};
    FillRect(canvas->dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    TextOutW(canvas->dc, 4, 4, character, 1);
    GdiFlush();
    int ink = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) ink += (canvas->pixels[i] & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

/* Whether text in this font shows "ア" and "パ" as two different shapes. */
static int DrawsJapanese(const LOGFONTW* font) {
    BITMAPINFO info = {0};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    Canvas canvas = {CreateCompatibleDC(NULL), NULL};
    HBITMAP bitmap = CreateDIBSection(canvas.dc, &info, DIB_RGB_COLORS, (void**)&canvas.pixels, NULL, 0);
    HFONT handle = CreateFontIndirectW(font);
    if (!canvas.dc || !bitmap || !handle) {
        printf("cannot set up a drawing surface\n");
        return 0;
    }
    HGDIOBJ oldBitmap = SelectObject(canvas.dc, bitmap);
    HGDIOBJ oldFont = SelectObject(canvas.dc, handle);
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    SetBkMode(canvas.dc, TRANSPARENT);

    static DWORD first[kWidth * kHeight];
    int firstInk = Draw(&canvas, L"\x30A2");
    memcpy(first, canvas.pixels, sizeof first);
    int secondInk = Draw(&canvas, L"\x30D1");
    int distinct = firstInk > 0 && secondInk > 0 && memcmp(first, canvas.pixels, sizeof first) != 0;

    SelectObject(canvas.dc, oldFont);
    SelectObject(canvas.dc, oldBitmap);
    DeleteObject(handle);
    DeleteObject(bitmap);
    DeleteDC(canvas.dc);
    return distinct;
}

int main(void) {
    int problems = 0;
    NONCLIENTMETRICSW metrics = {0};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        printf("cannot read the message font\n");
        ++problems;
    } else if (!DrawsJapanese(&metrics.lfMessageFont)) {
        printf("the message font \"%ls\" draws no Japanese\n", metrics.lfMessageFont.lfFaceName);
        ++problems;
    }

    LOGFONTW dialog = {0};
    dialog.lfHeight = -12; /* 9 points at 96 dots per inch */
    dialog.lfCharSet = DEFAULT_CHARSET;
    wcscpy(dialog.lfFaceName, L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF"); /* ＭＳ Ｐゴシック */
    if (!DrawsJapanese(&dialog)) {
        printf("the dialog font draws no Japanese\n");
        ++problems;
    }
    if (problems == 0) printf("fonts ok\n");
    return problems == 0 ? 0 : 1;
}
