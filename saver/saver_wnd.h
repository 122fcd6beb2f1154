// The window that shows the saver: it owns the scene image, the clean
// background, the sprite frames, the ground mark and the nine character
// slots; builds them at creation, paints the scene, runs the 32 ms tick and
// frees everything when it closes. Its member operations are defined where
// their subsystem lives: scene preparation in capture/, the cast and the
// tick in anim/, the window itself in saver/.
#pragma once

#include <cstdint>

#include "anim/cast_tables.h"
#include "anim/character_slot.h"
#include "dib/dib.h"
#include "platform/framework/afx.h"
#include "platform/win32.h"

class CSaverWnd : public CWnd {
public:
    explicit CSaverWnd(int autoDelete);
    ~CSaverWnd() override;

    // Registers the class, seeds the generator from the clock, builds the
    // scene and the cast, then creates the window. Nonzero when it exists;
    // on FALSE no window is left and the caller still owns the object.
    BOOL CreateSaverWindow(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent);

    // Scene background (capture/scene_background.cpp).
    void PrepareSceneBackground(const RECT& rect, CWnd* parent);
    void AdoptSpriteColors(DibImage* frame);

    // Cast (anim/cast.cpp).
    void SetUpCast();
    void SortSlotsByY();

    int sceneHeight = 0;
    int sceneWidth = 0;
    DibImage* groundMark = nullptr;
    uint8_t walkDurations[kWalkFrameCount] = {};
    uint8_t tripDurations[kTripFrameCount] = {};
    uint8_t spellDurations[kSpellFrameCount] = {};
    int characterCount = 0;
    CharacterSlot slots[kSlotCount] = {};
    DibImage* cleanBackground = nullptr;
    DibImage* walkFrames[kWalkFrameCount] = {};
    DibImage* tripFrames[kTripFrameCount] = {};
    DibImage* spellFrames[kSpellFrameCount] = {};
    int tickBusy = 0;
    int previewMode = 0;
    int scene8Bit = 0;
    UINT timerId = 0;
    DibImage* sceneImage = nullptr;
    int autoDelete = 0;
    LPCSTR className = nullptr;

    // The animation tick (anim/animation_tick.cpp).
    afx_msg void OnTimer(UINT_PTR eventId);

protected:
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    // Releases the frames, the ground mark and the clean background.
    void ReleaseCastAndBackground();
    void PaintInvalidPart(CPaintDC& dc, const BITMAPINFO* header);
    void PaintStretched(CPaintDC& dc, const BITMAPINFO* header);
};
