// Plays into queues: decoding a play's command script, the team set-up at the
// start of a play, the re-plan at the snap, celebrations, the weighted choice
// and the defence's pre-snap alignment toggles.
#include "game/lineup.h"
#include "game/penalty.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/coll.h"
#include "onfield/handlers.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "plays/records.h"

// Reads a play's bytes through one walker, walkscript, and turns the commands into entries on the
// players' queues, which ASGN_start then sets running. The pre-snap toggles do not return to the
// script: they rewrite the first argument of line-up entries already queued, so they have an
// effect only once set-up has appended those. ASGN_alignment carries the current setting from the
// team-wide toggles to the per-slot one. The weights and their count likewise carry state from
// ASGN_setchoices to ASGN_drawchoice.
uint8_t ASGN_alignment = 0;

namespace {

// A positive value, unlike MALFORMED, so a caller testing for success has to exclude it as well as
// negative results.
constexpr int32_t NOTFOUND = 0xFFFF;
constexpr int32_t MALFORMED = -1;
constexpr uint32_t SCRIPT_COMMANDS = 8;
constexpr uint8_t LINEUP = 30;
constexpr uint8_t FALSESTART = 39;
constexpr uint8_t MANCOVERAGE = 25;
constexpr uint8_t MARKER = 55;

uint8_t weights[ASGN_CHOICES];
uint32_t weightcount = 0;

// A decoded command whose arguments lie beyond its opcode's limits runs as idle.
void checklimits(AssignmentEntry* entry)
{
    // Indexing by opcode relies on walkscript having already refused opcodes of ASGN_OPCODES or
    // more.
    const AssignmentLimits& limits = ASGN_table.limits[entry->opcode];
    for (uint32_t i = 0; i < 3; ++i) {
        if (entry->args[i] <= limits.max[i]) continue;
        APP_report("ASGN_findscriptcmd - OPCODE %u ARGUMENT %u OUT OF RANGE\n", entry->opcode, entry->args[i]);
        *entry = {ASGN_IDLE, {0, 0, 0}};
        return;
    }
}

// Walks the script to the slot's list; calls visit (command) for each of its
// commands until visit answers true.  MALFORMED, NOTFOUND or 0 (visit stopped).
template <typename Visit>
int32_t walkscript(int32_t team, int32_t slot, Visit visit)
{
    if (team < 0 || team > 1 || slot < 0 || slot > 10) return NOTFOUND;
    ByteSpan play = GAME_teams[team].currentplay;
    if (play.data == nullptr || !PLAY_isscripted(play)) return NOTFOUND;
    // The eleven lists lie back to back with no index, so the lists of earlier slots are decoded
    // just to find where this one begins. A damaged list therefore makes every later slot
    // MALFORMED too.
    size_t at = PLAYREC_SCRIPT;
    for (int32_t s = 0; s <= slot; ++s) {
        for (uint32_t count = 1;; ++count) {
            if (!BYTES_fits(play, at, 1)) return MALFORMED;
            uint8_t byte = play.data[at++];
            // The low seven bits are the opcode and the high bit marks the last command of a list.
            // Byte 0x99 is opcode 25 ending its list, and its three argument bytes still follow.
            AssignmentEntry command = {static_cast<uint8_t>(byte & 0x7F), {0, 0, 0}};
            // Tested before argcount is indexed, since seven bits can hold opcodes beyond the
            // table. The count also stops a list that has no end mark by its eighth command.
            if (command.opcode >= ASGN_OPCODES || count > SCRIPT_COMMANDS) return MALFORMED;
            uint8_t args = ASGN_table.argcount[command.opcode];
            if (!BYTES_fits(play, at, args)) return MALFORMED;
            for (uint8_t i = 0; i < args; ++i)
                command.args[i] = play.data[at++];
            if (s == slot && visit(command)) return 0;
            if ((byte & 0x80) != 0) break;
        }
    }
    return NOTFOUND;
}

int32_t firstcommand(int32_t team, int32_t slot, AssignmentEntry* out)
{
    return walkscript(team, slot, [&](const AssignmentEntry& command) {
        *out = command;
        return true;
    });
}

bool turnover()
{
    return (GAME_play.flags & PLAY_TURNOVER) != 0;
}

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// The line-up entry of a defender from his first script command.
void lineupentry(ActorRecord* actor, int32_t team)
{
    AssignmentEntry first;
    // A slot with no readable script gets no line-up entry at all, rather than a default one.
    if (firstcommand(team, actor->slot, &first) != 0) return;
    AssignmentEntry entry = {LINEUP, {255, 255, 0}};
    if (!(practice() && GAME_state.practicedefenceoff != 0)) {
        if (first.opcode == MANCOVERAGE) {
            entry.args[0] = (first.args[1] & 0x04) != 0 ? 0 : 255;
            if ((first.args[1] & 0x08) != 0) {
                entry.args[1] = first.args[0];
                // ASGN_setupteam sets this byte to 1 before its loop over the players, so a single
                // man-coverage defender with bit 0x08 is enough to leave it 0 for the team.
                ONF_play.analysis.plan[PLAN_DEFENCEMAN] = 0;
                int16_t& x = ASGN_spots[team][actor->slot][0];
                int32_t snapx = GAME_play.ballspotx >> 16;
                // Pulls the stored spot to a quarter of its sideways distance from the ball: with
                // the ball at 40, a spot at 60 becomes 45. The reference writes back into
                // ASGN_spots, so a second call on the same spot would pull it in again.
                x = static_cast<int16_t>(snapx + (x - snapx) / 4);
            }
        } else if (first.opcode == MARKER) {
            if (!turnover()) {
                if (RAND_range(100) < 60)
                    entry = {LINEUP, {2, 0, 0}};
                else
                    entry.args[0] = 255;
            }
        } else if (!turnover()) {
            bool linebacker = actor->role >= ROLE_LOLB && actor->role <= ROLE_ROLB;
            if (linebacker && RAND_range(100) < 30)
                entry = {LINEUP, {2, 0, 0}};
            else
                entry.args[0] = 255;
        }
    }
    ASGN_append(actor, &entry);
}

// Every queued line-up entry of a defender.
template <typename Change>
void lineupentries(ActorRecord* actor, Change change)
{
    // The first idle entry ends the queue, so the change must not turn an entry idle or those
    // behind it are missed.
    for (uint32_t i = 0; i < ASGN_QUEUE && actor->queue[i].opcode != ASGN_IDLE; ++i)
        if (actor->queue[i].opcode == LINEUP) change(actor->queue[i]);
}

void alignall(uint8_t value)
{
    int16_t side = GAME_play.defence;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* actor = ACT_lookup(side, static_cast<int32_t>(slot));
        if (actor == nullptr || actor->currentanim == 0 || actor->currentanim == 1) continue;
        lineupentries(actor, [&](AssignmentEntry& entry) {
            // Entries holding 2 were drawn at random in lineupentry and keep that value here; only
            // ASGN_defalignslot with force 1 converts them.
            if (entry.args[0] != 2) entry.args[0] = value;
        });
    }
}

