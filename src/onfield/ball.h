// The ball: one model object with its own frame callback, held by a carrier
// or a hand, or free in flight, bouncing and rolling; what happens when it
// touches a player, an official or a goal post; the rules of each ball state.
#pragma once

#include "onfield/phys.h"

#include <cstdint>

struct ActorRecord;
struct DisplayObject;
struct DisplayLayer;
struct ModelCreate;
struct Viewport;

// Spin modes.
constexpr uint16_t BALLSPIN_SPIRAL = 1;
constexpr uint16_t BALLSPIN_TUMBLE = 2;
constexpr uint16_t BALLSPIN_ROLL = 4;

// The ball's flag word: visible, gravity, ground friction and a landing that
// keeps it moving (the bounce handles landings).
constexpr uint32_t BALL_WORD = 113;
constexpr int32_t BALL_GRAVITY = 3328;
constexpr int32_t BALL_STOPSPEED = 2048;
// A landing spot x that means none.
constexpr int32_t BALL_NOSPOT = 0x7FFFFFFF;
// Under this length (16.16 yards, 1.0625 yards) an aim leaves the ball still.
constexpr int32_t BALL_MINAIM = 0x11000;

// Result words: how the carrier got the ball.
constexpr int16_t BALLRESULT_CATCH = 3;
constexpr int16_t BALLRESULT_RECOVERY = 6;

// The ball's module state; the carrier, last carrier, target receiver, state
// and landing spot are the play's (ONF_play).
struct BallModule {
    ActorRecord* handholder; // whose hand it follows until the launch
    ActorRecord* lasttoucher;
    int16_t previousstate;
    int16_t carriedstate; // the state when the carrier got it
    int16_t result;       // BALLRESULT_*
    int16_t resultdelay;
    int16_t postcatch = -1; // -1 while inactive: no catch or recovery to run out
    int32_t flightleft;     // ticks
    int32_t ticksfree;
    int32_t difficulty; // the throw's pass difficulty word
    int16_t catchspeed; // the target receiver's base speed while the pass flies
    uint8_t airsound;
    int32_t beforex, beforey, beforez;
    int16_t angles[3]; // pitch, yaw, roll
    int16_t spin[3];
    uint16_t spinmode; // BALLSPIN_*
    int16_t basepitch, baseyaw;
    int16_t pitchlo, pitchhi, yawlo, yawhi;
    int16_t amplitude;
    DisplayObject* shadow;
};
extern BallModule BALL_state;

// The ball from the model create record (the model archive set, no template).
void BALL_create(DisplayLayer* parent, const ModelCreate* record);
void BALL_createshadow(DisplayLayer* parent, Viewport* view);
void BALL_give(ActorRecord* actor);
void BALL_setcarrierdirect(ActorRecord* actor);
void BALL_release(ActorRecord* actor);
// The carrier lets go of the ball, which takes the state.
void BALL_loose(int32_t state);
void BALL_placeinhand(DisplayObject* figure);
void BALL_followholder();
int32_t BALL_gety();
void BALL_aim(FieldVector offset, int32_t speed);
void BALL_setspiral(int32_t rollspin, int32_t wobble);
void BALL_settumble();
void BALL_randomtumble();
void BALL_spiralstep();
void BALL_setroll(int32_t s);
void BALL_bounce();
void BALL_pop(ActorRecord* actor);
void BALL_popfumble(ActorRecord* actor);
void BALL_deflect(ActorRecord* actor);
void BALL_fumble();
void BALL_alertnearby();
void BALL_setvisible(int32_t show);
void BALL_caught(ActorRecord* actor);
void BALL_touchloose(ActorRecord* actor);
void BALL_touchpunt(ActorRecord* actor);
void BALL_touchkickoff(ActorRecord* actor);
// Contact handlers of the collision matrix; 1 when a contact took place.
int32_t BALL_touchplayer(DisplayObject* player, DisplayObject* ball);
int32_t BALL_touchofficial(DisplayObject* official, DisplayObject* ball);
int32_t BALL_touchpost(DisplayObject* post, DisplayObject* ball);
void BALL_frame(DisplayObject* ball);
// The state rules, one per ball state.
void BALL_rulecarried();
void BALL_rulepitch();
void BALL_rulepass();
void BALL_rulekick();
void BALL_rulepunt();
void BALL_ruleuprights();
void BALL_kickgood();
void BALL_kicknogood();
// Puts the ball at the spot of the next snap.
void BALL_placeatspot();
