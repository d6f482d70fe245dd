// Placeholder until the in-game team records and lineups are built (merged
// from their own branch): roster slots 0-10 play with their records' ratings
// as they stand, the depth charts and the team pictures are only noted, a
// formation's spot table is its first spot set (the mirrored set when asked)
// and gives the players their slot codes, the walk to the line is a go-to and
// a stance, the applied play sets the pass, run and special-play bits, and
// the snap loads each player's script from the play record in order.
#include "game/lineup.h"
#include "game/onebutton.h"
#include "game/resume.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "pending/trace.h"
#include "platform/bytes.h"
#include "plays/records.h"

#include <cstring>

namespace {

// LINEUP_resetplayers puts the first eleven roster players on the field, and LINEUP_applyplay
// takes each side's formation from its current play and points the team at a spot table.
// LINEUP_queuelineup turns that table into walking commands, so it needs the play applied first.
// LINEUP_loadassignments later replaces those commands with the play's own script. The tables are
// static storage, one for each side, and are overwritten whenever that side's formation is set
// again.
constexpr uint32_t TEAMSPOTS = 11;
uint32_t spottables[2][TEAMSPOTS] = {};

// The side's playbook slot: 0 the offence's book, 1 the defence's.
int32_t bookslot(int32_t side)
{
    // The answer follows GAME_play.offence, so a side's book changes with possession and the
    // offence must be current before formations are looked up.
    return side == GAME_play.offence ? 0 : 1;
}

// The rating bytes are copied in their stored order, so the order of these lines is the record
// layout. The weight stays in its stored form.
void setratings(ActorRecord* actor, const uint8_t* player)
{
    const uint8_t* r = player + PLAYER_RATINGS;
    actor->weight = r[0];
    actor->height = r[1];
    actor->strength = r[2];
    actor->agility = r[3];
    actor->speed = r[4];
    actor->acceleration = r[5];
    actor->awareness = r[6];
    actor->catching = r[7];
    actor->carrying = r[8];
    actor->throwpower = r[9];
    actor->throwaccuracy = r[10];
    actor->kickpower = r[11];
    actor->kickaccuracy = r[12];
    actor->breaktackle = r[13];
    actor->tackling = r[14];
    actor->impactrating = r[15];
    actor->passblocking = r[16];
    actor->runblocking = r[17];
    actor->injury = r[18];
    // The mask drops the top two bits, which are not part of the position.
    actor->ownposition = player[PLAYER_POSITION] & 0x3F;
}

} // namespace

// The returned pointer stays valid, but its contents change with the next call for the same side.
// The actors' roles are updated along the way, so a call is more than a lookup.
const uint32_t* LINEUP_setformationspots(int32_t side, int32_t formation, int32_t alternate)
{
    if (side != 0 && side != 1) return nullptr;
    const ByteSpan record = PLAY_getformation(bookslot(side), formation);
    const uint32_t at = alternate != 0 ? FORMATION_SPOTSB : FORMATION_SPOTSA;
    for (uint32_t slot = 0; slot < TEAMSPOTS; ++slot) {
        // A record too short for a slot's four bytes gives that slot a zero spot instead of a read
        // past the end.
        spottables[side][slot] = BYTES_fits(record, at + 4 * slot, 4) ? BYTES_le32(record.data + at + 4 * slot) : 0;
        if (ActorRecord* actor = ACT_lookup(side, static_cast<int32_t>(slot)))
            actor->role = PLAY_formationid(record, slot);
    }
    return spottables[side];
}

void LINEUP_queuelineup(int32_t side)
{
    const InGameTeam& team = GAME_teams[side & 1];
    // No table is set until a play has been applied, and then there is nowhere to walk.
    if (team.spottable == nullptr) return;
    const bool offence = side == GAME_play.offence;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* actor = ACT_lookup(side, slot);
        if (actor == nullptr) continue;
        // Clearing first keeps leftovers of the last play from running ahead of the walk.
        ASGN_clear(actor);
        // Slot 0 of the offence gets an extra command ahead of its walk, so it starts after that
        // one.
        if (offence && slot == 0) {
            const AssignmentEntry pause = {1, {6, 0, 0}};
            ASGN_append(actor, &pause);
        }
        const FormationSpot spot = PLAY_unpackspot(team.spottable[slot]);
        // Spots become 16.16 fixed point offsets from the ball: 5 becomes 0x50000.
        const int32_t dx = spot.x * 0x10000, dy = spot.y * 0x10000;
        AssignmentEntry walk;
        if (offence)
            ASGN_makegoto(actor, &walk, GAME_play.ballspotx + dx, GAME_play.line + dy);
        else
            ASGN_makegoto(actor, &walk, GAME_play.ballspotx - dx, GAME_play.line - dy);
        ASGN_append(actor, &walk);
        const AssignmentEntry stance = {4, {0, 54, static_cast<uint8_t>(offence ? 0 : 128)}};
        ASGN_append(actor, &stance);
    }
}

