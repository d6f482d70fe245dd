// The per-play statistics: the walk of a play's log that credits players and
// teams, the commit of the pending lists, the drive chart with its rings of
// plays and scores, down and red-zone counting, milestones, single-game
// records, the highlight choice and the feature the info box shows.
#pragma once

#include <cstdint>

struct ActorRecord;
struct FieldEvent;

// Player statistics the walk and the cards name.
enum PlayerStat : int32_t {
    PS_PLAYED = 0,
    PS_PASSATT = 3,
    PS_COMP = 4,
    PS_PASSYDS = 5,
    PS_PASSTD = 6,
    PS_INTTHROWN = 7,
    PS_SACKED = 8,
    PS_RUSHATT = 9,
    PS_RUSHYDS = 10,
    PS_RUSHTD = 11,
    PS_FUMBLES = 12,
    PS_RECEPT = 13,
    PS_RECYDS = 14,
    PS_RECTD = 15,
    PS_YAC = 16,
    PS_SACKSALLOWED = 18,
    PS_TACKLES = 19,
    PS_SACKS = 20,
    PS_INT = 23,
    PS_INTYDS = 24,
    PS_INTTD = 25,
    PS_LONGINT = 26,
    PS_FORCEDFUMBLES = 27,
    PS_FUMREC = 28,
    PS_FGATT = 29,
    PS_FGMADE = 30,
    PS_FGBLOCKED = 31,
    PS_XPATT = 32,
    PS_XPMADE = 33,
    PS_XPBLOCKED = 34,
    PS_PUNTS = 35,
    PS_PUNTYDS = 36,
    PS_PUNTIN20 = 37,
    PS_PUNTBLOCKED = 38,
    PS_PUNTTB = 39,
    PS_KR = 40,
    PS_KRYDS = 41,
    PS_KRTD = 42,
    PS_PR = 43,
    PS_PRYDS = 44,
    PS_PRTD = 45,
    PS_TIPPED = 46,
    PS_LONGFG = 47,
    PS_LONGPASS = 48,
    PS_LONGRUN = 49,
    PS_LONGREC = 50,
    PS_LONGPR = 51,
    PS_LONGKR = 52,
    PS_LONGPUNT = 53,
};

// Team statistics.
enum TeamStat : int32_t {
    TS_TOTAL = 0,
    TS_PASSYDS = 1,
    TS_RUSHYDS = 2,
    TS_GIVEAWAYS = 3,
    TS_THIRD = 4,
    TS_THIRDCONV = 5,
    TS_FOURTH = 6,
    TS_FOURTHCONV = 7,
    TS_PENALTIES = 8,
    TS_PENALTYYDS = 9,
    TS_TOTALYDS = 10,
    TS_POSSESSION = 11,
    TS_FIRSTDOWNS = 12,
    TS_TWOPOINTTRIES = 13,
    TS_TWOPOINTS = 14,
    TS_REDZONE = 15,
    TS_REDZONETD = 16,
    TS_REDZONEFG = 17,
    TS_DEFREDZONE = 18,
    TS_DEFREDZONETD = 19,
    TS_DEFREDZONEFG = 20,
    TS_RUSHPLAYS = 21,
    TS_PASSPLAYS = 22,
    TS_WORDS = 23,
};

// Drive and scoring kinds.
enum ScoreKind : uint8_t {
    SCORE_NONE = 0,
    SCORE_RUN = 1,
    SCORE_PASS = 2,
    SCORE_KICKRETURN = 3,
    SCORE_PUNTRETURN = 4,
    SCORE_FUMBLERETURN = 5,
    SCORE_INTRETURN = 6,
    SCORE_FIELDGOAL = 7,
    SCORE_SAFETY = 8,
    SCORE_OWNRECOVERY = 12,
};

// The one-line summary of a play (the drive chart's entry).
struct DrivePlayEntry {
    uint8_t kind; // 0 none, 1 run, 2 pass, 4 punt, 5 fumble, 6 interception, 7 field goal, 9 penalty; bit 7 taken
    int8_t yards;
    uint8_t first, second; // player bytes
};
constexpr uint8_t PSTAT_NOPLAYER = 255;
constexpr uint8_t PSTAT_CHARTED = 0x80;
constexpr uint32_t PSTAT_RING = 30;

struct DriveRecord {
    uint16_t plays;
    int32_t starttime, endtime; // seconds from the kick-off
    int32_t starty, endy;       // 1/16 yards, 800 the goal line
    int16_t side;
    uint8_t resultkind, first, second;
    int16_t resultyards;
    uint8_t redzone;
    uint8_t closed;
    uint8_t value; // start y / 16 + 50, then moved by the plays' yards
    DrivePlayEntry ring[PSTAT_RING];
    uint32_t ringcount; // plays pushed, the ring holds the last 30
};

struct ScoreEntry {
    uint8_t kind, value, first, second;
    uint16_t time; // time left | period << 13
    uint16_t duration;
    int8_t yards;
    uint8_t plays;
    uint8_t scores[2];
};

struct MilestoneState {
    int16_t active; // a milestone waits to be shown
    int16_t side, entry, slot, group;
};

