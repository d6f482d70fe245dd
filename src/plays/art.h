// Play art on the field: the called play of a side drawn on the grass as
// coloured paths from each player's spot, with end markers for blocks,
// hooks and routes, built once per showing and moved to the spare objects
// when hidden.
#pragma once

#include "onfield/actor.h"

#include <cstdint>

constexpr int32_t ART_PLAYERS = 11;
constexpr int32_t ART_PIECES = 6;   // pieces one player can show
constexpr int32_t ART_ENTRIES = 10; // entries a player's script expands to
constexpr int32_t ART_NOSELECTION = -1;

// One flat four-corner piece in field units (20 fraction bits a yard):
// P0 and P1 along one edge, P2 and P3 along the other.
struct ArtPiece {
    int32_t corners[4][2];
};

// What the route interpreter reads besides the script.
struct ArtRouteContext {
    int32_t ballx = 0, line = 0; // the ball spot's x and the line of scrimmage
    bool mirror = false;         // the offence's mirror request (opcode 56's x)
    bool turned = false;         // routes of opcodes 10 and 16 turn half a turn
    bool flipped = false;        // the main field view is shown mirrored
};

// The pieces of one player: his expanded entries interpreted from his spot
// (x, y) in order, at most ART_PIECES of them, markers included.
struct ArtRoute {
    ArtPiece pieces[ART_PIECES];
    int32_t count = 0;
};
void ART_route(const AssignmentEntry* entries, int32_t x, int32_t y, const ArtRouteContext& context, ArtRoute* out);

// A player's colour (c0, c1, c2) from his position code and his script.
void ART_colour(uint8_t position, const AssignmentEntry* entries, uint8_t out[3]);

// The compact scripts of a full play expanded into 11 x ART_ENTRIES
// entries (zero-filled): each script stops after its last entry, after
// ART_ENTRIES entries, or where the record ends.  false for a record that is
// not a full play.
bool ART_expand(const uint8_t* record, uint32_t size, AssignmentEntry out[ART_PLAYERS][ART_ENTRIES]);

// The art tables of both team records, made at a practice game's start and
// freed at its teardown (the shown art removed first).
void PLAY_initart();
void PLAY_freeart();
// A side's art (1 the offence, 0 the defence): shown once until hidden, the
// selected player (0-10, or any other value for none) drawn in grey.
void PLAY_showart(int32_t side, int32_t selected);
void PLAY_hideart(int32_t side);
// The number of pieces a team record's player shows now (0 without tables).
int32_t PLAY_artcount(int32_t team, int32_t player);
