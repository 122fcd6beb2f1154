// The message queue and timers.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/quiet_ticks.h"
#include "x11_test_support.h"

namespace lumo_test {
namespace {

using Clock = std::chrono::steady_clock;

// Gives each case a hidden window, an empty log and a drained queue, so that the first message a
// case reads is one it caused. The cases mostly read messages without dispatching them, which lets
// them check the order of delivery alone.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog().clear();
        window = CreateWindowEx(0, TestClass(), "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    void TearDown() override {
        // A case may have destroyed the window itself, and it is null if creation failed.
        if (IsWindow(window)) DestroyWindow(window);
    }
    HWND window = nullptr;
};
using DEPTH_SUITE(QueueTest) = QueueTest;

TEST_F(DEPTH_SUITE(QueueTest), PostedMessagesComeFirstInFirstOutThenQuit) {
    // Both parameters mark the position: the third message carries 2 and 20.
    for (WPARAM i = 0; i < 5; ++i) ASSERT_TRUE(PostMessage(window, WM_USER + 1, i, LPARAM(i * 10)));
    // Quit is requested before the last message is posted but must be delivered after it, so it
    // cannot be an ordinary entry in the queue.
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessage(window, WM_USER + 2, 0, 0));
    MSG msg;
    for (WPARAM i = 0; i < 5; ++i) {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.message, UINT(WM_USER + 1));
        EXPECT_EQ(msg.wParam, i);
        EXPECT_EQ(msg.lParam, LPARAM(i * 10));
        EXPECT_EQ(msg.hwnd, window);
    }
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER + 2));
    // GetMessage returns false for WM_QUIT but still fills in msg, with the exit code in wParam.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(3));
}

TEST_F(DEPTH_SUITE(QueueTest), SendMessageCallsTheProcedureAtOnce) {
    // Nothing is pumped between this call and the look at the log, so the procedure must have run
    // inside SendMessage.
    EXPECT_EQ(SendMessage(window, WM_USER + 5, 1, 2), 0);
    ASSERT_FALSE(MessageLog().empty());
    EXPECT_EQ(MessageLog().back().message, UINT(WM_USER + 5));
    EXPECT_EQ(MessageLog().back().lParam, 2);
}

TEST_F(DEPTH_SUITE(QueueTest), PostingToADestroyedWindowFailsAndQueuedOnesVanish) {
    ASSERT_TRUE(PostMessage(window, WM_USER + 1, 0, 0));
    DestroyWindow(window);
    EXPECT_FALSE(PostMessage(window, WM_USER + 1, 0, 0));
    MSG msg;
    // The message queued before the destruction must be gone too. The null window filter would
    // show one left for any window.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(DEPTH_SUITE(QueueTest), TimerKeepsItsPeriodAndMakesNoBurstAfterAStall) {
    ASSERT_EQ(SetTimer(window, 69, 32, nullptr), UINT_PTR(69));
    MSG msg;
    std::vector<Clock::time_point> ticks;
    // Sixteen ticks enclose fifteen intervals, hence the division by 15 below: 480 ms from first
    // to last gives 32 ms.
    while (ticks.size() < 16) {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        if (msg.message == WM_TIMER) {
            EXPECT_EQ(msg.wParam, WPARAM(69));
            ticks.push_back(Clock::now());
        }
    }
    double average = std::chrono::duration<double, std::milli>(ticks.back() - ticks.front()).count() / 15;
    // Loose enough for a loaded machine that drops a tick or two, tight
    // enough to tell a wrong period (16 or 64 ms) apart.
    EXPECT_NEAR(average, 32.0, 6.0);

    // A stall of many periods yields one tick, not one per missed period.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The 200 ms sleep spans six whole periods (6 * 32 = 192), so a queue that saved up missed
    // ticks would deliver about six here.
    int burst = 0;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_TIMER) ++burst;
    EXPECT_EQ(burst, 1);
    // The next one keeps to the period.
    auto afterStall = Clock::now();
    do {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    } while (msg.message != WM_TIMER);
    double wait = std::chrono::duration<double, std::milli>(Clock::now() - afterStall).count();
    // One period of 32 ms plus 18 ms of slack. There is no lower limit, so a tick that comes
    // sooner passes.
    EXPECT_LE(wait, 50.0);
    EXPECT_TRUE(KillTimer(window, 69));
    // The second call fails because the first has already removed the timer.
    EXPECT_FALSE(KillTimer(window, 69));
}

