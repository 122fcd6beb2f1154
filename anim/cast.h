// The cast: the three sequences loaded, the nine characters placed at random
// just outside the scene, and their depth order.
#pragma once

#include "anim/saver_scene.h"

// Loads the 38 frames and the ground mark into the scene and places the nine
// slots with four draws each; sorted by height, the highest is sent through
// the middle, and they enter ten ticks apart.
void SetUpCast(SaverScene& scene);

// Makes the mirrored copies of the 38 frames and of the ground mark (none
// for a picture that is missing) and measures where each picture has pixels
// to draw. SetUpCast calls it after loading.
void PreparePictures(SaverScene& scene);

// Orders the slots by y, top first.
void SortSlotsByY(SaverScene& scene);
