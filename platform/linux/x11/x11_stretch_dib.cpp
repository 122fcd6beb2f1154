// StretchDIBits onto a window: 8-bit (through the colour table) and 24-bit
// DIBs, one to one or scaled to the nearest pixel, clipped to the client
// area and to each rectangle of the paint region. Only pixels inside the
// region are converted and sent.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "../gdi/linux_gdi_state.h"
#include "x11_connection.h"
#include "x11_image_upload.h"
#include "x11_palette.h"
#include "x11_pixel_format.h"
#include "x11_window_state.h"
#include "../layer_state.h"
#include "../wayland/wl_backend.h"

using namespace lumo;

namespace {

// Rows of a band, when a rectangle cannot be had in one piece: about a megabyte.
constexpr size_t kBandBytes = 1024 * 1024;

struct DibSource {
    const uint8_t* bits;
    int width;
    int height;
    int bitCount;
    size_t stride;
    bool bottomUp;
    const RGBQUAD* colors;
    size_t colorCount;
};

bool ReadDib(const void* bits, const BITMAPINFO* info, DibSource* dib) {
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB || header.biPlanes != 1) return false;
    if (header.biBitCount != 8 && header.biBitCount != 24) return false;
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == LONG(0x80000000)) return false;
    dib->bits = static_cast<const uint8_t*>(bits);
    dib->width = header.biWidth;
    dib->height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    dib->bottomUp = header.biHeight > 0;
    dib->bitCount = header.biBitCount;
    dib->stride = DibStride(header.biWidth, header.biBitCount);
    dib->colors = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + header.biSize);
    dib->colorCount = header.biBitCount == 8 ? (header.biClrUsed && header.biClrUsed < 256 ? header.biClrUsed : 256) : 0;
    return dib->stride != 0;
}

// The source index, counted from the source rectangle's first pixel, of
// each destination pixel: the nearest pixel to its centre. One to one (the
// full-screen paint, every tick) it is the pixel itself, without a division.
int SourceOffset(int64_t destination, int64_t destinationSize, int64_t sourceSize) {
    if (destinationSize == sourceSize) return int(destination);
    return int((2 * destination + 1) * sourceSize / (2 * destinationSize));
}

// The lookup of an 8-bit DIB's colour table, kept while table and palette
// stay the same.
const uint32_t* IndexLookup(const PixelFormat& format, const DibSource& dib) {
    PixelCaches& caches = Layer().pixels;
    uint32_t* lookup = caches.indexLookup;
    std::vector<RGBQUAD>& cachedTable = caches.lookupTable;
    uint64_t& cachedGeneration = caches.lookupGeneration;
    uint64_t generation = format.palette ? SystemPaletteGeneration() : 0;
    bool same = generation == cachedGeneration && cachedTable.size() == dib.colorCount &&
                memcmp(cachedTable.data(), dib.colors, dib.colorCount * sizeof(RGBQUAD)) == 0;
    if (!same) {
        BuildIndexLookup(format, dib.colors, dib.colorCount, lookup);
        cachedTable.assign(dib.colors, dib.colors + dib.colorCount);
        cachedGeneration = generation;
    }
    return lookup;
}

struct Mapping {
    RECT destination;            // destination pixels whose source lies inside the DIB
    std::vector<int> columns;    // source column of each of its columns
    std::vector<int> rows;       // stored source row of each of its rows
    bool identityColumns = false;
};

