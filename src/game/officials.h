// The game's officials: the four officials who spot the ball, signal and throw
// flags, the four sideline figures of the chain crew, the first-down line, the
// penalty flag, the measurement of the chains and the injury cart.
#pragma once

#include <cstdint>

struct ActorRecord;
struct DisplayLayer;
struct DisplayObject;

constexpr int32_t OFFICIALS = 4;       // records 0-3; 4-7 are the sideline figures
constexpr int32_t OFFICIALFIGURES = 8; // the officials' row of actor records
constexpr uint8_t OFFICIALTEAM = 2;

// The officials' behaviours (assignment opcodes).
enum OfficialBehaviour : uint8_t {
    OFF_STAND = 61,
    OFF_TOBALL = 62,
    OFF_PLACEBALL = 63,
    OFF_PICKUPFLAG = 64,
    OFF_STEPASIDE = 65,
    OFF_SIGNAL = 66,
    OFF_SIDELINE = 67,
    OFF_PRACTICE = 68,
    OFF_PRACTICEPLACE = 69,
};

// Their animations.
constexpr int32_t OFFANIM_STEPASIDE = 1, OFFANIM_SHORT = 2, OFFANIM_PICKUP = 3, OFFANIM_STEPBACK = 4;
constexpr int32_t OFFANIM_FIRSTDOWN = 5, OFFANIM_WALK = 7, OFFANIM_ANNOUNCE = 8, OFFANIM_STAND = 10;
constexpr int32_t OFFANIM_THROWFLAG = 12, OFFANIM_SIDELINESTAND = 519, OFFANIM_SIDELINEWALK = 520;

// The first-down line and the injury cart are models of "model01.dat" at
// these entries (our numbers), the cart at its program's scale; the line
// model stands in one ordering layer by the near half of the field, another
// beyond.
constexpr uint32_t OFFICIALS_LINEMODEL = 46, OFFICIALS_CARTMODEL = 47;
constexpr uint32_t OFFICIALS_LINENEAR = 9, OFFICIALS_LINEFAR = 11;

// The sideline figures' palette (and in pigskin3d the penalty flag's): 16
// colours of 15 bits, little-endian, at this entry of the in-game picture
// archive (our number).
constexpr int32_t OFFICIALS_PALETTEENTRY = 48;
constexpr uint32_t OFFICIALS_PALETTEBYTES = 32;

// The four sideline marks {x, y} (12.20 yards): the front chain pole, the
// far-side marker, the down box, the rear chain pole.
struct SidelineMarks {
    int32_t x[4], y[4];
    int32_t linex, liney; // the first-down line model
    uint8_t farhalf;      // the line model stands in the far layer (beyond +-25 yards)
};

struct OfficialsState {
    ActorRecord* records[OFFICIALFIGURES];
    uint8_t numbers[OFFICIALS]; // uniform numbers
    ActorRecord* holder;        // the official who carries the ball
    int16_t signal, priority;   // the pending signal request (0, 0 none)
    int16_t flagsignal;         // the signal of the thrown flag, 0 none
    ActorRecord* flagthrower;   // who threw the flag and picks it up
    DisplayObject* flag;        // the penalty flag sprite
    DisplayObject* line;        // the first-down line model
    uint8_t measurestate;       // 0 none, 1 measuring, 2 chains placed
    ActorRecord* measurer;      // the official who measures
    int32_t measureframes;      // the sideline figures' frames of the measurement
    uint8_t ballaside;          // the measured ball lies aside for the chains
    int32_t live[OFFICIALS];    // behaviour word: -32 live, 128 released
    SidelineMarks marks;
};

extern OfficialsState RULE_officials;

// ---- set-up and lookups -------------------------------------------------------------

// Creates the eight figures, dresses the officials and places the marks.
void RULE_setupofficials(DisplayLayer* layer);
void RULE_freeofficials();
// The uniform numbers: 0-29 for official 0, then each the previous plus 1-20.
void RULE_drawofficialnumbers(uint8_t out[OFFICIALS]);
// The per-frame callback of an official's or sideline figure's node.
void RULE_officialframe(DisplayObject* node);
// 1 while the official runs behaviour 61 and stands.
int32_t RULE_officialstanding(const ActorRecord* official);

// ---- the ball ---------------------------------------------------------------------------

int32_t RULE_officialbusy();
// Sets the ball down at the next spot: ball state 1, the play clock, the
// chains' clock restart, the camera's cue and the marks (behaviour 63's end).
void RULE_officialplaceball();
// The distance the officials compare (larger axis plus half the smaller).
int32_t RULE_officialdistance(int32_t dx, int32_t dy);
void RULE_moveaway(int32_t x, int32_t y, int32_t xstep, int32_t ystep, int32_t radius, const ActorRecord* spared);

// ---- signals and flags ---------------------------------------------------------------

void RULE_signalofficials(int32_t animation);
int32_t RULE_requestsignal(int32_t animation, int32_t priority);
void RULE_throwflag(int32_t signal);
void RULE_announceflag();
// The flag leaves the thrower's hand (behaviour 66 at the throw moment).
void RULE_releaseflag(ActorRecord* official);
// The thrown flag's flight until it lands.
void RULE_flagframe(DisplayObject* flag);
void RULE_crowdafterplay();

// ---- marks and measurement ----------------------------------------------------------

void RULE_placemarkers();
// The first-down line model on the scene layer (none without the layer or the
// model archive); RULE_freeofficials removes it and the cart's.
void RULE_createline();
void RULE_removemodels();
void RULE_markersettle();
// The measurement's end: the ball back, the marks, the result announced.
void RULE_endmeasure();
// One sideline frame of a measurement: a button between frames 300 and 2000 skips it.
void RULE_measurestep();
// The measured ball set down aside of its spot, clear of the chains.
void RULE_setballaside(int32_t x, int32_t y);

// ---- the injury cart ------------------------------------------------------------------

struct InjuryCart {
    DisplayObject* node;
    ActorRecord* player;
    int32_t state; // 0-8
    int32_t wait;  // ticks of states 3 and 4
    uint8_t released;
    int32_t x, y;
    int32_t heading; // the driver's, 4096ths of a turn
};
extern InjuryCart RULE_cart;

int32_t RULE_injurycart(int32_t mode, ActorRecord* injured);
void RULE_cartreset();
void RULE_cartframe(DisplayObject* node);
void RULE_hidecart();
void RULE_showcart();
void RULE_savecart();
void RULE_restorecart();
