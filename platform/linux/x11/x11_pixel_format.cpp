// Pixel formats and the per-row conversion loops, one per output pixel size.
#include "x11_pixel_format.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "x11_connection.h"
#include "x11_palette.h"
#include "../layer_state.h"

namespace lumo {

namespace {

// Scales an 8-bit channel to the width of its mask, rounding to nearest, and shifts it into place,
// so a pixel is later just three table entries ORed together. For mask 0xF800 the shift is 11 and
// top is 31: value 128 gives (3968 + 127) / 255 = 16, stored as 0x8000, and 255 gives the full 31.
// The bits of the mask must be adjacent.
void BuildChannel(uint32_t mask, uint32_t table[256]) {
    // __builtin_ctz is undefined for zero; an empty mask leaves the table as it was.
    if (mask == 0) return;
    int shift = __builtin_ctz(mask);
    int bits = __builtin_popcount(mask);
    uint32_t top = (uint32_t(1) << bits) - 1;
    for (uint32_t value = 0; value < 256; ++value) table[value] = ((value * top + 127) / 255) << shift;
}

int BytesPerPixelOfDepth(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    // The guess by depth stands when the server lists no format for it. The list takes precedence
    // because depth and storage differ: depth 24 is usually stored in 32 bits, but may be packed
    // in 24.
    int bits = depth > 16 ? 32 : depth > 8 ? 16 : 8;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits / 8;
}

inline uint32_t Fetch24(const PixelFormat& format, const uint8_t* pixel) {
    return format.blue[pixel[0]] | format.green[pixel[1]] | format.red[pixel[2]];
}

// The cube lookup of 24-bit colours on a palette display: 32 levels a channel.
const uint8_t* PaletteCube() {
    PixelCaches& caches = Layer().pixels;
    std::vector<uint8_t>& cube = caches.paletteCube;
    // Filling the cube takes 32768 nearest-colour searches, so it is kept until the palette's
    // generation moves on.
    if (caches.cubeGeneration != SystemPaletteGeneration()) {
        cube.resize(32 * 32 * 32);
        // Level 31 must reach full intensity, hence * 255 / 31 and not * 8: level 16 becomes 131,
        // level 31 becomes 255.
        for (int r = 0; r < 32; ++r)
            for (int g = 0; g < 32; ++g)
                for (int b = 0; b < 32; ++b)
                    cube[size_t((r << 10) | (g << 5) | b)] =
                        NearestSystemIndex(BYTE(r * 255 / 31), BYTE(g * 255 / 31), BYTE(b * 255 / 31));
        caches.cubeGeneration = SystemPaletteGeneration();
    }
    return cube.data();
}

// Four pixels from three little-endian words: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3.
// Reads exactly 3 * count bytes.
void CopyContiguous24To32Portable(const uint8_t* source, int count, uint32_t* out) {
    int i = 0;
    for (; i + 4 <= count; i += 4, source += 12) {
        uint32_t w0, w1, w2;
        // memcpy because a row position at a multiple of three bytes need not be aligned for a
        // 32-bit load.
        memcpy(&w0, source, 4);
        memcpy(&w1, source + 4, 4);
        memcpy(&w2, source + 8, 4);
        // With source bytes 01 to 0C the words are 04030201, 08070605 and 0C0B0A09, and the pixels
        // come out as 030201, 060504, 090807 and 0C0B0A, each with a zero top byte.
        out[i] = w0 & 0xFFFFFF;
        out[i + 1] = (w0 >> 24) | ((w1 & 0xFFFF) << 8);
        out[i + 2] = (w1 >> 16) | ((w2 & 0xFF) << 16);
        out[i + 3] = w2 >> 8;
    }
    for (; i < count; ++i, source += 3) out[i] = uint32_t(source[0]) | uint32_t(source[1]) << 8 | uint32_t(source[2]) << 16;
}

#if defined(__x86_64__)
// The same with one byte shuffle per four pixels. Each load takes 16 bytes
// for the 12 it uses, so the loop stops while at least six pixels (18
// bytes) remain and never reads past the row; the rest go the portable way.
__attribute__((target("ssse3"))) void CopyContiguous24To32Shuffled(const uint8_t* source, int count, uint32_t* out) {
    // An index of -1 makes the shuffle write a zero byte, which clears each pixel's top byte as
    // the portable loop does.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    // The step is four but the bound six: with five pixels left, a 16-byte load would overrun
    // their 15 bytes. A count of 10 runs at 0 and 4 and leaves two pixels for the portable tail.
    for (; i + 6 <= count; i += 4) {
        const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * size_t(i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi8(packed, spread));
    }
    CopyContiguous24To32Portable(source + 3 * size_t(i), count - i, out + i);
}
#endif

void CopyContiguous24To32(const uint8_t* source, int count, uint32_t* out) {
#if defined(__x86_64__)
    // Asked of the processor once. The shuffled version is compiled for SSSE3 whatever the rest of
    // the build targets, so it must not be called without this check.
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        CopyContiguous24To32Shuffled(source, count, out);
        return;
    }
#endif
    CopyContiguous24To32Portable(source, count, out);
}

// Source maps a source column to a finished pixel value, which is cut to Pixel's width. With a
// column map, firstColumn is ignored and the map alone picks the column for each output pixel.
template <typename Pixel, typename Source>
void WriteSpan(const SourceSpan& span, uint8_t* out, Source source) {
    Pixel* pixels = reinterpret_cast<Pixel*>(out);
    if (span.columns) {
        for (int i = 0; i < span.count; ++i) pixels[i] = Pixel(source(span.columns[i]));
    } else {
        for (int i = 0; i < span.count; ++i) pixels[i] = Pixel(source(span.firstColumn + i));
    }
}

template <typename Source>
void WriteSpan3(const PixelFormat& format, const SourceSpan& span, uint8_t* out, Source source) {
    for (int i = 0; i < span.count; ++i) {
        uint32_t pixel = source(span.columns ? span.columns[i] : span.firstColumn + i);
        uint8_t* at = out + 3 * i;
        // No integer type is three bytes wide, so the byte order is spelled out: 0x112233 is
        // written 11 22 33 when msbFirst is set, else 33 22 11.
        if (format.msbFirst) {
            at[0] = uint8_t(pixel >> 16), at[1] = uint8_t(pixel >> 8), at[2] = uint8_t(pixel);
        } else {
            at[0] = uint8_t(pixel), at[1] = uint8_t(pixel >> 8), at[2] = uint8_t(pixel >> 16);
        }
    }
}

// Picks the pixel size once per span, so the inner loops carry no test for it.
template <typename Source>
void WriteAny(const PixelFormat& format, const SourceSpan& span, uint8_t* out, Source source) {
    switch (format.bytesPerPixel) {
        case 1: WriteSpan<uint8_t>(span, out, source); break;
        case 2: WriteSpan<uint16_t>(span, out, source); break;
        case 3: WriteSpan3(format, span, out, source); break;
        default: WriteSpan<uint32_t>(span, out, source); break;
    }
}

}  // namespace