uint8_t defenceplaybyte2()
{
    int16_t side = GAME_play.defence;
    // With no valid defence the answer is 0, which callers read as no alignment bit and no
    // alignment kind.
    return side == 0 || side == 1 ? BYTES_u8(GAME_teams[side].currentplay, 2) : 0;
}

} // namespace

// Counts only commands with the wanted opcode, from zero, so n = 1 asks for the second. Success
// returns n itself, while failure leaves out unwritten. A command with an argument over its limit
// still counts as found but comes back as idle, so the opcode in out can differ from the one asked
// for.
int32_t ASGN_findscriptcmd(int32_t team, int32_t slot, int32_t opcode, int32_t n, AssignmentEntry* out)
{
    int32_t match = 0;
    int32_t result = walkscript(team, slot, [&](const AssignmentEntry& command) {
        if (command.opcode != opcode) return false;
        if (match == n) {
            *out = command;
            checklimits(out);
            return true;
        }
        ++match;
        return false;
    });
    return result == 0 ? n : result;
}

int32_t ASGN_playhasopcode(int32_t team, int32_t opcode)
{
    AssignmentEntry entry;
    for (int32_t slot = 0; slot < 11; ++slot) {
        int32_t found = ASGN_findscriptcmd(team, slot, opcode, 0, &entry);
        if (found >= 0 && found != NOTFOUND) return 1;
    }
    return 0;
}

