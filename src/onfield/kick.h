// The kick meter: on kicking plays of a human offence the screen shows the
// kicker's aim and power bars and a wind arrow relative to the camera that
// blinks with the wind's strength, with the wind speed as a number.
#pragma once

#include <cstdint>

struct DisplayObject;
struct Task;

// Meter states.
enum KickState : int16_t {
    KICK_IDLE = 0,       // idle, or shown without the wind arrow
    KICK_WAITLOADER = 1, // waiting for the loader
    KICK_LOADING = 2,    // the arrow picture is loading
    KICK_SHOWN = 3,      // shown with the arrow
    KICK_NOWIND = 4,     // about to be shown without wind
};

// Entries of the picture archive and the meter's prim.
constexpr int32_t KICK_ARROWENTRY = 11; // + arrow index 0..15
constexpr int32_t KICK_METERENTRY = 43;
constexpr int32_t KICK_NOWINDENTRY = 44;
constexpr int32_t KICK_PUNTENTRY = 141;
constexpr uint16_t KICK_METERPRIM = 312;
constexpr int16_t KICK_HIDDEN = 0x7FFF; // a bar coordinate that draws nothing

struct KickMeter {
    int16_t state; // KickState
    int16_t arrow; // -1 none, 0..15
    // The coordinate words of the meter's prim: the aim bar's moving end and
    // base, the power bar's moving end and base, and a third pair only reset.
    uint8_t* aimend;
    uint8_t* aimbase;
    uint8_t* powerend;
    uint8_t* powerbase;
    uint8_t* thirdend;
    uint8_t* thirdbase;
    int16_t aimlength, powerlength;
    int16_t aimbasevalue, powerbasevalue, thirdbasevalue;
    DisplayObject* meter; // entry 43
    DisplayObject* wind;  // entry 44 or the arrow
    int32_t overlays[3];  // slots of the on-field text layer, -1 none
    char speed[12];       // the wind speed text
    int16_t refresh;      // ticks to the next rewrite of the speed text
    bool tablekept;       // the previous picture table is kept
};
extern KickMeter KICK_meter;
// The restricted-keys option: the meter never opens.
extern uint8_t KICK_restrictedkeys;

void KICK_init();
// 1 when item 312 holds the bar coordinates, else 0 (the meter then has no bars).
int32_t KICK_loadmeterdata();
void KICK_prepare();
void KICK_open();
void KICK_task(Task* task);
void KICK_waitloaded();
void KICK_frame();
// Takes the meter down; both forward the word they are given.
int32_t KICK_close(int32_t word = 0);
int32_t KICK_stop(int32_t word = 0);
