// The animation services the on-field players use: the animation selector,
// a character's heading and clip speed, and the look-at controller that owns
// a block of each actor record.
#pragma once

#include <cstdint>

struct DisplayObject;
struct ActorRecord;

// The argument block of the animation selector: the actor, a word and four
// wanted key values (-1 = not given).
struct AnimContext {
    ActorRecord* actor;
    int32_t word;
    int16_t params[4];
};

// The look-at block of an actor record.
struct LookAtState {
    uint8_t mode;      // 0 target object, 1 another actor's character
    int16_t remaining; // game ticks, 0x7FFF = until detached
    DisplayObject* target;
    void* chain; // the head-tracking chain, null when none
    int32_t word;
};

// The animation state of a character.
struct AnimState;
AnimState* ANIM_characterstate(DisplayObject* character);

// 1 when a clip of the key was started, 0 when the character's banks hold no
// variant of it.
int32_t ANIM_play(DisplayObject* character, int32_t key, const AnimContext* context);
// Plays a key without the selector.
void ANIM_playdirect(DisplayObject* character, int32_t key);
int32_t ANIM_getheading(const AnimState* state);
void ANIM_setheading(AnimState* state, int32_t angle);
// Rescales the running clip's frame time (16.16 speed).
void ANIM_setspeed(DisplayObject* character, int32_t speed);

void ANIM_lookatupdate(ActorRecord* actor);
void ANIM_lookatdetach(ActorRecord* actor);
void ANIM_lookatclear(ActorRecord* actor);

// The dirt shade of a player figure's uniform (0..1).
void UNI_setdirt(DisplayObject* character, float shade);
// Whether the animation bank of a celebration kind can be made available.
int32_t ANIM_celebrationready(int32_t kind);