void ASGN_setupteam(int32_t team)
{
    bool offence = team == GAME_play.offence;
    uint8_t* plan = ONF_play.analysis.plan;
    plan[0] = 1;
    plan[1] = 5;
    plan[2] = 2;
    plan[3] = 0;
    if (!offence) plan[PLAN_DEFENCEMAN] = 1;
    bool periodvalid = GAME_state.period >= 1 && GAME_state.period <= 5;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        if (actor->team != team) continue;
        if (offence) {
            actor->flags |= ACTF_OFFENCE;
            // Motion and false-start entries are queued before ASGN_start below, so the player
            // starts with his queue complete.
            if (GAME_play.choicestate[team] == 1) ASGN_appendmotion(actor);
            bool presnap = (GAME_play.flags & PLAY_BALLLIVE) == 0;
            if (presnap && !turnover() && actor->slot >= 6 && actor->slot <= 10) {
                AssignmentEntry chance = {FALSESTART, {0, 0, 0}};
                ASGN_append(actor, &chance);
            }
        } else {
            actor->flags &= ~ACTF_OFFENCE;
            if (periodvalid && GAME_play.choicestate[team] == 1) lineupentry(actor, team);
        }
        BODY_clear(actor->figure, BODY_ANIMLOCK | BODY_CLIPBUSY);
        actor->flags &= ~(ACTF_HUMANSUSPENDED | ACTF_SEQUENCE | ACTF_LAUNCH);
        ASGN_start(actor);
    }
    // A flipped play's receivers trade places when a man is in motion.
    if (offence && ASGN_motion.flag != 0 && ASGN_motion.slot >= 0) LINEUP_receiverswap(team);
}

void ASGN_replanall()
{
    // Both sides' assignments are loaded before the loop restarts anyone, so no player starts
    // while the other side still holds its old plan.
    for (int16_t side : {GAME_play.offence, GAME_play.defence})
        if (side == 0 || side == 1) LINEUP_loadassignments(side, GAME_teams[side].currentplay);
    BLOCK_setup();
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        BODY_set(actor->figure, BODY_COLLIDES);
        ANIM_lookatdetach(&actor->lookat, actor->figure);
        if ((actor->flags & ACTF_OFFENCE) != 0) actor->flags &= ~ACTF_HUMANSUSPENDED;
        // A player in a sequence keeps his running entry; restarting him would cut it short.
        if ((actor->flags & ACTF_SEQUENCE) == 0) ASGN_start(actor);
    }
    ASGN_coverinit();
    ONF_play.analysis.plan[PLAN_REPLAN] = 0;
}

int32_t ASGN_startcelebration(ActorRecord* actor, int32_t kind)
{
    if (practice()) return 0;
    bool late = (GAME_play.flags & PLAY_GAMECLOCK) != 0 && (GAME_state.period == 2 || GAME_state.period == 4) &&
                GAME_state.timeleft <= 120;
    if (RULE_celebrationallowed(actor) == 0 || late || INJ_isinjured(actor) != 0 || LINEUP_idleanimready(kind) == 0)
        return 0;
    AssignmentEntry entry = {51, {static_cast<uint8_t>(kind), 0, 0}};
    // The player being updated now is never counted as busy, so his own handler can replace the
    // entry it is running.
    bool busy =
        actor != ACT_updating && actor->handlers.interruptible != nullptr && actor->handlers.interruptible(actor) == 0;
    if ((actor->flags & ACTF_SEQUENCE) != 0 || busy) {
        // Behind the front entry, the celebration waits for the current one to finish; the other
        // branch overwrites the front entry, which is lost.
        ASGN_insertsecond(actor, &entry);
    } else {
        actor->queue[0] = entry;
        ASGN_start(actor);
    }
    ActorRecord* carrier = ONF_play.carrier;
    if (kind <= 4 && carrier != nullptr) {
        if (carrier->queue[0].opcode == 26) carrier->impact = 80;
        if (carrier->queue[0].opcode == 6) carrier->scratch[0] = 180; // ticks to lie on the ground
    }
    return 1;
}

void ASGN_pushdive(ActorRecord* actor)
{
    // Facing runs to 4095, so dividing by 16 fits it into one argument byte: 2048 becomes 128. The
    // low four bits are lost.
    uint8_t heading = static_cast<uint8_t>(ACT_getfacing(actor) / 16);
    ActorRecord* carrier = ONF_play.carrier;
    // The limit is one and a half yards at 0x100000 to the yard. Having no carrier counts as far.
    bool far = carrier == nullptr || PHYS_octdistance(carrier->figure->x - actor->figure->x,
                                                      carrier->figure->y - actor->figure->y) > 0x180000;
    AssignmentEntry entry = {static_cast<uint8_t>(far ? 58 : 31), {heading, 0, 0}};
    ASGN_pushfront(actor, &entry);
}

void ASGN_setchoices(uint32_t count, const uint8_t* list)
{
    // Weights beyond ASGN_CHOICES are dropped, so those choices can never be drawn.
    weightcount = count < ASGN_CHOICES ? count : ASGN_CHOICES;
    for (uint32_t i = 0; i < weightcount; ++i)
        weights[i] = list[i];
}

