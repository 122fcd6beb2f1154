// The window that shows the saver: it owns the scene and the cast it derives
// from (the scene image, the clean background, the sprite frames, the ground
// mark and the nine character slots); builds them at creation, paints the
// scene, runs the 32 ms tick and frees everything when it closes.
#pragma once

#include "anim/animation_tick.h"
#include "anim/saver_scene.h"
#include "platform/framework/afx.h"
#include "platform/win32.h"

class CSaverWnd : public CWnd, public SaverScene {
public:
    explicit CSaverWnd(int autoDelete);
    ~CSaverWnd() override;

    // Registers the class, seeds the generator from the clock, builds the
    // scene and the cast, then creates the window. Nonzero when it exists;
    // on FALSE no window is left and the caller still owns the object.
    BOOL CreateSaverWindow(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent);

    // Hosted runs (platform/saver_host.h): sets the scene size for a host
    // window of this client size, its own size from 640x480 up, else the
    // preview's 640x480.
    void ChooseHostedScene(int hostWidth, int hostHeight);

    int tickBusy = 0;  // 1 while a tick runs, so none starts inside another
    UINT timerId = 0;
    int autoDelete = 0;
    LPCSTR className = nullptr;
    // Hosted runs: the host's window, and whether the scene has the host's
    // own size (painted one to one over the host's picture) rather than the
    // preview's (scaled). None and false otherwise.
    HWND hostWindow = nullptr;
    bool hostedOwnSize = false;
    // 0: the generator is seeded with the clock's seconds, as for the only
    // window of a run; else mixed with this (saver/instance_seed.h).
    uint32_t seedSalt = 0;
    // The characters' scale the monitor asks for (saver/character_scale.h);
    // a scene at its own size takes it, as far as the characters fit.
    int monitorScale = 1;
    // One of several monitors' windows, whose picture may lie anywhere
    // on the virtual screen rather than on the primary monitor alone.
    bool pictureFromMonitor = false;
    // The timer was told this many of the coming ticks change nothing
    // (platform/quiet_ticks.h); 0 once the platform has said it delivers
    // every tick at its time anyway.
    int quietTicksPromised = 0;
    bool quietTicksHonoured = true;

    // The animation tick: advances the scene, then repaints what changed.
    afx_msg void OnTimer(UINT_PTR eventId);

protected:
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int width, int height);

    DECLARE_MESSAGE_MAP()

private:
    void UseMonitorScale();
    // Releases the frames, the ground mark and the clean background.
    void ReleaseCastAndBackground();
    // A hosted window that changed size: a new scene and cast at that size.
    void RebuildForHostSize(int width, int height);
    void InvalidatePreviewBoxes(const ChangedBoxes& changed);
    // Tells the timer how many of the next ticks change nothing, after a
    // tick that was not one of them.
    void PromiseQuietTicks(bool tickChangedPicture);
    void PaintInvalidPart(CPaintDC& dc, const BITMAPINFO* header);
    void PaintStretched(CPaintDC& dc, const BITMAPINFO* header);
};