// Maps destination pixels to source pixels, keeping only those inside
// `visible` whose source lies inside the DIB, whatever the arguments: the
// tables then never outgrow the window, however large the destination.
bool MapPixels(const DibSource& dib, int destX, int destY, int destWidth, int destHeight, int sourceX, int sourceY,
               int sourceWidth, int sourceHeight, const RECT& visible, Mapping* mapping) {
    // As on Windows, a bottom-up DIB's source rectangle is measured from its bottom row.
    int64_t sourceTop = dib.bottomUp ? int64_t(dib.height) - sourceY - sourceHeight : sourceY;
    const int firstVisibleColumn = int(std::max<int64_t>(0, int64_t(visible.left) - destX));
    const int endVisibleColumn = int(std::min<int64_t>(destWidth, int64_t(visible.right) - destX));
    const int firstVisibleRow = int(std::max<int64_t>(0, int64_t(visible.top) - destY));
    const int endVisibleRow = int(std::min<int64_t>(destHeight, int64_t(visible.bottom) - destY));
    if (firstVisibleColumn >= endVisibleColumn || firstVisibleRow >= endVisibleRow) return false;
    int firstColumn = -1, lastColumn = -1;
    std::vector<int> columns(static_cast<size_t>(endVisibleColumn - firstVisibleColumn));
    for (int i = firstVisibleColumn; i < endVisibleColumn; ++i) {
        int64_t column = int64_t(sourceX) + SourceOffset(i, destWidth, sourceWidth);
        columns[size_t(i - firstVisibleColumn)] = int(column);
        if (column >= 0 && column < dib.width) {
            if (firstColumn < 0) firstColumn = i;
            lastColumn = i;
        }
    }
    int firstRow = -1, lastRow = -1;
    std::vector<int> rows(static_cast<size_t>(endVisibleRow - firstVisibleRow));
    for (int i = firstVisibleRow; i < endVisibleRow; ++i) {
        int64_t row = sourceTop + SourceOffset(i, destHeight, sourceHeight);
        rows[size_t(i - firstVisibleRow)] = dib.bottomUp ? int(dib.height - 1 - row) : int(row);
        if (row >= 0 && row < dib.height) {
            if (firstRow < 0) firstRow = i;
            lastRow = i;
        }
    }
    if (firstColumn < 0 || firstRow < 0) return false;
    mapping->destination = RECT{destX + firstColumn, destY + firstRow, destX + lastColumn + 1, destY + lastRow + 1};
    mapping->columns.assign(columns.begin() + (firstColumn - firstVisibleColumn),
                            columns.begin() + (lastColumn - firstVisibleColumn + 1));
    mapping->rows.assign(rows.begin() + (firstRow - firstVisibleRow), rows.begin() + (lastRow - firstVisibleRow + 1));
    mapping->identityColumns = sourceWidth == destWidth;
    return true;
}

void ConvertRect(const PixelFormat& format, const DibSource& dib, const Mapping& mapping, const RECT& rect,
                 uint8_t* out, size_t stride) {
    const uint32_t* lookup = dib.bitCount == 8 ? IndexLookup(format, dib) : nullptr;
    int columnOffset = rect.left - mapping.destination.left;
    int count = rect.right - rect.left;
    size_t rowBytes = size_t(count) * size_t(format.bytesPerPixel);
    for (int y = rect.top; y < rect.bottom; ++y) {
        int sourceRow = mapping.rows[size_t(y - mapping.destination.top)];
        uint8_t* row = out + size_t(y - rect.top) * stride;
        // An enlarged DIB repeats source rows: convert each once.
        if (y > rect.top && sourceRow == mapping.rows[size_t(y - 1 - mapping.destination.top)]) {
            memcpy(row, row - stride, rowBytes);
            continue;
        }
        SourceSpan span;
        span.row = dib.bits + size_t(sourceRow) * dib.stride;
        span.count = count;
        span.columns = mapping.identityColumns ? nullptr : mapping.columns.data() + columnOffset;
        span.firstColumn = mapping.columns[size_t(columnOffset)];
        if (lookup) ConvertSpan8(format, lookup, span, row);
        else ConvertSpan24(format, span, row);
    }
}

// The rectangles of a context's window it may draw into.
bool ClipOf(const DeviceContext& dc, std::vector<RECT>* clip) {
    RECT client;
    if (!GetClientRect(dc.window, &client)) return false;
    if (dc.kind != DcKind::Paint) {
        clip->assign(1, client);
        return true;
    }
    for (const RECT& rect : dc.clip) {
        RECT inside;
        if (IntersectRect(&inside, &rect, &client)) clip->push_back(inside);
    }
    return true;
}

// The target window of a context and the rectangles it may draw into.
bool TargetOf(const DeviceContext& dc, ::Window* target, std::vector<RECT>* clip) {
    *target = XWindowOfHandle(dc.window);
    return *target && ClipOf(dc, clip);
}

