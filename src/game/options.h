// The game options that the front end sets from the user settings and the
// game, the league and user control read.
#pragma once

#include <cstdint>

struct GameOptions {
    uint8_t commentary;    // play-by-play commentary on
    uint8_t passing;       // 0 normal, 1 directional passing control
    uint8_t onebutton;     // one-button control on
    uint8_t presets;       // controllers keep their preset players
    uint8_t salarycap;     // the front office keeps the salary cap
    uint8_t tradedeadline; // the season has a trade deadline
};

extern GameOptions GAME_options;

// Opens the penalty-levels screen of the game options.
void GAME_penaltylevels();
