// CSaverWnd: creation of the saver window with its scene and cast, the
// paint handler, the timer, and the release of every image.
#include "saver/saver_wnd.h"

#include <ctime>

#include "anim/animation_tick.h"
#include "anim/cast.h"
#include "anim/quiet_ticks.h"
#include "anim/random.h"
#include "capture/scene_background.h"
#include "platform/quiet_ticks.h"
#include "saver/character_scale.h"
#include "saver/instance_seed.h"
#include "saver/preview_repaint.h"

namespace {

constexpr WORD kBlankCursorId = 102;
constexpr UINT_PTR kTickTimerId = 69;
constexpr UINT kTickPeriod = 32;  // milliseconds
// How far ahead to look for ticks that change nothing: 8 seconds, which a
// scene with no character reaches, and no walking, casting or tripping one.
constexpr int kQuietTickLookahead = 250;

// Saver windows of this process. The windows of several monitors draw from
// the one generator, each at its own ticks, so what one of them will do
// depends on when the others tick: no window can know its quiet ticks then.
int saverWindowsAlive = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CSaverWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSaverWnd::CSaverWnd(int autoDeleteObject) : autoDelete(autoDeleteObject) { ++saverWindowsAlive; }

CSaverWnd::~CSaverWnd() {
    --saverWindowsAlive;
    // After OnClose only the scene image is left; a preview destroyed with
    // its host never got WM_CLOSE, and its cast goes here too.
    ReleaseCastAndBackground();
    DibDestroy(sceneImage);
}

BOOL CSaverWnd::CreateSaverWindow(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent) {
    if (!className) {
        HCURSOR blankCursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kBlankCursorId));
        className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, blankCursor, nullptr, nullptr);
    }
    SeedRandom(InstanceSeed(uint32_t(std::time(nullptr)), seedSalt));
    // A host's window at its own size is painted like the full screen.
    previewMode = parent && !hostedOwnSize ? 1 : 0;

    PrepareSceneBackground(*this, rect, parent, hostedOwnSize ? hostWindow : nullptr,
                           pictureFromMonitor ? ScreenPart::AnyMonitor : ScreenPart::PrimaryScreen);
    // Without both images (a screen too large for memory) there is nothing to
    // animate or paint: no window is made.
    if (!sceneImage || !cleanBackground) {
        ReleaseCastAndBackground();
        return FALSE;
    }
    UseMonitorScale();
    SetUpCast(*this);
    AdoptSpriteColors(*this, walkSequence.frames[0]);

    // A window destroyed while it is being created (a WM_CLOSE handled by the
    // timer error's message box, a host that vanished) must leave the object
    // to the caller rather than delete it under its feet.
    int deleteWhenGone = autoDelete;
    autoDelete = 0;
    BOOL created = CreateEx(exStyle, className, "", style, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr, nullptr);
    autoDelete = deleteWhenGone;
    if (created && m_hWnd) return TRUE;
    ReleaseCastAndBackground();
    return FALSE;
}

int CSaverWnd::OnCreate(LPCREATESTRUCT createStruct) {
    if (CWnd::OnCreate(createStruct) == -1) return -1;
    tickBusy = 0;
    timerId = UINT(SetTimer(kTickTimerId, kTickPeriod, nullptr));
    // Without a timer the scene stays still, but the saver still runs and closes.
    if (timerId == 0) AfxMessageBox("Timer Error", MB_OK);
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
    return 0;
}

void CSaverWnd::OnTimer(UINT_PTR eventId) {
    if (eventId != timerId || tickBusy) {
        CWnd::OnTimer(eventId);
        return;
    }
    tickBusy = 1;
    ChangedBoxes changed;
    AdvanceScene(*this, changed);
    if (previewMode)
        InvalidatePreviewBoxes(changed);
    else
        for (int i = 0; i < changed.count; ++i) ::InvalidateRect(m_hWnd, &changed.boxes[i], FALSE);
    tickBusy = 0;
    ::UpdateWindow(m_hWnd);
    PromiseQuietTicks(changed.count > 0);
}

void CSaverWnd::PromiseQuietTicks(bool tickChangedPicture) {
    // This tick was one of those promised, as it should be, changing nothing.
    if (quietTicksPromised > 0 && !tickChangedPicture) {
        --quietTicksPromised;
        return;
    }
    if (!quietTicksHonoured) return;
    const int quiet = saverWindowsAlive == 1 ? QuietTicksAhead(*this, kQuietTickLookahead) : 0;
    quietTicksHonoured = ::SetQuietTicks(m_hWnd, timerId, UINT(quiet)) != FALSE;
    quietTicksPromised = quietTicksHonoured ? quiet : 0;
}

// The preview scales the whole scene onto the window: each changed box is
// repainted where it lands there, and the whole window when the tick redrew
// everything. A tick that changed nothing repaints nothing.
void CSaverWnd::InvalidatePreviewBoxes(const ChangedBoxes& changed) {
    if (changed.count == 0) return;
    if (changed.everyBoxRedrawn) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    RECT client{};
    GetClientRect(&client);
    RECT size{};
    DibGetSize(sceneImage, &size);
    for (int i = 0; i < changed.count; ++i) {
        RECT box = WindowBoxOfSceneBox(changed.boxes[i], size.right, size.bottom, client.right, client.bottom);
        if (!::IsRectEmpty(&box)) ::InvalidateRect(m_hWnd, &box, FALSE);
    }
}

