// Where a box of the scaled preview scene lands on the window.
#pragma once

#include "platform/win32.h"

// The window rectangle that holds every pixel a stretched paint of the
// whole scene (sceneWidth x sceneHeight onto clientWidth x clientHeight)
// takes from inside `sceneBox`, by any nearest-pixel rule: the box grows by
// one scene pixel on each side before it is scaled, and is cut to the client.
RECT WindowBoxOfSceneBox(const RECT& sceneBox, LONG sceneWidth, LONG sceneHeight, LONG clientWidth,
                         LONG clientHeight);
