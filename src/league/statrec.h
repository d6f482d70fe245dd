// Player season stat records by kind: the 28-byte records of the "STAT"
// chunk hold one of four sets of statistics, and a table of four routines per
// operation adds a game line into a record or reads one statistic of it.
#pragma once

#include <cstdint>

constexpr uint32_t STAT_RECORDBYTES = 28;
constexpr uint32_t STAT_LINEBYTES = 96; // a game line: statistic s as 16 bits at byte 2 x s
constexpr int32_t STAT_KINDS = 4;
constexpr int32_t STAT_COUNT = 48; // statistic numbers 0..47

// Record fields.
constexpr uint32_t STAT_KINDAT = 0;   // u16 kind 0..3
constexpr uint32_t STAT_GAMESAT = 2;  // u8, statistic 0
constexpr uint32_t STAT_EXTRAAT = 3;  // u8, statistic 12 of kind 0
constexpr uint32_t STAT_FIELDSAT = 4; // twelve u16 fields F1..F12

// Adds a game line into a season record of that routine's kind; the record.
using StatAddGame = uint8_t* (*)(uint8_t* record, const uint8_t* gameline);
// The record's value of a statistic: games for 0, the field that holds it,
// else 0.
using StatGetStat = uint16_t (*)(const uint8_t* record, int32_t stat);

// The routines of each kind.
extern const StatAddGame STAT_addgames[STAT_KINDS];
extern const StatGetStat STAT_getstats[STAT_KINDS];

// The routine of the record's own kind; a record of no known kind is left
// as it is and reads 0.
uint8_t* STAT_addgame(uint8_t* record, const uint8_t* gameline);
uint16_t STAT_getstat(const uint8_t* record, int32_t stat);