void CSaverWnd::OnPaint() {
    CPaintDC dc(this);
    if (!sceneImage) return;

    bool withPalette = scene8Bit && sceneImage->palette;
    CPalette* previousPalette = nullptr;
    if (withPalette) {
        // The preview, and any window inside a host's, shares the screen with
        // the host, so it does not take the foreground palette.
        previousPalette = dc.SelectPalette(sceneImage->palette, previewMode || hostWindow ? TRUE : FALSE);
        dc.RealizePalette();
    }
    dc.SetStretchBltMode(COLORONCOLOR);

    const BITMAPINFO* header = static_cast<const BITMAPINFO*>(::GlobalLock(sceneImage->headerBlock));
    if (header) {
        if (previewMode)
            PaintStretched(dc, header);
        else
            PaintInvalidPart(dc, header);
    }

    if (withPalette) {
        dc.SelectPalette(previousPalette, TRUE);
        dc.RealizePalette();
    }
    if (header) ::GlobalUnlock(sceneImage->headerBlock);
}

// Full screen: the invalid part of the window, copied one to one. Window
// and scene have the same size; the part is cut to the scene all the same,
// so the copy never reaches past the scene's pixels.
void CSaverWnd::PaintInvalidPart(CPaintDC& dc, const BITMAPINFO* header) {
    LONG sceneW = header->bmiHeader.biWidth;
    LONG sceneH = header->bmiHeader.biHeight;
    if (sceneW <= 0 || sceneH <= 0) return;
    RECT part = dc.m_ps.rcPaint;
    if (part.left < 0) part.left = 0;
    if (part.top < 0) part.top = 0;
    LONG w = part.right - part.left;
    LONG h = part.bottom - part.top;
    if (w > sceneW - part.left) w = sceneW - part.left;
    if (h > sceneH - part.top) h = sceneH - part.top;
    if (w <= 0 || h <= 0) return;
    // Pixel rows are stored bottom-up.
    ::StretchDIBits(dc, part.left, part.top, w, h, part.left, sceneH - part.top - h, w, h, sceneImage->bits, header,
                    DIB_RGB_COLORS, SRCCOPY);
}

// Preview: the whole scene scaled to the whole client area, each axis on its own.
void CSaverWnd::PaintStretched(CPaintDC& dc, const BITMAPINFO* header) {
    RECT client{};
    GetClientRect(&client);
    RECT size{};
    DibGetSize(sceneImage, &size);
    ::StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, size.right, size.bottom, sceneImage->bits, header,
                    DIB_RGB_COLORS, SRCCOPY);
}

void CSaverWnd::OnClose() {
    ReleaseCastAndBackground();
    CWnd::OnClose();  // destroys the window; the scene image stays until the destructor
}

void CSaverWnd::ChooseHostedScene(int hostWidth, int hostHeight) {
    hostedOwnSize = hostWidth >= kPreviewSceneWidth && hostHeight >= kPreviewSceneHeight;
    sceneWidth = hostedOwnSize ? hostWidth : kPreviewSceneWidth;
    sceneHeight = hostedOwnSize ? hostHeight : kPreviewSceneHeight;
}

// Only a hosted window changes size (it follows its host); a scaled scene
// just paints into the new size, one at its own size is made anew.
void CSaverWnd::OnSize(UINT type, int width, int height) {
    CWnd::OnSize(type, width, height);
    if (!hostWindow || width <= 0 || height <= 0) return;
    bool ownSize = width >= kPreviewSceneWidth && height >= kPreviewSceneHeight;
    if (!ownSize && !hostedOwnSize) return;
    if (ownSize && hostedOwnSize && width == sceneWidth && height == sceneHeight) return;
    // Never under a running tick's feet: once it is over.
    if (tickBusy) {
        PostMessage(WM_SIZE, type, MAKELPARAM(width, height));
        return;
    }
    RebuildForHostSize(width, height);
}

void CSaverWnd::RebuildForHostSize(int width, int height) {
    ReleaseCastAndBackground();
    DibDestroy(sceneImage);
    ChooseHostedScene(width, height);
    previewMode = hostedOwnSize ? 0 : 1;
    RECT rect{0, 0, width, height};
    PrepareSceneBackground(*this, rect, CWnd::FromHandle(hostWindow), hostedOwnSize ? hostWindow : nullptr);
    if (!sceneImage || !cleanBackground) {
        // Out of memory: a still, empty window until the host lets it go.
        KillTimer(timerId);
        timerId = 0;
        return;
    }
    UseMonitorScale();
    SetUpCast(*this);  // the characters walk in again
    AdoptSpriteColors(*this, walkSequence.frames[0]);
    // What the last tick drew lay on the old scene: the next one draws anew,
    // and what was promised of the old cast no longer holds.
    lastPicturesKnown = false;
    quietTicksPromised = 0;
    if (quietTicksHonoured) ::SetQuietTicks(m_hWnd, timerId, 0);
    InvalidateRect(nullptr, FALSE);
}

// The preview's scene is always drawn at scale 1 and stretched.
void CSaverWnd::UseMonitorScale() {
    characterScale = previewMode ? 1 : ScaleThatFits(monitorScale, sceneWidth, sceneHeight);
}

void CSaverWnd::ReleaseCastAndBackground() {
    ReleaseCast(*this);
    DibDestroy(cleanBackground);
}

void CSaverWnd::PostNcDestroy() {
    if (autoDelete) delete this;
}
