// The play log: every event of a play that matters for its outcome, in order,
// for the rules and the statistics to walk after the whistle.
#pragma once

#include <cstdint>

struct ActorRecord;

struct PlayLogEvent {
    uint8_t code; // PLOG_*
    uint8_t team;
    int16_t x, y;  // 1/16 yard
    int16_t clock; // game time left, stamped by PLOG_add
    int32_t extra;
    ActorRecord* actor;
};

enum PlayLogCode : uint8_t {
    PLOG_WHISTLE = 2,
    PLOG_SNAP = 3,
    PLOG_SNAPLAUNCHED = 4, // or received
    PLOG_PASSTHROWN = 5,
    PLOG_PASSCAUGHT = 6,
    PLOG_HANDOFFLAUNCHED = 7, // pitch or hand-off
    PLOG_HANDOFFRECEIVED = 8,
    PLOG_PUNTKICKED = 9,
    PLOG_PUNTRECEIVED = 10,
    PLOG_BALLDOWNED = 11,
    PLOG_KICKOFFENDZONE = 12, // a kickoff downed in the returner's end zone
    PLOG_KICKOFFKICKED = 13,
    PLOG_KICKOFFRECEIVED = 14,
    PLOG_FIELDGOALKICKED = 15,
    PLOG_KICKGOOD = 16,
    PLOG_KICKNOGOOD = 17,
    PLOG_KICKBLOCKED = 18,
    PLOG_FUMBLE = 19,
    PLOG_LOOSETAKEN = 20,
    PLOG_INTERCEPTION = 21,
    PLOG_FAIRCATCH = 22,
    PLOG_INCOMPLETE = 23,
    PLOG_OUTOFBOUNDS = 24,
    PLOG_FAIRCATCHDOWN = 25, // also the carrier in the defence's end zone
    PLOG_CROSSEDLINE = 26,
    PLOG_CLOCKSTARTED = 28,
    PLOG_CLOCKSTOPPED = 29,
    PLOG_TACKLE = 30,
    PLOG_TIPPED = 31,
    PLOG_FIELDTURNED = 32,
    PLOG_KNEELORSPIKE = 33,
    PLOG_FORWARDPROGRESS = 37,
};

constexpr uint32_t PLOG_CAPACITY = 530;

// The staging record: producers fill it and call PLOG_add.
extern PlayLogEvent PLOG_staging;

int32_t PLOG_clear(int32_t word);
int32_t PLOG_clear2(int32_t word);
// Copies the staging record, stamped with the time left, to the log; 16, or
// 0 (with a report, once a play) when the log is full.
int32_t PLOG_add();
uint32_t PSTAT_eventcount();
const PlayLogEvent* PLOG_get(uint32_t index);