PixelFormat TrueColorFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, int bytesPerPixel) {
    PixelFormat format;
    format.bytesPerPixel = bytesPerPixel;
    BuildChannel(redMask, format.red);
    BuildChannel(greenMask, format.green);
    BuildChannel(blueMask, format.blue);
    format.standard32 = bytesPerPixel == 4 && redMask == 0xFF0000 && greenMask == 0xFF00 && blueMask == 0xFF;
    return format;
}

const PixelFormat& ScreenPixelFormat() {
    PixelCaches& caches = Layer().pixels;
    PixelFormat& format = caches.screenFormat;
    if (!caches.screenFormatBuilt) {
        // Set before the display is checked, so without a display the default format is kept and
        // not worked out again.
        caches.screenFormatBuilt = true;
        X11Connection& x = X11();
        if (!x.display) return format;
        int bytes = BytesPerPixelOfDepth(x.display, x.depth);
        // The channel tables stay unbuilt here; palette pixels must come from DevicePixel or the
        // cube.
        if (IsPaletteDisplay()) {
            format.palette = true;
            format.bytesPerPixel = bytes;
        } else {
            format = TrueColorFormat(uint32_t(x.visual->red_mask), uint32_t(x.visual->green_mask),
                                     uint32_t(x.visual->blue_mask), bytes);
        }
        // Pixels are written in this machine's byte order; Xlib swaps when the server differs.
        format.msbFirst = false;
    }
    return format;
}

uint32_t DevicePixel(const PixelFormat& format, BYTE red, BYTE green, BYTE blue) {
    // This can allocate a colormap cell and advance the palette generation, which makes the next
    // PaletteCube call rebuild.
    if (format.palette) return SharedColorIndex(red, green, blue);
    return format.red[red] | format.green[green] | format.blue[blue];
}

// Fills all 256 entries, so ConvertSpan8 can index with any byte unchecked: with 16 colours,
// indices 16 to 255 draw black.
void BuildIndexLookup(const PixelFormat& format, const RGBQUAD* colors, size_t colorCount, uint32_t lookup[256]) {
    uint32_t black = DevicePixel(format, 0, 0, 0);
    for (size_t i = 0; i < 256; ++i)
        lookup[i] = i < colorCount ? DevicePixel(format, colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue)
                                   : black;
}

// The lookup must have been built for this same format, since its values are written out as
// finished pixels.
void ConvertSpan8(const PixelFormat& format, const uint32_t lookup[256], const SourceSpan& span, uint8_t* out) {
    const uint8_t* row = span.row;
    WriteAny(format, span, out, [&](int column) { return lookup[row[column]]; });
}

void ConvertSpan24(const PixelFormat& format, const SourceSpan& span, uint8_t* out) {
    const uint8_t* row = span.row;
    if (format.palette) {
        const uint8_t* cube = PaletteCube();
        WriteAny(format, span, out, [&](int column) {
            const uint8_t* pixel = row + 3 * column;
            // Five bits a channel, in the order the cube was filled: red 255, green 128, blue 16
            // give 31, 16 and 2, so index 32258.
            return uint32_t(cube[((pixel[2] >> 3) << 10) | ((pixel[1] >> 3) << 5) | (pixel[0] >> 3)]);
        });
        return;
    }
    // The block copy needs consecutive columns and a little-endian machine, because it reads
    // pixels as whole words.
    if (format.standard32 && !format.msbFirst && !span.columns && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        CopyContiguous24To32(row + 3 * size_t(span.firstColumn), span.count, reinterpret_cast<uint32_t*>(out));
        return;
    }
    if (format.standard32 && !format.msbFirst) {
        // The common desktop format: the DIB's blue, green, red bytes are the pixel's low three.
        WriteSpan<uint32_t>(span, out, [&](int column) {
            const uint8_t* pixel = row + 3 * column;
            return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16;
        });
        return;
    }
    // Other layouts, such as 16-bit or packed 24-bit pixels, go through the channel tables.
    WriteAny(format, span, out, [&](int column) { return Fetch24(format, row + 3 * column); });
}

}  // namespace lumo
