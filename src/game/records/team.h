// The in-game record of one side: identity, the 55 players and their game
// bytes, depth charts, statistics, the current play and formation, score and
// timeouts.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

struct DisplayObject;

constexpr uint32_t TEAM_ROSTER = 55;
constexpr uint32_t TEAM_PLAYERBYTES = 54;
constexpr uint32_t TEAM_BYTES = 11490; // the saved form of one record

// The per-player game bytes.
struct TeamPlayerGame {
    uint8_t fatigue; // 0 fresh .. 99
    uint8_t dirt;    // the uniform's dirt, handed to the player's figure
    uint8_t rest;    // plays on the field since his last rest point
    uint8_t spare;
};

struct TeamPlayStat {
    uint8_t rosterslot;
    uint8_t stat;
    int16_t value;
};

struct InGameTeam {
    uint8_t info[111];                     // the head of the team's roster record; byte 0 the team id
    uint32_t offencebook, defencebook;     // playbook archive entries
    uint32_t offencegroups, defencegroups; // replacement group-list tables (handles, 0 none)
    int16_t bookteam;                      // -1 any
    uint16_t profileflags;                 // bit 0: a user profile with its own lineup plays
    uint16_t profileslot;
    uint16_t keys[TEAM_ROSTER];                     // 0xFFFF empty
    uint8_t players[TEAM_ROSTER][TEAM_PLAYERBYTES]; // PlayerRecords, by roster slot
    TeamPlayerGame game[TEAM_ROSTER];
    uint8_t offencecharts[50][22]; // per formation: 11 slot codes, 11 roster slots
    uint8_t defencecharts[25][22];
    uint8_t formations[2]; // formations in use: offence, defence
    uint8_t depthrank[TEAM_ROSTER];
    uint16_t fieldroster[11]; // roster slot on each field slot
    uint16_t stats[TEAM_ROSTER][54];
    uint16_t playstatcount;
    TeamPlayStat playstats[30];
    uint16_t teamstats[23];
    uint16_t playteamstats[23];
    uint8_t passzones[6];
    uint8_t injuries[16];
    int16_t score;
    int16_t timeouts;
    int16_t audibleplays[10][2];      // defensive play word, offensive play word
    int16_t audibleformations[10][2]; // defensive formation, offensive formation
    int16_t penaltyyards;
    const uint32_t* spottable; // the current packed spots, or null
    ByteSpan currentplay;      // the current PlayRecord with the bytes of its book behind it
    int16_t playindex;         // its index in the book, -1 none
    int16_t currentformation;
    uint8_t playcallratings[2]; // 0..29, the computer defence's ramp against runs and passes
    uint8_t unused[36];
    DisplayObject* pictures[4];
    uint16_t uniformset;
};

extern InGameTeam GAME_teams[2];

// Offsets of a PlayerRecord (the others in league/roster.h).
constexpr uint32_t PLAYER_WEIGHT = 15; // then height and the ratings STR .. HND
