// Player figures and their uniforms (display type 7): character models of six
// levels of detail hung on the animated skeleton, the uniform textures and
// palettes of a game's teams, jersey numbers and names, joint positions for
// the ball in hand and the helmet camera, shadows, breath and footsteps.
#pragma once

#include "graphics/palette.h"
#include "platform/archive.h"
#include "scene/matrix.h"

#include <cstdint>

struct DisplayObject;

constexpr uint32_t UNI_KINDS = 4;  // 0, 1 the two teams' players, 2, 3 the officials
constexpr uint32_t UNI_LEVELS = 6; // levels of detail, finest last
constexpr uint32_t UNI_SLOTS = 7;  // texture slots of a character
constexpr uint32_t UNI_SETS = 14;  // palette sets; 6 + 2 x kind + variant are used
constexpr int32_t UNI_HELD = -2;   // the joint of the held object (the ball in hand)
constexpr int32_t UNI_NOTEAM = 65; // the team code of a team the roster does not have
constexpr uint32_t UNI_MODELENTRY[UNI_KINDS] = {204, 204, 206, 206};

// What a character is dressed in.
struct UniformLook {
    const char* name; // shown on the back of a player's jersey; null = none
    uint8_t variant;  // 0 or 1: which of the kind's two palette sets
    uint8_t kind;     // 0-3
    uint8_t size;     // 72 = normal
    uint8_t number;   // jersey number
    uint8_t dirt;     // 0 clean .. 255 dirty
};

// The roster's team count, answered by the layer that owns the rosters (the
// game flow sets it to the roster's count); while null every team uses code 65.
extern uint32_t (*UNI_teamcount)();

// ---- display type 7 (graphics/objtypes.h declares the four operations) ----

// ---- loading -----------------------------------------------------------------

// At game start: models, texture sources, palettes and uniform textures for
// the four kinds (team index and variant byte each), the glyph sets, the work
// arrays and the breath particles.  The colour set is not read.
void UNI_loaduniforms(ArchiveHandle models, const uint8_t* colourset, const int32_t teams[UNI_KINDS],
                      const uint8_t variants[UNI_KINDS]);
// At game end: everything UNI_loaduniforms made, and the particles (each
// program's UNI_freeuniforms calls UNI_freekinds for what this loader made).
void UNI_freeuniforms();
void UNI_freekinds();
// Reloads one kind's texture sources and palette pair and rebuilds its
// palettes; the variant byte is read as UNI_loaduniforms reads it.
void UNI_reloadteam(int32_t kind, int32_t team, uint8_t variant);
// Checks a character model entry once (flag byte bit 0 set when done): 1 when
// every offset and range in it lies inside the entry, else 0.
uint32_t UNI_relocatemodel(uint8_t* entry, uint32_t size);
// The team code of a team index (below the roster's team count its own, else 65).
int32_t UNI_teamcode(int32_t team);
// A loaded kind's 256-colour clean palette of a variant; -1 when not loaded.
PaletteHandle UNI_cleanpalette(int32_t kind, int32_t variant);

// ---- characters ----------------------------------------------------------------

// Stores kind and variant, fills the texture slots, sets the scale from the
// size, composes the number texture and sets the dirt.
void UNI_dressplayer(DisplayObject* character, const UniformLook* look);
// pigskin3d: frees the character's own number texture; its next dressing
// makes a new one.
void UNI_freenumber(DisplayObject* character);
// The dirt shade of the uniform (0..1).
void UNI_setdirt(DisplayObject* character, float shade);
// The dirt shade from a dirt byte: min(byte / 255, 1).
void UNI_setdirtbyte(DisplayObject* character, uint8_t dirt);
float UNI_getdirt(const DisplayObject* character);
// The character's scale word (564 for size 72), which the paired animations read.
int32_t UNI_scale(const DisplayObject* character);

// World position (16.16 field units) and angles of a joint 0-17 of the blended
// pose; UNI_HELD: joint 15 plus the held-object offset, 0 when the previous
// pose frame holds no object.  The joint's matrix is kept for the breath.
int32_t UNI_jointposition(DisplayObject* character, int32_t joint, FixVec* position, int16_t angles[3]);
// The same without the object's position.
int32_t UNI_jointpositionlocal(DisplayObject* character, int32_t joint, FixVec* position, int16_t angles[3]);
// The field position reached from the figure's position by the offset
// (vector << 12), turned by the figure's heading and scaled by its size; the
// result replaces the vector.
void UNI_figureoffset(DisplayObject* character, FixVec* vector);
// The scale from model to field units (16.16) that the joint routines walk
// a figure's skeleton with, then its stretch per axis (1.0 each where the
// program has none): each program's own, as its figures keep their size.
struct JointScale {
    int32_t scale;
    int32_t stretch[3];
};
JointScale UNI_jointscale(const DisplayObject* character);
// The blended root position (16.16 model units) that the look-at chains
// translate by under the character's scale.
FixVec UNI_rootoffset(DisplayObject* character);
// Three 12-bit angles blended from from to to by weight (0..4096), the short
// way round when they differ by more than 2048.
void UNI_blendangles(int16_t out[3], const int16_t from[3], const int16_t to[3], int32_t weight);

// 1 when the figure's head point lay on the screen in its last draw.
uint32_t UNI_wasdrawn(const DisplayObject* character);
// The culled flag of the last draw.
uint32_t UNI_isculled(const DisplayObject* character);
// The level of detail of the last draw (0-5).
uint32_t UNI_lodlevel(const DisplayObject* character);

// ---- options -------------------------------------------------------------------

void UNI_setshadows(int32_t flag);
// Player detail 0-3: the finest level used.
void UNI_setdetail(int32_t level);
// The finest level's threshold 0: near characters drawn at the finest level.
void UNI_lodsoff();
// The finest level's threshold back to 0.81: nearer characters are culled.
void UNI_lodson();
void UNI_setparticles(int32_t flag);
// The next character draw starts a new frame (resets the shadow depth).
void UNI_framereset();
// Characters created since start-up (type 7 creates).
extern uint32_t UNI_charactercount;
