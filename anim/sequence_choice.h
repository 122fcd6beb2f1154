// What a character does once a walking cycle or a spell has played out:
// cast a spell, trip, or walk on.
#pragma once

#include <cstdint>

#include "anim/character_slot.h"
#include "anim/saver_scene.h"

// Ticks of walking a character needs since its last spell, and since its last
// trip, before it may begin either again.
constexpr int32_t kWalkBeforeSpell = 60;
constexpr int32_t kWalkBeforeTrip = 120;

// One draw for the spell, and a second for the trip unless a spell began.
// The draws are taken whether or not the walking counters allow either.
void ChooseWhatFollows(SaverScene& scene, CharacterSlot& slot);
