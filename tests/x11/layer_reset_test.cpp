// Tearing the layer's state down: what was made before is gone, on our side
// and on the server's, its handles are refused, and the layer works again.
#include "x11_test_support.h"

#include "platform/linux/testing.h"

namespace lumo_test {
namespace {

TEST(DEPTH_SUITE(LayerResetTest), EverythingMadeBeforeIsGoneAndTheLayerStartsAfresh) {
    HWND window = CreateFullScreenWindow();
    ASSERT_NE(window, nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ASSERT_NE(bitmap, nullptr);
    ReleaseDC(nullptr, screen);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(block, nullptr);
    X11Client client;
    ASSERT_NE(client.FindWindow("LumoTest"), 0u);

    lumo::ResetLayer();

    EXPECT_FALSE(IsWindow(window));
    BITMAP described;
    EXPECT_EQ(GetObject(bitmap, sizeof described, &described), 0);
    EXPECT_EQ(GlobalSize(block), 0u);
    // Gone for other clients at once, not when the server gets round to the closed connection.
    EXPECT_EQ(client.FindWindow("LumoTest", "", 0), 0u) << "the server still shows the window";

    // The class is gone with the rest; registered again, it makes a window
    // with a handle never seen before.
    HWND again = CreateFullScreenWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, window);
    EXPECT_NE(client.FindWindow("LumoTest"), 0u);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == again; }));
    DestroyWindow(again);
}

}  // namespace
}  // namespace lumo_test
