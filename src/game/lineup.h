// The two sides' team records in a game and their line-ups: loading a game's
// teams from the roster, the depth charts of every formation and the
// automatic choice of players, the players put on the field, a play's
// assignments loaded into the queues, the team ratings and the idle
// animation of a player between plays.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

struct ActorRecord;

// ---- loading and identity (lineup_load.cpp) --------------------------------------------

// Sets up both team records for a game of team home against team away: team
// data, keys and player records from the roster (opened and closed again
// here when reload is set), timeouts 3, score 0, the penalty-yard word 0, and
// both sides' injuries.
void LINEUP_loadgameteams(int32_t home, int32_t away, int32_t reload);
// Non-zero for the teams whose home games are played in the second uniform set.
int32_t LINEUP_swapsuniforms(int32_t team);
// Exchanges the offence and defence side words.
void LINEUP_swapsides();

// Accessors: side 0/1, roster slot 0..54 (no checks beyond those named).
uint8_t* LINEUP_playerrecord(int32_t side, int32_t slot);
uint8_t LINEUP_playernumber(int32_t side, int32_t slot);
// 0xFF for a slot of 55 or more.
uint8_t LINEUP_playerposition(int32_t side, int32_t slot);
// Index below 23: record byte 15 + index (index 0 the weight in pounds);
// larger indexes read byte index - 8.
int32_t LINEUP_playerrating(int32_t side, int32_t slot, int32_t index);
// The player id (stored high byte first).
uint16_t LINEUP_playerid(int32_t side, int32_t slot);
// The record of the player with that key, or null.
uint8_t* LINEUP_findplayerbykey(int32_t side, uint16_t key);
uint8_t LINEUP_depthrank(int32_t side, int32_t slot);
// The player id of the actor's player, 0 for no actor.
uint16_t LINEUP_fieldplayerid(const ActorRecord* actor);

// ---- depth charts (lineup_depth.cpp) ----------------------------------------------------

constexpr uint8_t LINEUP_EMPTY = 255;       // a chart slot without a player
constexpr int32_t LINEUP_NOPLAYER = 0xFFFF; // LINEUP_pickplayer found nobody
constexpr uint8_t LINEUP_KR = 23, LINEUP_PR = 24;

// All chart slots empty, depth ranks 0.
void LINEUP_clearcharts(int32_t side);
// The charts of every formation of the side's books (the built-in rows when
// no books are loaded), filled by the automatic choice; then the depth ranks.
void LINEUP_builddepthcharts(int32_t side);
// Chart reads and writes (defence 0 the offensive rows, 1 the defensive ones;
// formation and slot out of range read as empty and are not written).
int32_t LINEUP_slotposition(int32_t side, int32_t defence, int32_t formation, int32_t slot);
int32_t LINEUP_slotvariant(int32_t side, int32_t defence, int32_t formation, int32_t slot);
int32_t LINEUP_slotplayer(int32_t side, int32_t defence, int32_t formation, int32_t slot);
void LINEUP_setslotplayer(int32_t side, int32_t player, int32_t defence, int32_t formation, int32_t slot);
// The roster slot in the first chart slot of that position and variant; -1
// when the formation has no such slot or it is empty.
int32_t LINEUP_findslotplayer(int32_t side, int32_t defence, int32_t formation, int32_t position, int32_t variant);
// The chart slot 0..10 the player holds in the formation, or -1.
int32_t LINEUP_slotofplayer(int32_t side, int32_t player, int32_t defence, int32_t formation);
// The automatic choice for a chart slot: roster slot or LINEUP_NOPLAYER.
int32_t LINEUP_pickplayer(int32_t side, int32_t defence, int32_t formation, int32_t slot);
// Replaces tired or out-of-place players of the current formation by the
// automatic choice (only while the side's line-up source is automatic).
void LINEUP_autosubstitute(int32_t side);
// Both line-up sources automatic.
void LINEUP_defaultsources();
// The side's formation-reload flag.
void LINEUP_setreload(int32_t side, int32_t flag);
// Non-zero when a player of that position code may fill a chart slot of that
// slot code (26 any offensive, 27 any defensive position).
int32_t LINEUP_positionfits(int32_t slotcode, int32_t position);

// ---- on the field (lineup_field.cpp) ----------------------------------------------------