// A Wayland surface's buffers hold 32-bit pixels, blue, green, red, unused.
const PixelFormat& SurfacePixelFormat() {
    static const PixelFormat format = TrueColorFormat(0xFF0000, 0x00FF00, 0x0000FF, 4);
    return format;
}

// False when a buffer to draw into could not be had.
bool PaintIntoSurface(WindowRecord& window, const DibSource& dib, const Mapping& mapping,
                      const std::vector<RECT>& clip) {
    PaintStatistics& statistics = Windows().paintStatistics;
    bool drawn = true;
    for (const RECT& area : clip) {
        RECT rect;
        if (!IntersectRect(&rect, &area, &mapping.destination)) continue;
        size_t stride = 0;
        uint8_t* pixels = WaylandDrawArea(window, rect, &stride);
        if (!pixels) {
            drawn = false;
            continue;
        }
        ConvertRect(SurfacePixelFormat(), dib, mapping, rect, pixels, stride);
        statistics.convertedPixels += uint64_t(rect.right - rect.left) * uint64_t(rect.bottom - rect.top);
    }
    return drawn;
}

// Converts and sends one rectangle; where memory for it all at once cannot
// be had, in bands of rows. False when even a band could not be had.
bool SendRect(ImageBatch& batch, const PixelFormat& format, const DibSource& dib, const Mapping& mapping,
              const RECT& rect) {
    const int width = rect.right - rect.left;
    int bandRows = rect.bottom - rect.top;
    for (int top = rect.top; top < rect.bottom;) {
        RECT band{rect.left, top, rect.right, std::min(rect.bottom, top + bandRows)};
        size_t stride = 0;
        uint8_t* pixels = batch.Begin(width, band.bottom - band.top, &stride);
        if (!pixels) {
            const int fewerRows = std::max(1, int(kBandBytes / (size_t(width) * 4)));
            if (bandRows <= fewerRows) return false;
            bandRows = fewerRows;
            continue;
        }
        ConvertRect(format, dib, mapping, band, pixels, stride);
        Windows().paintStatistics.convertedPixels += uint64_t(width) * uint64_t(band.bottom - band.top);
        batch.Put(band.left, band.top);
        top = band.bottom;
    }
    return true;
}

int StretchDIBitsOnDevice(HDC handle, int destX, int destY, int destWidth, int destHeight, int sourceX, int sourceY,
                          int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                          DWORD rop) {
    DeviceContext* dc = FindDc(handle);
    DibSource dib;
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY || !ReadDib(bits, info, &dib)) return 0;
    if (dc->kind != DcKind::Window && dc->kind != DcKind::Paint) return 0;
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return 0;
    WindowRecord* window = FindWindowRecord(dc->window);
    bool onSurface = window && window->surface;
    if (!onSurface && !X11().display) return 0;
    ::Window target = 0;
    std::vector<RECT> clip;
    if (onSurface ? !ClipOf(*dc, &clip) : !TargetOf(*dc, &target, &clip)) return 0;
    RECT visible{0, 0, 0, 0};
    for (const RECT& area : clip) UnionRect(&visible, &visible, &area);
    Mapping mapping;
    if (!MapPixels(dib, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth, sourceHeight, visible,
                   &mapping))
        return sourceHeight;
    if (onSurface) return PaintIntoSurface(*window, dib, mapping, clip) ? sourceHeight : 0;

    const PixelFormat& format = ScreenPixelFormat();
    bool sent = true;
    // X errors (a foreign window gone) are ignored by the connection's handler.
    ImageBatch batch(target);
    for (const RECT& area : clip) {
        RECT rect;
        if (IntersectRect(&rect, &area, &mapping.destination)) sent = SendRect(batch, format, dib, mapping, rect) && sent;
    }
    return sent ? sourceHeight : 0;
}

}  // namespace

// As every platform call, a failure (memory that cannot be had included)
// is its result, 0, never an exception.
int StretchDIBits(HDC handle, int destX, int destY, int destWidth, int destHeight, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    try {
        return StretchDIBitsOnDevice(handle, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                                     sourceHeight, bits, info, usage, rop);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
