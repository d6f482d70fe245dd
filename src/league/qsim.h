// The quick simulator's working record and its play steps, for the game
// routine and its tests.  Ball: signed yards from midfield as the team with
// the ball sees it (+50 its own goal line, -50 the opponent's).
#pragma once

#include <cstdint>

// Play kinds.
enum : uint16_t {
    QSIM_KICKOFF = 0,
    QSIM_PUNT = 1,
    QSIM_PASS = 2,
    QSIM_RUN = 3,
    QSIM_FIELDGOAL = 4,
    QSIM_EXTRAPOINT = 5,
    QSIM_TWOPOINT = 6,
    QSIM_NOPLAY = 7,
    QSIM_INTRETURN = 8,
    QSIM_KICKRETURN = 9,
    QSIM_PUNTRETURN = 10,
    QSIM_OFFPENALTY = 11,
    QSIM_DEFPENALTY = 12
};

// Pick tables and their rows.
enum : int32_t { QSIM_RECEIVER = 0, QSIM_CARRIER = 1, QSIM_FRONT = 2, QSIM_COVERAGE = 3 };
constexpr int32_t QSIM_TABLES = 4;
constexpr int32_t QSIM_ROWS = 3;
constexpr int32_t QSIM_ITEMS = 9;

// applygain results.
enum : int32_t {
    QSIM_STANDS = 0,
    QSIM_TOUCHDOWN = 1,
    QSIM_FUMBLELOST = 2,
    QSIM_OFFACCEPTED = 3,
    QSIM_DEFACCEPTED = 4,
    QSIM_SAFETY = 5
};

// A roster slot, or one of these.
constexpr int32_t QSIM_NONE = -1;   // no ball carrier; as a tackler: pick one
constexpr int32_t QSIM_ABSENT = -2; // a pick that found no player: ratings 0, nothing credited

struct QuickGameState {
    uint8_t* result; // the slot's 10-byte row
    int32_t secondsleft;
    uint16_t quarter;
    uint16_t phase;
    int16_t rundefence[2];
    int16_t passdefence[2];
    int16_t defencecomposite[2];
    int16_t offencecomposite[2];
    int32_t possession[2];
    int32_t passing[2];
    int32_t rushing[2];
    int32_t returns[2];
    int16_t ball;
    int16_t togo;
    int16_t quarterpoints[2];
    int16_t earlierpoints[2];
    uint16_t offence;
    uint16_t defence;
    uint16_t down;
    uint16_t kind;
    uint16_t redzone;
    int16_t picks[QSIM_TABLES][2][QSIM_ROWS][QSIM_ITEMS];
    int16_t interceptor;
    uint8_t frontfourth; // the front list's fourth item: 1 the 3-4 inside backer, 0 the second tackle
    uint32_t plays;      // play steps resolved (reports and the benchmark)
};

// Set-up and the game's own steps.
void QSIM_buildpicktables(QuickGameState& g);
void QSIM_buildpicktable(QuickGameState& g, int32_t team, int32_t table);
int32_t QSIM_pickplayer(QuickGameState& g, int32_t table, int32_t row);
void QSIM_chooseplay(QuickGameState& g);
int32_t QSIM_decidetwopoint(QuickGameState& g);
void QSIM_resolveplay(QuickGameState& g);
int32_t QSIM_endquarter(QuickGameState& g);
void QSIM_endgame(QuickGameState& g);
void QSIM_nextdown(QuickGameState& g);
void QSIM_firstdown(QuickGameState& g);

// The plays.
int32_t QSIM_applygain(QuickGameState& g, int32_t gain, int32_t carrier, int32_t tackler);
void QSIM_drawpenalty(QuickGameState& g, bool& offensive, int32_t& yards);
int32_t QSIM_passplay(QuickGameState& g);
int32_t QSIM_passyards(QuickGameState& g, int32_t team, int32_t target, int32_t passer, int32_t depth);
int32_t QSIM_runplay(QuickGameState& g);
int32_t QSIM_runyards(QuickGameState& g, int32_t team, int32_t carrier, int32_t noapply);
uint32_t QSIM_punt(QuickGameState& g);
void QSIM_fieldgoal(QuickGameState& g);
void QSIM_extrapoint(QuickGameState& g);
void QSIM_twopoint(QuickGameState& g);
void QSIM_returnplay(QuickGameState& g);
void QSIM_touchdown(QuickGameState& g);
int32_t QSIM_pickreceiver(QuickGameState& g);
int32_t QSIM_pickcoverage(QuickGameState& g, int32_t depth);
int32_t QSIM_picktackler(QuickGameState& g, int32_t gain);
int32_t QSIM_pickblocker(QuickGameState& g, int32_t defender);
int32_t QSIM_pickrusher(QuickGameState& g);
int32_t QSIM_runadvantage(const QuickGameState& g);
int32_t QSIM_passadvantage(const QuickGameState& g);

// Shared helpers: a player's rating (0 for an absent one), his own position
// code (0xFF absent), the credits that skip an absent player, and the
// injury chance of a player.
int32_t QSIM_rating(int32_t team, int32_t player, int32_t index);
int32_t QSIM_position(int32_t team, int32_t player);
void QSIM_credit(int32_t team, int32_t player, int32_t id, int32_t delta);
void QSIM_teamcredit(int32_t team, int32_t id, int32_t delta);
void QSIM_mayinjure(int32_t team, int32_t player);
int32_t QSIM_roll(int32_t n);
// Every draw QSIM_roll has made (the benchmark's floor counts them).
extern uint64_t QSIM_draws;
// Was a penalty accepted on this play.
bool QSIM_penalised(const QuickGameState& g);

// Rating indexes read.
enum : int32_t {
    QR_STR = 2,
    QR_AGI = 3,
    QR_SPD = 4,
    QR_ACC = 5,
    QR_AWR = 6,
    QR_CTH = 7,
    QR_CAR = 8,
    QR_THP = 9,
    QR_THA = 10,
    QR_KPW = 11,
    QR_KAC = 12,
    QR_BTK = 13,
    QR_TAK = 14,
    QR_PBK = 16
};
// Position codes.
enum : int32_t {
    QP_QB = 0,
    QP_HB = 1,
    QP_FB = 2,
    QP_WR = 3,
    QP_TE = 4,
    QP_LT = 5,
    QP_LG = 6,
    QP_C = 7,
    QP_RG = 8,
    QP_RT = 9,
    QP_LE = 10,
    QP_RE = 11,
    QP_DT = 12,
    QP_LOLB = 13,
    QP_LILB = 14,
    QP_RILB = 15,
    QP_ROLB = 16,
    QP_LCB = 17,
    QP_RCB = 18,
    QP_FS = 19,
    QP_SS = 20,
    QP_K = 21,
    QP_P = 22,
    QP_KR = 23,
    QP_PR = 24
};