// Both teams' currentplay must be set beforehand. The low 13 bits of a play word are the formation
// and bits 0x6000 the kind, so 0x2005 is a pass from formation 5.
void LINEUP_applyplay()
{
    PlayState& play = GAME_play;
    play.flags &= ~0x201C0u;
    InGameTeam& offence = GAME_teams[play.offence];
    InGameTeam& defence = GAME_teams[play.defence];
    // A formation of 0 or more set in the play state overrides the play's own.
    offence.currentformation = play.offenceformation >= 0
                                   ? play.offenceformation
                                   : static_cast<int16_t>(PLAY_playword(offence.currentplay) & 0x1FFF);
    // The defence's override counts only on down -1; on other downs its formation comes from its
    // play.
    defence.currentformation = play.down != -1 || play.defenceformation < 0
                                   ? static_cast<int16_t>(PLAY_playword(defence.currentplay) & 0x1FFF)
                                   : play.defenceformation;
    offence.spottable = LINEUP_setformationspots(play.offence, offence.currentformation, 0);
    defence.spottable = LINEUP_setformationspots(play.defence, defence.currentformation, 0);
    const uint16_t kind = PLAY_playword(offence.currentplay) & 0x6000;
    if (kind == 0x2000) play.flags |= PLAY_PASSPLAY;
    // On down -1 any play counts as a kick play, while on down 0 even kind 0x6000 does not.
    if ((kind == 0x6000 && play.down >= 1) || play.down == -1) {
        play.flags |= PLAY_KICKPLAY;
        CTRL_restrictonebutton(0);
    }
}

// The script is one byte stream holding the eleven players' commands in slot order. The low seven
// bits of a command byte are the opcode and the top bit ends that player's list, so 0x84 is opcode
// 4 and his last command.
void LINEUP_loadassignments(int32_t side, ByteSpan play)
{
    const bool scripted = PLAY_isscripted(play);
    size_t at = PLAYREC_SCRIPT;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* actor = ACT_lookup(side, slot);
        // A missing actor's commands are still read below, since the next player's begin where
        // they end.
        if (actor != nullptr) ASGN_clear(actor);
        if (!scripted) continue;
        for (uint32_t count = 0; count < ASGN_QUEUE; ++count) {
            // A script cut short ends the whole load: later slots keep their old queues and the
            // run bit is not set.
            if (!BYTES_fits(play, at, 1)) return;
            const uint8_t byte = play.data[at++];
            AssignmentEntry command = {static_cast<uint8_t>(byte & 0x7F), {0, 0, 0}};
            // Checked before the opcode indexes the argument table.
            if (command.opcode >= ASGN_OPCODES) return;
            const uint8_t args = ASGN_table.argcount[command.opcode];
            if (!BYTES_fits(play, at, args)) return;
            // Only three arguments can be kept, but the position moves on by the full count so the
            // next command is read from the right byte.
            for (uint8_t i = 0; i < args && i < 3; ++i)
                command.args[i] = play.data[at + i];
            at += args;
            if (actor != nullptr && command.opcode != ASGN_IDLE) ASGN_append(actor, &command);
            if ((byte & 0x80) != 0) break;
        }
    }
    // The run bit is set here, not in LINEUP_applyplay, so it is missing until the offence's
    // script is loaded.
    if (side == GAME_play.offence && (PLAY_playword(play) & 0x6000) == 0x4000) GAME_play.flags |= PLAY_RUNPLAY;
}

void LINEUP_resetplayers(int32_t side)
{
    InGameTeam& team = GAME_teams[side & 1];
    // A resumed game keeps its per-player game records; a new one starts them at zero.
    if (resumeFlag == 0) std::memset(team.game, 0, sizeof team.game);
    for (int32_t slot = 0; slot < 11; ++slot) {
        // Field slot and roster slot are the same number here, so the player records must be
        // loaded before the ratings are copied.
        team.fieldroster[slot] = static_cast<uint16_t>(slot);
        if (ActorRecord* actor = ACT_lookup(side, slot)) setratings(actor, team.players[slot]);
    }
}

void LINEUP_builddepthcharts(int32_t side)
{
    PENDING_note("LINEUP_builddepthcharts(%d)", side);
}

void LINEUP_defaultsources()
{
    GAME_state.lineupsource[0] = GAME_state.lineupsource[1] = 1;
}

int32_t LINEUP_swapsuniforms(int32_t team)
{
    return team == 9 || team == 41 || team == 51 || team == 81 || team == 86 ? 1 : 0;
}

void LINEUP_createteampictures()
{
    PENDING_note("LINEUP_createteampictures");
}

void LINEUP_freeteampictures() {}
