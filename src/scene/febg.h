// The front-end backdrop: eight picture tiles and a strip chosen by the
// screen's backdrop word, and the idle animations that now and then take over
// from the main menu's animated picture.
#pragma once

#include <cstdint>

struct DisplayLayer;
struct DisplayObject;
struct ScreenDescriptor;
struct ScreenManager;
struct Task;

constexpr uint32_t FEBG_TILES = 8;
constexpr uint32_t FEBG_ALTERNATIVES = 3;
constexpr uint16_t FEBG_DEFAULTBACKDROP = 4; // used for the backdrop word 0xFFFF

// Pictures of the front end's picture archive.
constexpr int32_t FEBG_STRIPPICTURE = 3;
constexpr int32_t FEBG_FIRSTALTERNATIVE = 65;

constexpr int16_t FEBG_TILEDEPTH = 15;
constexpr int16_t FEBG_STRIPDEPTH = 2;
constexpr int16_t FEBG_ANIMDEPTH = 1;
constexpr int16_t FEBG_TILEWIDTH = 160, FEBG_TILEHEIGHT = 240;
constexpr int16_t FEBG_STRIPX = 0, FEBG_STRIPY = 40;
constexpr int16_t FEBG_ANIMX = 19, FEBG_ANIMY = 16;
constexpr int32_t FEBG_ANIMPERIOD = 240;

// The idle tasks: priority and delays in game ticks.
constexpr uint16_t FEBG_TASKPRIORITY = 10;
constexpr int16_t FEBG_IDLEDELAY = 420;
constexpr int16_t FEBG_HANDOVERDELAY = 2;
constexpr int16_t FEBG_RETURNDELAY = 1;

struct FrontEndBackdrop {
    DisplayObject* tiles[FEBG_TILES];
    DisplayObject* strip;
    DisplayObject* alternatives[FEBG_ALTERNATIVES];
    DisplayLayer* layer; // where the objects were made
    uint8_t idleswitch;  // 1 lets the main animation hand over to the alternatives
};

extern FrontEndBackdrop FEBG_state;

// No objects, the switch on.
void FEBG_reset();
// The screen manager's hooks: a screen was entered; a screen is left for the
// next one (null when the screen machine ends).
void FEBG_screenentered(ScreenManager* manager, const ScreenDescriptor* screen);
void FEBG_screenleaving(ScreenManager* manager, const ScreenDescriptor* current, const ScreenDescriptor* next);
// Hide and show the eight tiles.
void FEBG_hidetiles();
void FEBG_showtiles();

// The three idle tasks, of which at most one is in the task list: the idle
// check waits for a moment to hand over, the hand-over waits for the main
// animation's last frame, the return (word 0: the alternative) waits for the
// alternative's end and gives the screen back to the main animation.
void FEBG_idlecheck(Task* task);
void FEBG_handover(Task* task);
void FEBG_return(Task* task);
// Adds the idle check unless one of the idle tasks is in the list already.
void FEBG_startidle();