TEST_F(DEPTH_SUITE(QueueTest), TimerMessageWaitsForAnEmptyQueue) {
    // With a 50 ms period the timer falls due at 50 and 100 ms, both within the 120 ms sleep. The
    // next is due at about 150 ms, which leaves some 30 ms for the checks below.
    ASSERT_NE(SetTimer(window, 1, 50, nullptr), UINT_PTR(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 2, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER + 2));
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    // At most one pending, though two periods passed: nothing else is due right after it.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(DEPTH_SUITE(QueueTest), PaintComesBeforeTimerAndOnlyWhenNothingIsPosted) {
    ASSERT_NE(SetTimer(window, 1, 10, nullptr), UINT_PTR(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The timer is due first, then the window is invalidated, then a message is posted. Delivery
    // must run the other way round: posted message, paint, timer.
    InvalidateRect(window, nullptr, FALSE);
    PostMessage(window, WM_USER + 1, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_PAINT));
    // An area still invalid would bring WM_PAINT again and hold back the timer message expected
    // next.
    DispatchMessage(&msg);  // the default processing validates
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the next WM_TIMER, dispatching nothing.
void WaitForTimer() {
    MSG msg;
    do {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    } while (msg.message != WM_TIMER);
}

int TimersWaiting() {
    MSG msg;
    int timers = 0;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_TIMER) ++timers;
    return timers;
}

TEST_F(DEPTH_SUITE(QueueTest), QuietTicksAreSleptThroughThenDeliveredEachBeforeTheNextOne) {
    ASSERT_EQ(SetTimer(window, 69, 50, nullptr), UINT_PTR(69));
    WaitForTimer();
    ASSERT_TRUE(SetQuietTicks(window, 69, 3));
    const auto promised = Clock::now();
    WaitForTimer();
    // The wait ends at the fourth tick's time, 200 ms after the last one,
    // not at the first (loose for a tick that came late).
    EXPECT_GE(MillisecondsSince(promised), 150.0);
    // The other two quiet ticks and the fourth follow at once, and then nothing.
    EXPECT_EQ(TimersWaiting(), 3);
    // Back to one tick per period.
    const auto afterBurst = Clock::now();
    WaitForTimer();
    EXPECT_LE(MillisecondsSince(afterBurst), 75.0);
    EXPECT_FALSE(SetQuietTicks(window, 70, 1));
}

TEST_F(DEPTH_SUITE(QueueTest), QuietTicksOwedFromASleepGoBeforeWhatWasPostedAfterThem) {
    ASSERT_EQ(SetTimer(window, 69, 50, nullptr), UINT_PTR(69));
    WaitForTimer();
    ASSERT_TRUE(SetQuietTicks(window, 69, 5));
    // Two quiet ticks' times pass (50 and 100 ms), then something is posted.
    std::this_thread::sleep_for(std::chrono::milliseconds(125));
    ASSERT_TRUE(PostMessage(window, WM_USER + 1, 0, 0));
    MSG msg;
    for (int tick = 0; tick < 2; ++tick) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, UINT(WM_TIMER));
    }
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    // The third quiet tick is not due yet; a filter without WM_TIMER never takes one.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
    // Setting the timer again forgets the quiet ticks.
    ASSERT_EQ(SetTimer(window, 69, 50, nullptr), UINT_PTR(69));
    EXPECT_EQ(TimersWaiting(), 0);
}

TEST_F(DEPTH_SUITE(QueueTest), TestSwitchMakesSetTimerFail) {
    setenv("LUMO_TEST_FAIL_SETTIMER", "1", 1);
    EXPECT_EQ(SetTimer(window, 69, 32, nullptr), UINT_PTR(0));
    // The same call must succeed once the variable is gone, which pins the failure on the switch
    // and shows that it is not remembered.
    unsetenv("LUMO_TEST_FAIL_SETTIMER");
    EXPECT_EQ(SetTimer(window, 69, 32, nullptr), UINT_PTR(69));
}

TEST_F(DEPTH_SUITE(QueueTest), TranslateMessageAddsNoCharacterForMessagesNotFromKeys) {
    // Built by hand instead of taken from the queue, so no X key event stands behind it.
    MSG key{window, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&key));
}

}  // namespace
}  // namespace lumo_test
