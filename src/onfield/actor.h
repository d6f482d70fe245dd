// The players on the field: the actor record joined to each figure, the pool
// and lists that hold the 22 players, the per-frame update, the animation
// requests, facing helpers, fatigue and the practice helpers.
#pragma once

#include "onfield/figure.h"
#include "onfield/records/actor.h"
#include "scene/anim.h"

#include <cstdint>

struct DisplayLayer;

void ACT_createall(uint32_t count, DisplayLayer* parent);
void ACT_freeall();
ActorRecord* ACT_lookup(int32_t row, int32_t index);
// The actor of a 32-bit place, and back.
int32_t ACT_ref(const ActorRecord* actor);
ActorRecord* ACT_fromref(int32_t ref);
// The actor of a player figure (its user word).
ActorRecord* ACT_offigure(const DisplayObject* figure);

void ACT_frame(DisplayObject* figure);
void ACT_resetforplay();

// ---- animation requests ------------------------------------------------------------

AnimContext* ACT_requestanim(ActorRecord* actor, int32_t key);
// 0 started; 1 the figure is locked; 3 no variant.
int32_t ACT_startanim(ActorRecord* actor, int32_t key, const AnimContext* context);
int32_t ACT_startanimkeep(ActorRecord* actor, int32_t key, const AnimContext* context);
int32_t ACT_setanimdirect(ActorRecord* actor, int32_t key);
int32_t ACT_isset(const ActorRecord* actor);

// ---- facing ------------------------------------------------------------------------

int32_t ACT_getfacing(const ActorRecord* actor);
int32_t ACT_facingoctant(const ActorRecord* actor);
void ACT_setfacing(ActorRecord* actor, int32_t angle);
void ACT_setnodefacing(DisplayObject* figure, int32_t angle);
int32_t ACT_nodefacing(const DisplayObject* figure);
float ACT_camerafacing(const ActorRecord* actor);

// ---- fatigue, dirt, arcade and practice ----------------------------------------------

void ACT_addfatigue(ActorRecord* actor);
void ACT_fatigueatsnap();
void ACT_fatigueafterplay();
void ACT_recoverfatigue(int32_t amount);
void ACT_restrosterplayer(int32_t team, int32_t rosterslot, int32_t amount);
void ACT_soiluniform(ActorRecord* actor);
void ACT_arcadesetup();
void ACT_arcadeboost(int32_t team, int32_t slot);
void ACT_benchdefence(int32_t mode);
void ACT_showoffence(int32_t show);
void ACT_showdefence(int32_t show);

// Whether a human drives the actor (controller byte bit 6 set, bit 7 clear).
inline bool ACT_human(const ActorRecord* actor)
{
    return (actor->controller & 0xC0) == 0x40;
}
