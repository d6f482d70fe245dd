// The in-game record of one side: identity, the 55 players, their per-game
// bytes, the current play and formation, score and timeouts.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

constexpr uint32_t TEAM_ROSTER = 55;
constexpr uint32_t TEAM_PLAYERBYTES = 54;

// The per-player game bytes.
struct TeamPlayerGame {
    uint8_t fatigue; // 0 fresh .. 99
    uint8_t dirt;    // the uniform's dirt, handed to the player's figure
    uint8_t rest;    // plays on the field since his last rest point
    uint8_t spare;
};

struct InGameTeam {
    uint8_t id;
    uint8_t info[111]; // the head of the team's roster record
    uint16_t keys[TEAM_ROSTER];
    uint8_t players[TEAM_ROSTER][TEAM_PLAYERBYTES]; // PlayerRecords, by roster slot
    TeamPlayerGame game[TEAM_ROSTER];
    uint8_t formations[2];    // formations in use: offence, defence
    uint16_t fieldroster[11]; // roster slot on each field slot
    int16_t score;
    int16_t timeouts;
    uint8_t callratings[2]; // the computer defence's ramps against non-pass and pass plays
    ByteSpan currentplay;   // the current PlayRecord with the bytes of its book behind it
    int16_t currentformation;
};

extern InGameTeam GAME_teams[2];

// Offsets of a PlayerRecord.
constexpr uint32_t PLAYER_JERSEY = 13;
constexpr uint32_t PLAYER_POSITION = 14;
constexpr uint32_t PLAYER_WEIGHT = 15; // then height and the ratings STR .. HND