// Clears the per-player game bytes of both sides unless a saved game is being
// resumed, then puts the side's field players on.
void LINEUP_resetplayers(int32_t side);
// Every player of both sides fresh.
void LINEUP_clearfatigue();
// Copies roster slot's player into the side's actor at the field position
// and dresses the actor's figure with his appearance.
void LINEUP_putplayer(int32_t side, int32_t fieldposition, int32_t slot);
// Dresses both sides' on-field figures again as the players the lineups hold
// (names, numbers, heights and dirt); ratings and the random draws stay.
void LINEUP_dressfield();
// The same for the one figure at the side's field position (0-10).
void LINEUP_dressposition(int32_t side, int32_t fieldposition);
// The rating the player at a field position plays with (attribute index
// counted from WGT: 2 STR .. 18 INJ).
int32_t LINEUP_fieldrating(const ActorRecord* actor, int32_t slot, int32_t attribute);
// Places the side's players in its current formation.
void LINEUP_putformationonfield(int32_t side);
// The side's spot table: the formation's first spot set, or for the offence
// with alternate set its mirrored set.  The 11 packed spots, or null.
const uint32_t* LINEUP_setformationspots(int32_t side, int32_t formation, int32_t alternate);
// Fills the side's 11 queues with their walks to the spot table's spots.
void LINEUP_queuelineup(int32_t side);

// ---- assignments (lineup_assign.cpp) ----------------------------------------------------

// Loads the play's scripts into the side's 11 queues at the snap (mirrored
// for a flipped offence, with its receivers swapped, and the defence by its
// pairs), then the leading pauses.
void LINEUP_loadassignments(int32_t side, ByteSpan play);
// The flipped offence's receiver swap: the first two wide receivers' queues
// (the man in motion follows), then field positions 6 and 10, 7 and 9.
void LINEUP_receiverswap(int32_t side);
// The flipped defence: its play's kind picks the pairs mirrored and exchanged.
void LINEUP_mirrordefence(int32_t side);
// Whether the offence's play holds assignment 42 with argument 2 (clock
// stop) or 0 (spike).
int32_t LINEUP_playhasclockstop();
int32_t LINEUP_playhasspike();

// ---- ratings (lineup_ratings.cpp) -------------------------------------------------------

// The overall rating of one player record as a percentage 0-100.
int32_t LINEUP_overallpercent(const uint8_t* record);
// The team ratings 0-100 of a side's 55 player records.
int32_t LINEUP_offenserating(const uint8_t* records);
int32_t LINEUP_defenserating(const uint8_t* records, int32_t threefour);
int32_t LINEUP_specialteamsrating(const uint8_t* records);
int32_t LINEUP_teamrating(const uint8_t* records, int32_t threefour);

// ---- the idle animation (lineup_idle.cpp) -----------------------------------------------

constexpr int32_t LINEUP_IDLEKINDS = 11;
void LINEUP_pickidleanim();
// Starts the current kind's animation on the actor.
void LINEUP_startidleanim(ActorRecord* actor);
// Each frame: keeps it going until the figure reports its end.
void LINEUP_idleanimframe(ActorRecord* actor);
void LINEUP_stopidleanim();
int32_t LINEUP_idleanimactive();
// 1 when the animation group of idle kind k is loaded.
int32_t LINEUP_idleanimready(int32_t kind);

// The receiver table of the applied play: the five receiver entries of the
// offence's pass play (for a run in a scrimmage down, of the book's pass play
// from the same formation), exchanged for a flipped offence; and a kick
// play's direction (-1 none).
constexpr uint32_t LINEUP_RECEIVERS = 5;
struct LineupReceivers {
    uint8_t count;                   // 0 or LINEUP_RECEIVERS
    uint8_t order[LINEUP_RECEIVERS]; // the receiver byte's high nibble
    uint8_t route[LINEUP_RECEIVERS]; // its low nibble
    int8_t kickdirection;
};
extern LineupReceivers LINEUP_receivers;

// The two called plays applied to the teams (lineup_apply.cpp): formations,
// spot tables, the receiver table and the pass-target word, and the special
// plays' controls and camera cues.
void LINEUP_applyplay();
// The two teams' name and helmet pictures, built from the open picture archive.
void LINEUP_createteampictures();
void LINEUP_freeteampictures();
// Gives the team records the pictures made at the game's start again (a
// restored record comes back without them).
void LINEUP_reattachteampictures();
