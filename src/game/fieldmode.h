// The on-field game mode's own values: its views and layers, the archives it
// holds open, the screen pictures, the attract demo's label and what the demo
// replaced, the elapsed ticks and the "FINAL" display's wait.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct DisplayLayer;
struct DisplayObject;
struct Viewport;

struct FieldMode {
    Viewport* overlayview;
    Viewport* topview;
    DisplayLayer* scenelayer;
    DisplayLayer* overlaylayer;
    DisplayLayer* toplayer;
    ArchiveHandle holding, models, portraits, pictures;
    DisplayObject* screenpictures[8];
    DisplayObject* fieldside; // the field-side effects object
    DisplayObject* demolabel;
    int32_t blink;
    uint8_t labelvisible;
    int16_t demoquarter, demoview; // what the attract demo replaced
    uint32_t elapsed;              // game ticks since the set-up
    uint32_t variationmark;
    uint8_t variationcount;
    int32_t variation;
    int32_t fonts[3];
    DisplayObject* final; // the "FINAL" score prim
    int32_t finalstate;
    uint32_t finaltime;
    uint32_t seed; // the seed the game started with
};

extern FieldMode GAME_field;

// Releases the game and installs the mode that follows it.
void game_teardown();
// The demo label's blink and the background variation alone; returns value.
int32_t GAME_idleupdate(int32_t value);
// 1 when a listed controller plays the side, else 0.
int32_t GAME_sidehashuman(int32_t side);
// 0, or the championship screen to show after the game: the winner's side
// won the league final (season week 20) or a tournament's final game.
constexpr int32_t CELEBRATE_TOURNAMENTFINAL = 5;
constexpr int32_t CELEBRATE_LEAGUEFINAL = 6;
int32_t GAME_celebrationkind(int32_t winner, int32_t loser);
// The end-of-game "FINAL" display; GAME_finalmode (game/modes.h) waits on it.
void GAME_showfinal();
