// The scene image and clean background of a saver window: built once while
// the window is created, from the desktop in full-screen mode or as a plain
// teal field for the preview; an 8-bit scene later takes the sprites' colours.
#pragma once

#include "anim/saver_scene.h"
#include "platform/framework/afx.h"
#include "platform/win32.h"

// Sets sceneImage, cleanBackground and scene8Bit: a preview scene when a
// parent (the host's window) is given, else the desktop inside `rect`. When
// memory runs out the scene gets neither image. With a picture host (a
// window inside a host's, at the host's own size) the scene is rect's size
// over the picture that host offers, never the screen's.
// Full screen: `rect` lies on the primary monitor's screen, or, for one of
// several monitors' windows, anywhere on the virtual screen.
enum class ScreenPart { PrimaryScreen, AnyMonitor };
void PrepareSceneBackground(SaverScene& scene, const RECT& rect, CWnd* parent, HWND pictureHost = nullptr,
                            ScreenPart part = ScreenPart::PrimaryScreen);

// Gives an 8-bit scene the colour table of `frame` and a palette made from it.
void AdoptSpriteColors(SaverScene& scene, DibImage* frame);
