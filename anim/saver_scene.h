// The scene and the cast of one saver window: the scene image and its clean
// background, the three sequences, the ground mark and the nine character
// slots. The cast set-up (cast.h) and the animation tick (animation_tick.h)
// work on this record alone; the window that shows it derives from it and
// owns the images.
#pragma once

#include <cstdint>

#include "dib/dib.h"
#include "platform/win32.h"

// The preview's scene, scaled over the host's window whatever its size.
constexpr int kPreviewSceneWidth = 640;
constexpr int kPreviewSceneHeight = 480;

constexpr int kSlotCount = 9;
constexpr int kWalkFrameCount = 12;
constexpr int kTripFrameCount = 11;
constexpr int kSpellFrameCount = 15;
constexpr int kLongestSequence = kSpellFrameCount;
constexpr int kSpriteWidth = 170;
constexpr int kSpriteHeight = 219;
constexpr int kMarkHeight = 59;
constexpr int kMarkOffset = 157;  // the mark's top, below the character's
// The spell frame (wand on the ground) during which the mark is stamped.
constexpr uint32_t kMarkFrameIndex = 5;

// One animation sequence: walking, tripping or casting a spell.
struct AnimationSequence {
    DibImage* frames[kLongestSequence] = {};  // facing left, as stored
    // The frames turned to face right, made with the cast, so that a tick
    // only copies pictures.
    DibImage* mirroredFrames[kLongestSequence] = {};
    // Where each frame as stored has pixels that are not the key index, so
    // that a tick draws, erases and repaints only those.
    RECT opaque[kLongestSequence] = {};
    // The frames and the mirrored frames as drawn, enlarged by the scene's
    // character scale; none at scale 1, where the frames themselves are.
    DibImage* scaledFrames[kLongestSequence] = {};
    DibImage* scaledMirroredFrames[kLongestSequence] = {};
    uint8_t durations[kLongestSequence] = {};  // a frame shows for twice its byte in ticks
    uint32_t frameCount = 0;                   // 12, 11 or 15
    int32_t speed = 0;                         // a slot's speed as the sequence begins
};

// One animated character of the cast.
struct CharacterSlot {
    const AnimationSequence* sequence;  // walkSequence, tripSequence or spellSequence
    int32_t x;                          // left edge of the 170x219 sprite box
    int32_t y;                          // top edge; the depth-sort key
    int32_t eraseX;                     // box last drawn, within 0 .. sceneWidth - 170
    int32_t eraseY;
    int32_t movingLeft;                 // 1: toward smaller x, frames drawn as stored
    uint32_t frameIndex;
    int32_t speed;                      // pixels moved at each frame advance
    uint8_t countdown;                  // ticks left before the next frame advance
    int32_t walkSinceTrip;              // walking ticks since the last trip began, up to 240
    int32_t walkSinceSpell;             // walking ticks since the last spell began, up to 240
    int32_t startDelay;                 // ticks to wait before first acting
};

// What one tick draws into the scene, in drawing order: each character's
// frame, preceded by the ground mark on the ticks her spell stamps it. The
// place and the source are in the cast's pixels (see SaverScene).
struct PictureDraw {
    DibImage* picture;  // a frame or the ground mark as drawn, already facing her way
    int32_t x;          // where the source rectangle's top-left pixel lands
    int32_t y;
    RECT source;        // clipped to the cast's scene and to the picture's opaque bounds; may be empty
    bool stamp;         // the ground mark, stamped into the clean background too
};

struct TickPictures {
    PictureDraw draws[2 * kSlotCount];
    int count = 0;
};

// The characters may be drawn enlarged by a whole factor, the character
// scale: the cast then lives on a scene of the image's size divided by it
// (CastWidth, CastHeight), in which every position, distance and speed is
// the same as at scale 1, and each of its pixels is a square of scale x
// scale pixels of the images. The desktop picture keeps its own pixels.
struct SaverScene {
    int sceneHeight = 0;  // the scene image's size
    int sceneWidth = 0;
    DibImage* groundMark = nullptr;
    int characterCount = 0;
    CharacterSlot slots[kSlotCount] = {};
    DibImage* cleanBackground = nullptr;
    AnimationSequence walkSequence;
    AnimationSequence tripSequence;
    AnimationSequence spellSequence;
    int previewMode = 0;  // 1: the scene is scaled into a host's window
    int scene8Bit = 0;    // 1: the scene is 8-bit, 0: 24-bit
    DibImage* sceneImage = nullptr;

    // The ground mark turned to face right, and where the stored mark has
    // pixels, as for the frames.
    DibImage* groundMarkMirrored = nullptr;
    RECT groundMarkOpaque = {};
    // 1 to 4; and the mark as drawn at a larger scale, both ways.
    int characterScale = 1;
    DibImage* groundMarkScaled = nullptr;
    DibImage* groundMarkMirroredScaled = nullptr;

    // What the last tick drew, so that the next one can tell which parts of
    // the scene would come out the same; until a tick has drawn, the next
    // one erases and draws every box.
    TickPictures lastPictures;
    bool lastPicturesKnown = false;
};

// The cast's scene: the scene image's size in enlarged pixels.
inline int32_t ScaleOf(const SaverScene& scene) { return scene.characterScale > 1 ? scene.characterScale : 1; }
inline int32_t CastWidth(const SaverScene& scene) { return scene.sceneWidth / ScaleOf(scene); }
inline int32_t CastHeight(const SaverScene& scene) { return scene.sceneHeight / ScaleOf(scene); }
