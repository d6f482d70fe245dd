// Mirrored plays: every argument that names a side, a sideways angle or a
// zone is rewritten into its mirror image, so a play is stored once and run
// either way round.
#include "onfield/mirror.h"

#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/play.h"
#include "platform/report.h"
#include "plays/records.h"

namespace {

// Rewrites assignment arguments in place so that a play runs to the other side. Small helpers
// mirror one value each, and the command functions choose the helper by opcode. For a defence,
// each queue is flipped and then traded with the partner slot's queue. Kick returns instead trade
// and flip only the first run of neighbouring slots, depending on where the ball lands.
constexpr uint8_t OP_RUNTO = 10, OP_RUNBLOCK = 16, OP_RUSHLANE = 22, OP_MAN = 25, OP_ROUTE = 27, OP_DEEPZONE = 43,
                  OP_SPOTZONE = 44, OP_FLATZONE = 45, OP_CURLZONE = 46, OP_ROUTE2 = 47;
// Special teams: both kind bits of a play word.
constexpr uint16_t PLAYKIND_SPECIAL = 0x6000;

uint8_t mirrorangle(uint8_t a)
{
    // Angles here run 128 to a turn: 16 becomes 112, while 0 and 64, straight up and down the
    // field, stay put. The mask brings 128 back to 0.
    return static_cast<uint8_t>((128 - a) & 0x7F);
}

// 6 - n, as a byte: roles and sides 1-5 swap end for end.
uint8_t mirrorrole(uint8_t n)
{
    return static_cast<uint8_t>(6 - n);
}

uint8_t mirrorroute(uint8_t n)
{
    // Routes 0 to 7 mirror end for end, so 2 becomes 5. Of the rest only 8 and 10 trade places; 9
    // and anything above 10 stay.
    if (n <= 7) return static_cast<uint8_t>(7 - n);
    if (n == 8) return 10;
    if (n == 10) return 8;
    return n;
}

uint8_t swap(uint8_t value, uint8_t a, uint8_t b)
{
    return value == a ? b : value == b ? a : value;
}

// A deep-zone number: halves, thirds and quarters end for end, the flat and
// curl zones with their partners; the deep middle (14) is its own mirror.
uint8_t mirrorzone(uint8_t zone)
{
    // Each group mirrors around its own middle: 0 and 1 trade, 2 and 4 trade around 3, and in 5 to
    // 8 the outer and inner pairs trade, 5 with 8 and 6 with 7.
    if (zone <= 1) return static_cast<uint8_t>(1 - zone);
    if (zone <= 4) return static_cast<uint8_t>(6 - zone);
    if (zone <= 8) return static_cast<uint8_t>(13 - zone);
    if (zone == 9 || zone == 10) return swap(zone, 9, 10);
    if (zone == 11 || zone == 12) return swap(zone, 11, 12);
    if (zone != 14) APP_report("ASGN_flipdefensecommand - ZONE %u HAS NO MIRROR\n", zone);
    return zone;
}

struct SlotPair {
    int8_t a, b; // b -1: the slot is mirrored alone
};
// Each table names every slot from 0 to 10 exactly once. A slot listed twice would be flipped
// twice and end up unmirrored.
constexpr SlotPair KIND1PAIRS[] = {{6, 5}, {3, 2}, {7, 4}, {0, -1}, {8, 10}, {9, 1}};
constexpr SlotPair KIND2PAIRS[] = {{6, 5}, {3, 2}, {0, 1}, {7, 4}, {8, 10}, {9, -1}};

// Looks no further than the first idle entry, which ends the queue, and answers null when no run
// comes before it.
AssignmentEntry* firstrun(ActorRecord* actor)
{
    if (actor == nullptr) return nullptr;
    for (AssignmentEntry& entry : actor->queue) {
        if (entry.opcode == ASGN_IDLE) return nullptr;
        if (entry.opcode == OP_RUNTO) return &entry;
    }
    return nullptr;
}

} // namespace

void ASGN_flipoffensecommand(AssignmentEntry* command)
{
    switch (command->opcode) {
    case OP_RUNTO:
    case OP_RUNBLOCK:
        command->args[1] = mirrorangle(command->args[1]);
        break;
    case OP_ROUTE:
    case OP_ROUTE2:
        for (uint8_t& a : command->args)
            a = mirrorroute(a);
        break;
    default:
        break;
    }
}

