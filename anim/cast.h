// The cast: the three sequences loaded, the nine characters placed at random
// just outside the scene and kept in depth order, and what a character does
// when a sequence has played out or it has left the scene.
#pragma once

#include <cstdint>

#include "anim/saver_scene.h"
#include "platform/win32.h"

// The bitmap each frame of a sequence shows and its duration byte, in the
// order the frames play. The numbers are bitmap resources of the program.
// Walking with the staff: 143 comes first and 132 last.
extern const WORD kWalkBitmaps[kWalkFrameCount];
extern const uint8_t kWalkDurationBytes[kWalkFrameCount];
// Lying face down after a fall, kicking, settling, then lifting the head.
extern const WORD kTripBitmaps[kTripFrameCount];
extern const uint8_t kTripDurationBytes[kTripFrameCount];
// Raising the wand, striking the ground in front, recovering.
extern const WORD kSpellBitmaps[kSpellFrameCount];
extern const uint8_t kSpellDurationBytes[kSpellFrameCount];
// The black ellipse a spell leaves on the ground.
constexpr WORD kGroundMarkBitmap = 144;

// Walking, and falling into a trip, move a character this far at each frame
// advance; casting a spell, not at all.
constexpr int32_t kWalkingSpeed = 8;

// Ticks of walking a character needs since its last spell, and since its last
// trip, before it may begin either again.
constexpr int32_t kWalkBeforeSpell = 60;
constexpr int32_t kWalkBeforeTrip = 120;

// Loads the 38 frames and the ground mark into the scene and places the nine
// slots with four draws each; sorted by height, the highest is sent through
// the middle, and they enter ten ticks apart.
void SetUpCast(SaverScene& scene);

// Makes the mirrored copies of the 38 frames and of the ground mark (none
// for a picture that is missing), their enlarged copies at a character
// scale above 1, and measures where each picture has pixels to draw.
// SetUpCast calls it after loading.
void PreparePictures(SaverScene& scene);

// Releases the frames, the ground mark and their mirrored and enlarged copies.
void ReleaseCast(SaverScene& scene);

// Orders the slots by y, top first.
void SortSlotsByY(SaverScene& scene);

// Points a slot at a sequence and gives it the sequence's starting speed.
void UseSequence(CharacterSlot& slot, const AnimationSequence& sequence);

// Once a walking cycle or a spell has played out: one draw for the spell, and
// a second for the trip unless a spell began. The draws are taken whether or
// not the walking counters allow either.
void ChooseWhatFollows(SaverScene& scene, CharacterSlot& slot);

// Brings a character that left the scene, or got up after a trip, back in at
// an edge. Three draws: direction, height, starting frame. The erase box, the
// walking counters and the start delay stay, so the next tick still erases
// the box drawn before the respawn.
void RespawnAtEdge(SaverScene& scene, CharacterSlot& slot);