uint32_t ASGN_drawchoice()
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < weightcount; ++i)
        sum += weights[i];
    if (sum == 0) return 0;
    int32_t r = static_cast<int32_t>(RAND_range(sum));
    // Takes weights off the draw from the last choice down until it goes negative. With weights
    // 10, 30, 60 and a draw of 75, choice 2 leaves 15 and choice 1 leaves -15, so 1 is returned. A
    // choice of weight 0 is never picked.
    for (uint32_t i = weightcount; i-- > 0;) {
        r -= weights[i];
        if (r < 0) return i;
    }
    return 0;
}

void ASGN_defalignon()
{
    if ((defenceplaybyte2() & 0x10) == 0) return;
    // The setting and the argument run opposite ways: alignment 1 goes with argument 0, and
    // alignment 0 with argument 1.
    ASGN_alignment = 1;
    alignall(0);
}

void ASGN_defalignoff()
{
    ASGN_alignment = 0;
    alignall(1);
}

void ASGN_defalignslot(int32_t slot, int32_t force)
{
    ActorRecord* actor = ACT_lookup(GAME_play.defence, slot);
    if (actor == nullptr) return;
    lineupentries(actor, [&](AssignmentEntry& entry) {
        // Force matters only for entries holding 2; others are rewritten either way. A converted
        // entry also gets 255 as its second argument, matching the default that lineupentry gives.
        if (entry.args[0] != 2 || force == 1) {
            if (entry.args[0] == 2) entry.args[1] = 255;
            entry.args[0] = ASGN_alignment == 1 ? 0 : 1;
        }
    });
}

void ASGN_defapplyalign()
{
    static constexpr int32_t KIND12[] = {1, 9, 2, 3, 10, 8, 0, 5, 6};
    static constexpr int32_t KIND3[] = {1, 9, 6, 5, 10, 8, 0};
    static constexpr int32_t KIND4[] = {1, 9, 10, 8};
    // The low three bits pick the slot list, apart from the 0x10 bit that ASGN_defalignon tests. A
    // byte of 0x12 gives kind 2 and also permits alignment.
    switch (defenceplaybyte2() & 7) {
    case 1:
    case 2:
        for (int32_t slot : KIND12)
            ASGN_defalignslot(slot, 1);
        break;
    case 3:
        for (int32_t slot : KIND3)
            ASGN_defalignslot(slot, 1);
        break;
    case 4:
        for (int32_t slot : KIND4)
            ASGN_defalignslot(slot, 1);
        break;
    default:
        break;
    }
}

void ASGN_defnextvariant()
{
    int16_t side = GAME_play.defence;
    if (side != 0 && side != 1) return;
    InGameTeam& team = GAME_teams[side];
    uint8_t variant = BYTES_u8(team.currentplay, PLAYREC_VARIANT);
    if (variant == 0) return;
    uint8_t formation = BYTES_u8(team.currentplay, PLAYREC_FORMATIONBYTE);
    uint32_t count = PLAY_playcount(1);
    // Steps round 1, 2, 3: variant 1 wants 2, 2 wants 3, and 3 wants 1 again.
    uint8_t wanted = static_cast<uint8_t>(variant % 3 + 1);
    // Cycles through the book from the play after the current one, at most once round.
    for (uint32_t step = 1; step <= count; ++step) {
        // With 8 plays and the current one at 5, the search tries 6, 7, 0 and on up to 5. An empty
        // book never enters the loop, so the remainder is never taken by zero. If nothing matches,
        // the current play stays.
        int32_t index =
            static_cast<int32_t>((static_cast<uint32_t>(team.playindex < 0 ? 0 : team.playindex) + step) % count);
        ByteSpan play = PLAY_getplay(1, index);
        if (BYTES_u8(play, PLAYREC_FORMATIONBYTE) != formation || BYTES_u8(play, PLAYREC_VARIANT) != wanted) continue;
        // The play and its index change together, ahead of the formation call, so the next press
        // searches on from this play.
        team.currentplay = play;
        team.playindex = static_cast<int16_t>(index);
        LINEUP_putformationonfield(side);
        if (GAME_play.choicestate[side] == 1) {
            for (int32_t slot = 0; slot < 11; ++slot) {
                ASGN_defalignslot(slot, 1);
                ActorRecord* actor = ACT_lookup(side, slot);
                if (actor != nullptr && actor->queue[0].opcode == LINEUP) actor->flags &= ~ACTF_HUMANSUSPENDED;
            }
        }
        return;
    }
}
