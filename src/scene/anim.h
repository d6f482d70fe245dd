// Animation banks and scripts: the animation state at the start of every
// character instance and the queries on it.
#pragma once

#include <cstdint>

struct CharacterAnimState;

// The character's heading, a 12-bit angle.
uint16_t ANIM_getheading(const CharacterAnimState* state);
