// Looking ahead for ticks that change nothing: the cast's whole future
// follows from its state and the generator's, so the ticks to come can be
// run on a copy to learn which of them would leave every pixel as it is.
#pragma once

#include "anim/saver_scene.h"

// How many of the ticks after the last one would change no pixel of the
// scene, counted up to limit. The scene and the generator are left as they
// were.
int QuietTicksAhead(SaverScene& scene, int limit);