// What the info box features after a play.
enum InfoKind : int16_t {
    INFO_DOWNDISTANCE = 0,
    INFO_STATCARD = 1,
    INFO_TEAMLINE = 2,
    INFO_OTHERGAME = 3,
    INFO_SEASONCARD = 4,
    INFO_MATCHUP = 5,
};
struct InfoFeature {
    int16_t kind;
    int16_t priority; // a lower value replaces
    int16_t team, slot;
    int16_t card; // 0-53, the statistic that made the player notable
    int16_t timer;
    uint8_t commentary;
};

extern DrivePlayEntry PSTAT_summary;
extern DriveRecord PSTAT_drive;
// The last drive that ended in a score, kept when the next drive starts: a
// touchdown's resolution starts the next drive before its try is played.
extern DriveRecord PSTAT_scoreddrive;
extern MilestoneState PSTAT_milestonestate;
extern InfoFeature MSG_feature;
// The highlight option of the game settings (on at the start).
extern uint8_t PSTAT_highlighton;

// ---- the walk (pstat_walk.cpp) -------------------------------------------------------------

// Credits the play's log up to the last event, with the dead-ball y (12.20).
void PSTAT_creditplay(int32_t lastevent, int32_t spoty);
// A player byte: roster slot, bit 7 for side 1; 255 for none.
uint8_t PSTAT_playernumber(const ActorRecord* actor);
void PSTAT_pass(const ActorRecord* passer, int32_t yards);
void PSTAT_catch(const ActorRecord* receiver, int32_t yards);
void PSTAT_run(const ActorRecord* runner, int32_t yards);
void PSTAT_intreturn(const ActorRecord* player, int32_t yards);
void PSTAT_puntreturn(const ActorRecord* player, int32_t yards);
void PSTAT_kickreturn(const ActorRecord* player, int32_t yards);
void PSTAT_punt(const ActorRecord* punter, int32_t yards);
// The sack yards of the play (pending) and of the game, per side: team
// passing yards are the passers' yards less these.
extern int32_t PSTAT_playsackyards[2];
extern int32_t PSTAT_sackyards[2];
// A per-play team word (on a try only 8, 9, 13 and 14; 23-26 never).
void PSTAT_teamstat(int32_t side, int32_t stat, int32_t delta);

// ---- the drive chart and the rings (pstat_drive.cpp) ------------------------------------------

// Seconds of game time since the kick-off.
int32_t PSTAT_gametime();
void PSTAT_newdrive();
// The drive starts at the line of scrimmage, its plays and its time kept
// (the ball a kick-off's return left).
void PSTAT_respotdrive();
// The play just resolved joins the drive.
void PSTAT_driveplay();
void PSTAT_redzone();
int32_t PSTAT_redzonecount(int32_t side);
// Closes the drive with a result (the drive-end counts follow at PSTAT_closedrive).
void PSTAT_scoreevent(int32_t kind, int32_t value, uint8_t first, uint8_t second);
void PSTAT_closedrive();
void PSTAT_pushplay(const DrivePlayEntry& entry);
int32_t PSTAT_drivevalue();
int32_t PSTAT_driveplays();
// The n-th newest play summary of the drive (0 the newest), null past the last.
const DrivePlayEntry* PSTAT_driveplayat(int32_t n);
// The same of a drive record kept aside.
const DrivePlayEntry* PSTAT_driveplayof(const DriveRecord& drive, int32_t n);
// Stores the drive's result and both scores into the scoring ring.
void PSTAT_pushscore();
// A try's points join the newest score's entry.
void PSTAT_tryscored();
int32_t PSTAT_scorecount();
// The n-th oldest kept score (0 the oldest), null past the last.
const ScoreEntry* PSTAT_scoreat(int32_t n);
// Third and fourth downs and play kinds, at the end of the resolution.
void PSTAT_downstats(int32_t nextdown, int32_t flags);
// A safety closes the drive and records its score.
void PSTAT_safety();
// The game's start: the rings, the drive and the feature cleared.
void PSTAT_reset();

// ---- commit, milestones, records, highlight (pstat_commit.cpp) ---------------------------------

void PSTAT_commitplay();
// A play wiped out by a penalty: both pending lists go.
void PSTAT_wipeplay();
void PSTAT_milestone(int32_t side, int32_t stat, int32_t slot, int32_t value);
void PSTAT_highlight();
int32_t PSTAT_highlightscore(int32_t stat, int32_t value);
// The single-game record check of one value: 1 when it set a new record.
int32_t PSTAT_recordcheck(int32_t record, int32_t side, int32_t slot, int32_t value);
void PSTAT_gamerecords();
// The on-field event that replays a highlight {side, statistic, roster slot}.
void GAME_highlightreplay(FieldEvent* event);

// ---- the info box (infobox.cpp) ----------------------------------------------------------------

void MSG_infobox();
void MSG_statcard(int32_t card, int32_t team, int32_t slot);
void MSG_seasoncard(int32_t card, int32_t team, int32_t slot);
int32_t MSG_matchupcard();
// A game's start: the scores around the league start idle.
void MSG_infoboxreset();
// The info box's timer in the overlays' frame step.
void MSG_infoboxframe(int32_t ticks);
