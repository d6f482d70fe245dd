// The game set-up words and game conditions that the front end fills in for
// the next game.
#pragma once

#include <cstdint>

struct GameSetup {
    uint16_t teams[2];      // team numbers of the next game
    uint16_t kind;          // 1 season, 5 tournament, 6 fantasy league, 11 practice, ...
    uint16_t quarterlength; // seconds
    uint16_t viewer;        // 1: the on-field game starts the free-camera viewer
    uint8_t sides[16];      // per controller slot, 0-4
    uint8_t hposts;         // 1: H-shaped goalposts
};

struct GameConditions {
    uint16_t stadium;       // 0-39
    uint16_t winddirection; // 12-bit angle
    uint16_t windstrength;
    uint16_t holdingarchive; // the ArchiveHandle of "holding.dat", the in-game archive
    uint16_t modelarchive;   // the ArchiveHandle of "model01.dat"
};

extern GameSetup GAME_setup;
extern GameConditions GAME_conditions;
