// One Xvfb for a whole test program, and a Linux layer made afresh for each
// of its cases: after every case the layer's state is torn down (windows,
// GDI objects, open keys and what it made on the X server), so no case sees
// what another left behind, as if each ran in a process of its own. The X
// connection itself stays open, as a program keeps one for its life.
#pragma once

#include <gtest/gtest.h>

#include "support/xvfb_server.h"
// After GoogleTest: it brings in Xlib.
#include "platform/linux/testing.h"

namespace lumo_test {

class LayerResetListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { lumo::ResetLayer(); }
};

// For a namespace-scope initialiser, as AddGlobalTestEnvironment is used.
inline ::testing::Environment* AddXvfbWithFreshLayerPerCase(int width, int height, int depth,
                                                              bool sharedMemory = true) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LayerResetListener);
    return ::testing::AddGlobalTestEnvironment(new XvfbEnvironment(width, height, depth, sharedMemory));
}

}  // namespace lumo_test