void ASGN_flipdefensecommand(AssignmentEntry* command)
{
    uint8_t* a = command->args;
    switch (command->opcode) {
    case OP_RUNTO:
    case OP_RUSHLANE:
        a[1] = mirrorangle(a[1]);
        break;
    case OP_MAN:
        // Role 0 means no assigned receiver and must stay 0, as 6 - 0 would name a role that does
        // not exist. The inside or outside bit in the next argument is relative to the ball, so it
        // needs no mirroring.
        if (a[0] != 0) a[0] = mirrorrole(a[0]);
        break;
    case OP_DEEPZONE:
        a[1] = mirrorzone(a[1]);
        break;
    case OP_SPOTZONE:
        a[0] = mirrorrole(a[0]);
        // This argument mirrors as a position from 0 to 127, not as an angle: 20 becomes 107.
        a[1] = static_cast<uint8_t>(127 - a[1]);
        break;
    case OP_FLATZONE:
        a[0] = mirrorrole(a[0]);
        a[1] = swap(a[1], 9, 10);
        break;
    case OP_CURLZONE:
        a[0] = mirrorrole(a[0]);
        a[1] = swap(a[1], 11, 12);
        break;
    default:
        break;
    }
}

void ASGN_flipqueue(ActorRecord* actor)
{
    for (AssignmentEntry& entry : actor->queue) {
        if (entry.opcode == ASGN_IDLE) break;
        ASGN_flipdefensecommand(&entry);
    }
}

void ASGN_flipdefencepairs(int32_t kind)
{
    int16_t side = GAME_play.defence;
    if (side < 0 || side > 1) return;
    const SlotPair* pairs = kind == 1 ? KIND1PAIRS : kind == 2 ? KIND2PAIRS : nullptr;
    if (pairs == nullptr) return;
    for (uint32_t i = 0; i < 6; ++i) {
        ActorRecord* a = ACT_lookup(side, pairs[i].a);
        ActorRecord* b = pairs[i].b >= 0 ? ACT_lookup(side, pairs[i].b) : nullptr;
        if (a == nullptr) continue;
        ASGN_flipqueue(a);
        if (b == nullptr) continue;
        ASGN_flipqueue(b);
        // Both queues are already mirrored when they trade, so each player runs the mirror image
        // of his partner's job. A slot without a partner keeps its own flipped queue.
        ASGN_swapqueues(a, b);
    }
}

void ASGN_flipcommandargs(AssignmentEntry* command)
{
    // Gives the same result as mirrorangle: 16 becomes 112 and 0 stays 0.
    command->args[1] = static_cast<uint8_t>(-command->args[1] & 0x7F);
    if (command->args[2] < 10) command->args[2] = static_cast<uint8_t>(command->args[2] - 9);
}

void ASGN_returnflip(int32_t team)
{
    if (team < 0 || team > 1) return;
    // Both kind bits must be set; a play with just one of them is left alone.
    if ((PLAY_playword(GAME_teams[team].currentplay) & PLAYKIND_SPECIAL) != PLAYKIND_SPECIAL) return;
    int32_t x = ONF_play.landingset ? ONF_play.landing.x : BALL_NOSPOT;
    // The test on x turns round for a punt: x above 0 counts as left there, but as right
    // otherwise.
    bool left = ONF_play.ballstate == BALL_PUNTED ? x > 0 : x <= 0;
    ONF_play.returnside = left ? 1 : 2;
    if (!left) return;
    // Neighbours pair up as 0 with 1 through 8 with 9; slot 10 is not touched.
    for (int32_t slot = 0; slot < 10; slot += 2) {
        AssignmentEntry* a = firstrun(ACT_lookup(team, slot));
        AssignmentEntry* b = firstrun(ACT_lookup(team, slot + 1));
        if (a != nullptr && b != nullptr) {
            // A copy is kept because the first loop overwrites a's arguments. Only arguments trade
            // places; opcodes and the rest of both queues stay, and a lone run is flipped without
            // a trade.
            AssignmentEntry kept = *a;
            for (int i = 0; i < 3; ++i)
                a->args[i] = b->args[i];
            for (int i = 0; i < 3; ++i)
                b->args[i] = kept.args[i];
        }
        if (a != nullptr) ASGN_flipcommandargs(a);
        if (b != nullptr) ASGN_flipcommandargs(b);
    }
}
