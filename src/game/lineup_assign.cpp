// A play's assignments loaded into a side's queues at the snap: the scripts
// decoded (mirrored for a flipped offence), the pass target recorded, the
// flipped offence's receivers and the flipped defence's pairs exchanged, and
// the leading pauses that stagger the start.
#include "game/lineup.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/mirror.h"
#include "onfield/play.h"
#include "platform/report.h"
#include "plays/records.h"

namespace {

// Fills the queues of a side's 11 slots from the play's packed scripts. One decoder walks the
// bytes and hands each command to a callback: the loader's callback appends to a queue, while the
// clock-stop and spike queries only look for a matching command and change nothing. Loading clears
// first, then appends, then exchanges whole queues for a flipped side, and pushes the pauses last.
// The side's current formation must be set beforehand, since the mirror test and the receiver
// search read it.
constexpr uint32_t SLOTS = 11;
constexpr uint8_t OP_PAUSE = 1, OP_ANIM = 4, OP_HANDOFF = 11, OP_QBSPECIAL = 42, OP_FAKE = 54;
constexpr uint8_t LASTCOMMAND = 0x80;
constexpr uint8_t WR = 3;
constexpr uint16_t PLAYWORD_MIRROR = 0x2000;
// Both bits are among those LINEUP_applyplay clears, and it also sets the pass target to -1, so a
// newly applied play starts without the last one's target.
constexpr uint32_t TARGETBITS = 0x20080;

// The offence's play is flipped: its call has the mirror bit and its
// formation may be mirrored.
bool mirrored(int32_t side)
{
    // The sign test has to come first: an offenceplay of -1 has every bit set and would otherwise
    // pass as mirrored.
    if (side != GAME_play.offence || GAME_play.offenceplay < 0) return false;
    if ((GAME_play.offenceplay & PLAYWORD_MIRROR) == 0) return false;
    return PLAY_formationunflagged(0, GAME_teams[side].currentformation) != 0;
}

void swap(int32_t side, int32_t a, int32_t b)
{
    ActorRecord* first = ACT_lookup(side, a);
    ActorRecord* second = ACT_lookup(side, b);
    if (first != nullptr && second != nullptr) ASGN_swapqueues(first, second);
}

// Decodes the 11 scripts of a full play, calling add (slot, command) for
// each; a script that breaks the format ends the decoding with a report.
template <typename Add>
void decode(ByteSpan play, Add add)
{
    if (!PLAY_isscripted(play)) return;
    // The scripts lie back to back, so this one offset runs on through all slots. A break
    // therefore ends the later slots too, as their starts are unknown, but commands already passed
    // to add stay.
    size_t at = PLAYREC_SCRIPT;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot) {
        for (uint32_t count = 1;; ++count) {
            if (!BYTES_fits(play, at, 1) || count > ASGN_QUEUE) {
                APP_report("LINEUP_loadassignments - SCRIPT %d BROKEN\n", slot);
                return;
            }
            // The top bit ends the slot's script and the low seven are the opcode: 0x8B is opcode
            // 11 as the last command.
            uint8_t byte = play.data[at++];
            AssignmentEntry command = {static_cast<uint8_t>(byte & 0x7F), {0, 0, 0}};
            if (command.opcode >= ASGN_OPCODES) {
                APP_report("LINEUP_loadassignments - SCRIPT %d BROKEN\n", slot);
                return;
            }
            uint8_t args = ASGN_table.argcount[command.opcode];
            if (!BYTES_fits(play, at, args)) {
                APP_report("LINEUP_loadassignments - SCRIPT %d BROKEN\n", slot);
                return;
            }
            for (uint8_t i = 0; i < args; ++i)
                command.args[i] = play.data[at++];
            add(slot, command);
            if ((byte & LASTCOMMAND) != 0) break;
        }
    }
}

// Whether any offensive player's script holds assignment 42 with that argument.
int32_t holdsspecial(uint8_t argument)
{
    int16_t side = GAME_play.offence;
    if (side != 0 && side != 1) return 0;
    int32_t found = 0;
    decode(GAME_teams[side].currentplay, [&](int32_t, const AssignmentEntry& command) {
        if (command.opcode == OP_QBSPECIAL && command.args[0] == argument) found = 1;
    });
    return found;
}

void pausefront(ActorRecord* actor, uint8_t ticks)
{
    if (actor == nullptr || (actor->flags & ACTF_SEQUENCE) != 0) return;
    AssignmentEntry pause = {OP_PAUSE, {ticks, 0, 0}};
    ASGN_pushfront(actor, &pause);
}

