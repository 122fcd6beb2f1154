// What the tick asks the window to repaint, on a real window of a private X
// server: the window paints once per tick, inside the tick's UpdateWindow,
// the bounds of everything the tick invalidated.
#include <vector>

#include "cast_fixture.h"
// Brings the layer's internals after the C++ headers (Xlib's macros).
#include "support/layer_environment.h"

namespace animtest {
namespace {

::testing::Environment* const kXvfb =
    lumo_test::AddXvfbWithFreshLayerPerCase(800, 600, 24);

// A saver window that records the bounds of each paint instead of painting.
class PaintRecordingWnd : public CSaverWnd {
public:
    PaintRecordingWnd() : CSaverWnd(0) {}
    std::vector<RECT> paints;
    std::vector<int> busyDuringPaint;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        paints.push_back(dc.m_ps.rcPaint);
        busyDuringPaint.push_back(tickBusy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintRecordingWnd, CSaverWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class TickRepaint : public CastFixture {
protected:
    // A hidden 640x480 window, so no exposure adds to what the tick invalidates.
    void MakeRealWindow() {
        auto* recording = new PaintRecordingWnd;
        ASSERT_TRUE(recording->CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0, 640,
                                        480, nullptr, nullptr));
        MakeScene(640, 480, 8, recording);
        recorder = recording;
        // The timer its creation set is the one the tick answers.
        window->timerId = 69;
        for (CharacterSlot& slot : window->slots) {
            slot.eraseX = 300;
            slot.eraseY = 100;
        }
        recorder->paints.clear();
        recorder->busyDuringPaint.clear();
    }

    void ExpectOnePaint(const RECT& bounds) {
        ASSERT_EQ(recorder->paints.size(), 1u);
        const RECT& painted = recorder->paints[0];
        EXPECT_TRUE(SameRect(painted, bounds)) << painted.left << ", " << painted.top << ", " << painted.right
                                               << ", " << painted.bottom;
    }

    PaintRecordingWnd* recorder = nullptr;
};

struct RepaintCase {
    const char* name;
    int32_t x, y, movingLeft;
    RECT bounds;  // with every slot's last box at (300, 100)
};

TEST_F(TickRepaint, BoxesAreInvalidatedAtTheirClampedPlace) {
    const RepaintCase cases[] = {
        {"inside", 100, 150, 1, {100, 100, 470, 369}},
        {"just outside the left edge, nothing drawn", -170, 100, 0, {0, 100, 470, 319}},
        {"just outside the right edge, nothing drawn", 640, 100, 1, {300, 100, 640, 319}},
        {"above the top, past the right limit of the box", 500, -150, 1, {300, 0, 640, 319}},
    };
    for (const RepaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRealWindow();
        window->slots[0] = WalkingSlot(c.x, c.y, c.movingLeft);
        Tick();
        ExpectOnePaint(c.bounds);
        ReleaseScene();
    }
}

TEST_F(TickRepaint, InactiveSlotsAreStillErasedAndRepainted) {
    MakeRealWindow();
    window->characterCount = 0;
    window->slots[4].eraseX = 0;
    window->slots[4].eraseY = -50;
    window->slots[7].eraseX = 470;
    window->slots[7].eraseY = 400;
    Tick();
    ExpectOnePaint({0, 0, 640, 480});
}

TEST_F(TickRepaint, PreviewRepaintsTheWholeWindow) {
    MakeRealWindow();
    window->previewMode = 1;
    window->characterCount = 0;
    Tick();
    ExpectOnePaint({0, 0, 640, 480});
}

// The paint runs outside the guarded part of the tick.
TEST_F(TickRepaint, TickIsNoLongerBusyWhenItsPaintRuns) {
    MakeRealWindow();
    window->slots[0] = WalkingSlot(200, 100, 1);
    Tick();
    ASSERT_EQ(recorder->busyDuringPaint.size(), 1u);
    EXPECT_EQ(recorder->busyDuringPaint[0], 0);
}

// Requests made so far, on the program's connection and its images' own.
unsigned long RequestsSent() {
    Display* paint = lumo::Layer().upload.paintDisplay;
    return XNextRequest(lumo::X11().display) + (paint ? XNextRequest(paint) : 0);
}

// A tick whose pictures are those of the tick before (a walking frame shows
// for two ticks) invalidates and paints nothing: not one X request, in full
// screen as in the preview. The next step is painted as usual.
TEST_F(TickRepaint, TickThatChangesNothingSendsNothingToTheServer) {
    Display* display = lumo::X11().display;
    ASSERT_NE(display, nullptr);
    for (int preview : {0, 1}) {
        SCOPED_TRACE(preview ? "preview" : "full screen");
        auto* saver = new CSaverWnd(0);
        ASSERT_TRUE(saver->CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0, 640,
                                    480, nullptr, nullptr));
        MakeScene(640, 480, 8, saver);
        window->timerId = 69;
        window->previewMode = preview;
        scene->slots[0] = WalkingSlot(200, 100, 0);

        Tick();  // draws her first frame
        XSync(display, False);
        const unsigned long firstQuiet = RequestsSent();
        Tick();  // the same frame in the same place
        EXPECT_EQ(RequestsSent(), firstQuiet);
        EXPECT_EQ(scene->slots[0].frameIndex, 1u);
        Tick();  // her next frame, eight pixels on
        EXPECT_GT(RequestsSent(), firstQuiet);
        ReleaseScene();
    }
}

}  // namespace
}  // namespace animtest
