// The saver's scene image and clean background, from the desktop or as the
// preview's teal field, and the sprites' colours for an 8-bit scene.
#include "capture/scene_background.h"

#include <algorithm>
#include <cstring>

#include "capture/capture.h"
#include "dib/dib_layout.h"

namespace {

constexpr BYTE kFillIndex = 6;  // teal in every colour table of the saver

DibImage* NewFilledScene(int32_t width, int32_t height) {
    DibImage* scene = DibCreate(width, height, 0);
    if (scene) DibFillRect(scene, 0, 0, width - 1, height - 1, kFillIndex);
    return scene;
}

uint64_t RowBytes(const BITMAPINFOHEADER& header) {
    return (uint64_t(header.biBitCount) * uint64_t(header.biWidth) + 31) / 32 * 4;
}

// True when the locked capture block holds everything its header promises,
// so that reading its colour table and rows stays inside the block.
bool CaptureIsWhole(HGLOBAL block, const BITMAPINFOHEADER& header) {
    if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight <= 0) return false;
    uint64_t needed = sizeof(BITMAPINFOHEADER) + uint64_t(PackedDibColorTableBytes(&header)) +
                      RowBytes(header) * uint64_t(header.biHeight);
    return GlobalSize(block) >= needed;
}

// Copies the capture's rows into a 24-bit scene with the top rows aligned:
// a capture smaller than the scene (a rectangle reaching beyond the screen)
// keeps every row straight, and the rest of the scene stays black.
void CopyCaptureRows(const BITMAPINFOHEADER& capture, const BYTE* pixels, DibImage* scene) {
    const dib::LockedHeader locked(scene);
    dib::PixelLayout layout;
    if (!dib::ReadPixelLayout(scene, locked, &layout)) return;
    size_t captureStride = size_t(RowBytes(capture));
    size_t rowBytes = size_t(std::min<int32_t>(capture.biWidth, layout.width)) * size_t(layout.BytesPerPixel());
    int32_t rows = std::min<int32_t>(capture.biHeight, layout.height);
    for (int32_t y = 0; y < rows; ++y)
        memcpy(layout.PictureRow(y), pixels + size_t(capture.biHeight - 1 - y) * captureStride, rowBytes);
}

// An 8-bit desktop gives no picture, only its colours, under a teal field.
DibImage* SceneWithCapturedColors(const BITMAPINFOHEADER& capture, int32_t width, int32_t height) {
    DibImage* scene = DibCreate(width, height, 0);
    if (!scene) return nullptr;
    auto* sceneHeader = static_cast<BYTE*>(GlobalLock(scene->headerBlock));
    if (sceneHeader) {
        size_t tableBytes = std::min<size_t>(PackedDibColorTableBytes(&capture), 256 * sizeof(RGBQUAD));
        memcpy(sceneHeader + sizeof(BITMAPINFOHEADER), reinterpret_cast<const BYTE*>(&capture) + capture.biSize,
               tableBytes);
        GlobalUnlock(scene->headerBlock);
    }
    DibFillRect(scene, 0, 0, width - 1, height - 1, kFillIndex);
    return scene;
}

// The full-screen scene: the desktop picture on a true-colour display, teal
// on an 8-bit one, black otherwise or when the capture fails. Inside a
// host's window the picture is the one the host offers, never the screen's.
HGLOBAL CaptureScenePicture(const RECT& rect, int32_t width, int32_t height, HWND pictureHost, ScreenPart part) {
    if (pictureHost) return CaptureHostPictureToDib(pictureHost, width, height);
    return part == ScreenPart::AnyMonitor ? CaptureMonitorToDib(rect) : CaptureScreenToDib(rect);
}

DibImage* SceneFromDesktop(const RECT& rect, HWND pictureHost, ScreenPart part, int* scene8Bit) {
    int32_t width = int32_t(std::clamp<int64_t>(int64_t(rect.right) - rect.left, 0, INT32_MAX));
    int32_t height = int32_t(std::clamp<int64_t>(int64_t(rect.bottom) - rect.top, 0, INT32_MAX));
    HGLOBAL capture = CaptureScenePicture(rect, width, height, pictureHost, part);
    auto* header = capture ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(capture)) : nullptr;
    WORD bitCount = header && CaptureIsWhole(capture, *header) ? header->biBitCount : 0;

    DibImage* scene = nullptr;
    *scene8Bit = bitCount == 24 ? 0 : 1;
    if (bitCount == 24) {
        scene = DibCreate(width, height, 1);
        const BYTE* pixels = reinterpret_cast<const BYTE*>(header) + header->biSize + PackedDibColorTableBytes(header);
        if (scene) CopyCaptureRows(*header, pixels, scene);
    } else if (bitCount == 8) {
        scene = SceneWithCapturedColors(*header, width, height);
    } else {
        scene = DibCreate(width, height, 0);
    }
    if (header) GlobalUnlock(capture);
    if (capture) GlobalFree(capture);
    return scene;
}

// A new image of the scene's size and depth holding the scene's pixels.
DibImage* CopyOfScene(DibImage* scene) {
    auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(scene->headerBlock));
    if (!header) return nullptr;
    int32_t width = header->biWidth, height = header->biHeight;
    int32_t trueColor = header->biBitCount == 8 ? 0 : 1;
    GlobalUnlock(scene->headerBlock);
    DibImage* copy = DibCreate(width, height, trueColor);
    if (copy) DibCopy(copy, scene, 0, 0, kKeyOff);
    return copy;
}

}  // namespace

void PrepareSceneBackground(SaverScene& scene, const RECT& rect, CWnd* parent, HWND pictureHost, ScreenPart part) {
    if (parent && !pictureHost) {
        scene.sceneImage = NewFilledScene(kPreviewSceneWidth, kPreviewSceneHeight);
        scene.scene8Bit = 1;
    } else {
        scene.sceneImage = SceneFromDesktop(rect, pictureHost, part, &scene.scene8Bit);
    }
    scene.cleanBackground = scene.sceneImage ? CopyOfScene(scene.sceneImage) : nullptr;
    // The window needs both images; when memory runs out it gets neither.
    if (!scene.cleanBackground) DibDestroy(scene.sceneImage);
}

void AdoptSpriteColors(SaverScene& scene, DibImage* frame) {
    DibImage* sceneImage = scene.sceneImage;
    if (!scene.scene8Bit || !sceneImage) return;
    DibCopyColorTable(sceneImage, frame);
    if (sceneImage->ownsPalette) delete sceneImage->palette;
    sceneImage->palette = nullptr;
    sceneImage->ownsPalette = 1;
    auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(sceneImage->headerBlock));
    if (header) {
        sceneImage->palette = DibPaletteFromHeader(header);
        GlobalUnlock(sceneImage->headerBlock);
    }
}