void leadingpauses(int32_t side)
{
    if (GAME_play.down != -1) {
        if (side == GAME_play.defence)
            for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot)
                pausefront(ACT_lookup(side, slot), 1);
        return;
    }
    if (side == GAME_play.offence) {
        for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot)
            pausefront(ACT_lookup(side, slot), 6);
        return;
    }
    // The kicking team goes in a wave out from the kicker.
    int32_t g = side + 2;
    // Slot 0 gets no pause, and the delay grows away from slots 5 and 6. Side 0 (g = 2) waits 5
    // ticks at slots 1 and 10 and 1 tick at 5 and 6; side 1 (g = 3) waits 9 and 3, the halves
    // being dropped.
    for (int32_t n = 1; n < static_cast<int32_t>(SLOTS); ++n) {
        int32_t d = (n <= 5 ? g * (6 - n) : g * (n - 5)) / 2 + 2 * side;
        pausefront(ACT_lookup(side, n), static_cast<uint8_t>(d));
    }
}

} // namespace

void LINEUP_loadassignments(int32_t side, ByteSpan play)
{
    if (side != 0 && side != 1) return;
    if (side == GAME_play.defence && GAME_state.practicedefenceoff != 0) {
        for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot)
            if (ActorRecord* actor = ACT_lookup(side, slot)) ASGN_clear(actor);
        return;
    }
    // An actor in a sequence keeps his queue: he is neither cleared here nor given commands or a
    // pause later.
    bool keep[SLOTS] = {};
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot) {
        ActorRecord* actor = ACT_lookup(side, slot);
        if (actor == nullptr) continue;
        keep[slot] = (actor->flags & ACTF_SEQUENCE) != 0;
        if (keep[slot])
            actor->spare = 0;
        else
            ASGN_clear(actor);
    }
    bool flip = mirrored(side);
    decode(play, [&](int32_t slot, AssignmentEntry command) {
        ActorRecord* actor = ACT_lookup(side, slot);
        if (actor == nullptr || keep[slot]) return;
        if (flip) ASGN_flipoffensecommand(&command);
        if (command.opcode == OP_HANDOFF) {
            GAME_play.flags |= TARGETBITS;
            GAME_play.passtarget = command.args[0];
        } else if (command.opcode == OP_ANIM) {
            // The rewrite moves the first argument to the second place, and the target is read
            // after it: arguments 5, 0 become 1, 5 and the target is 5.
            command = {OP_FAKE, {1, command.args[0], 0}};
            GAME_play.passtarget = command.args[1];
        }
        ASGN_append(actor, &command);
    });
    if (flip) LINEUP_receiverswap(side);
    if (side == GAME_play.defence && ONF_play.analysis.flipped == 1) LINEUP_mirrordefence(side);
    // Pauses belong to the slot, not the script, so they go on after the exchanges; pushed
    // earlier, they would move with the swapped queues.
    leadingpauses(side);
}

void LINEUP_receiverswap(int32_t side)
{
    if (!mirrored(side)) return;
    int32_t formation = GAME_teams[side].currentformation;
    int32_t first = -1, second = -1;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot) {
        if (LINEUP_slotposition(side, 0, formation, slot) != WR) continue;
        int32_t variant = LINEUP_slotvariant(side, 0, formation, slot);
        if (variant == 0 && first < 0) first = slot;
        if (variant == 1 && second < 0) second = slot;
    }
    if (first >= 0 && second >= 0) {
        swap(side, first, second);
        // The else matters: two separate tests would change the slot to second and straight back
        // to first.
        if (ASGN_motion.slot == first)
            ASGN_motion.slot = static_cast<int16_t>(second);
        else if (ASGN_motion.slot == second)
            ASGN_motion.slot = static_cast<int16_t>(first);
    }
    swap(side, 6, 10);
    swap(side, 7, 9);
}

void LINEUP_mirrordefence(int32_t side)
{
    if (side != GAME_play.defence || side < 0 || side > 1) return;
    // The low three bits of the play's third byte select the pairs, so the kind passed on is 0 to
    // 7.
    ASGN_flipdefencepairs(BYTES_u8(GAME_teams[side].currentplay, 2) & 7);
}

int32_t LINEUP_playhasclockstop()
{
    return holdsspecial(2);
}

int32_t LINEUP_playhasspike()
{
    return holdsspecial(0);
}
