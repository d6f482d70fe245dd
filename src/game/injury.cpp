// The in-game injury lists of both sides: the tackle roll and the quick
// simulator's roll, deciding lengths, the stoppage after a play, the quarter
// step and the look-ups of the lists.
#include "game/injuryint.h"

#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/lineup.h"
#include "game/officials.h"
#include "game/playbyplay.h"
#include "game/present.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "scene/anim.h"

namespace {

// The top three bits of a status give its state and the low five a count of up to 31, so taking 1
// from the byte lowers the count alone while it is above zero.
constexpr uint8_t STATEMASK = 0xE0;
constexpr uint8_t COUNTMASK = 0x1F;
constexpr int32_t CARTFROM = 29; // ids above it are carried off
constexpr int16_t REPORTTICKS = 175;
// An actor with this injury value is left out of the tackle roll.
constexpr int32_t NEVERHURT = 255;
constexpr uint32_t INJURY_RATING = 18; // the durability among the ratings

// The last injury and the flags kept beside the lists.
struct InjuryMarks {
    // Set by the tackle roll and cleared by the stoppage; while it is set no second tackle injury
    // can be entered. The simulator's roll leaves it alone.
    uint8_t thisplay;
    int8_t side, index;
    uint8_t slot;
    uint8_t cartedoff;
    uint8_t timeout; // the injured side took its timeout for it
};
InjuryMarks marks = {};

bool validside(int32_t side)
{
    return side == 0 || side == 1;
}

int32_t freeentry(int32_t side)
{
    for (uint32_t n = 0; n < INJ_PERSIDE; ++n)
        if (INJ_gameentry(side, static_cast<int32_t>(n)).key == INJ_FREEKEY) return static_cast<int32_t>(n);
    return -1;
}

bool neverhurt(uint8_t position)
{
    // Callers pass the raw position byte, so its other bits are masked off before comparing.
    position &= PLAYER_POSITIONMASK;
    return position == POS_K || position == POS_P;
}

// Enters a new injury of the side's roster slot: its list index, or -1 when
// injuries are off or the list is full.
int32_t enter(int32_t side, int32_t slot, int32_t id)
{
    int32_t n = freeentry(side);
    if (GAME_state.injurieson == 0 || n < 0) return -1;
    // The entry stores the player's key, not his roster slot, and INJ_canplay looks him up by that
    // key. It goes in before the depth charts are rebuilt, so that a check made during the rebuild
    // already finds him out.
    INJ_setgameentry(side, n, {GAME_teams[side].keys[slot], static_cast<uint8_t>(id), INJ_HURT});
    marks.side = static_cast<int8_t>(side);
    marks.index = static_cast<int8_t>(n);
    marks.slot = static_cast<uint8_t>(slot);
    LINEUP_builddepthcharts(side);
    return n;
}

int32_t rosterslot(const ActorRecord* actor)
{
    // Only the eleven on the field have a roster slot here; callers must test for -1 before using
    // it as an index.
    return actor->slot < 11 ? GAME_teams[actor->team & 1].fieldroster[actor->slot] : -1;
}

void decide(int32_t side, int32_t n)
{
    // INJ_gameentry returns a copy, so the changed status has to be written back. It replaces
    // INJ_HURT with the length drawn.
    InjuryEntry e = INJ_gameentry(side, n);
    e.status = INJ_drawlength(e.id);
    INJ_setgameentry(side, n, e);
}

void queueevent(void (*handler)(FieldEvent*), int32_t a, int32_t b, int32_t c, int16_t ticks)
{
    FieldEvent event = {handler, {a, b, c}, ticks};
    MSG_queueevent(&event);
}

// The stoppage for the player hurt on this play.
void stoppage()
{
    // The side, index and slot are those left in the marks by the last call of enter.
    const int32_t side = marks.side;
    const InjuryEntry entry = INJ_gameentry(side, marks.index);
    ActorRecord* player = nullptr;
    // Finds the hurt player's actor through the field roster. If he is not among the eleven the
    // pointer stays null, and no cart is sent even for an id above 29.
    for (int32_t f = 0; f < 11 && player == nullptr; ++f)
        if (GAME_teams[side].fieldroster[f] == marks.slot) player = ACT_lookup(side, f);
    if (entry.id > CARTFROM && player != nullptr) {
        marks.cartedoff = 1;
        RULE_injurycart(1, player);
        queueevent(MSG_injuryevent, side, marks.index, marks.slot, 0);
    } else {
        marks.cartedoff = 0;
        queueevent(MSG_injuryevent, side, marks.index, marks.slot, REPORTTICKS);
    }
    queueevent(MSG_injurywait, REPORTTICKS, side, marks.slot, REPORTTICKS);
    const bool lateinhalf =
        (GAME_state.period == 2 || GAME_state.period == 4) && GAME_state.timeleft >= 1 && GAME_state.timeleft <= 120;
    if ((GAME_play.flags & PLAY_GAMECLOCK) != 0 && lateinhalf) {
        if (RULE_calltimeout(side) != 0)
            marks.timeout = 1;
        else
            RULE_stopgameclock(2);
    }
    // The flag is read again because the late-half branch may already have stopped the clock; this
    // covers the rest of the game.
    if ((GAME_play.flags & PLAY_GAMECLOCK) != 0) RULE_stopgameclock(3);
    RULE_armplayclock(25, 2);
    // Without this the next INJ_afterplay would stop the game again for the same injury. The
    // player stays INJ_HURT until his length is decided.
    marks.thisplay = 0;
}

} // namespace

InjuryEntry INJ_gameentry(int32_t side, int32_t n)
{
    // Each entry takes four bytes: the key in two, low byte first, then the id and the status. The
    // index wraps instead of failing, so n of 5 reads entry 1; callers check the range where that
    // matters.
    const uint8_t* at = GAME_teams[side & 1].injuries + 4 * (n & 3);
    return {BYTES_le16(at), at[2], at[3]};
}

void INJ_setgameentry(int32_t side, int32_t n, InjuryEntry entry)
{
    uint8_t* at = GAME_teams[side & 1].injuries + 4 * (n & 3);
    BYTES_putle16(at, entry.key);
    at[2] = entry.id;
    at[3] = entry.status;
}

// A record never given a list (all zeros) holds no injury: only the states
// an injury can be in are live.
bool INJ_live(InjuryEntry entry)
{
    const uint8_t state = entry.status & STATEMASK;
    // A counted state with a count of zero is not live. The other two states are compared as whole
    // bytes.
    const bool counting = (state == INJ_QUARTERS || state == INJ_WEEKS) && (entry.status & COUNTMASK) != 0;
    return entry.key != INJ_FREEKEY && (counting || entry.status == INJ_SEASON || entry.status == INJ_HURT);
}

// Returns 1 when an injury was entered, 0 for a kicker or punter, and -1 otherwise.
int32_t INJ_rollontackle(ActorRecord* actor)
{
    if (neverhurt(actor->ownposition)) return 0;
    if (marks.thisplay != 0 || actor->injury == NEVERHURT) return -1;
    // Speed adds to the risk and every 8 points of the injury value take 1 away. Speed 80 and
    // injury 80 give 270; if the draw runs from 0 to 269, 28 results lie above 241, about one in
    // ten.
    const int32_t span = 200 + actor->speed - actor->injury / 8;
    // A span of zero or less would turn into a huge number as unsigned, so it counts as a draw of
    // 0.
    const int32_t r = span > 0 ? static_cast<int32_t>(RAND_range(static_cast<uint32_t>(span))) : 0;
    if (r <= 241) return -1;
    const int32_t kind = GAME_state.kind;
    const int32_t group = INJ_drawgroup(kind == 5 || kind == 6 ? 2 : static_cast<int32_t>(INJ_GROUPS));
    const int32_t id = INJ_drawid(group);
    const int32_t side = actor->team & 1;
    const int32_t slot = rosterslot(actor);
    if (slot < 0 || enter(side, slot, id) < 0) return -1;
    APP_report("INJURY %d %d %d\n", side, slot, id);
    // Set only once the entry is in the list, since INJ_afterplay will read it through the marks.
    marks.thisplay = 1;
    return 1;
}

int32_t INJ_rollforplayer(int32_t side, int32_t slot)
{
    if (!validside(side) || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return -1;
    const uint8_t* record = GAME_teams[side].players[slot];
    const int32_t durability = record[PLAYER_RATINGS + INJURY_RATING];
    if (neverhurt(record[PLAYER_POSITION]) || durability >= 250) return -1;
    // A higher durability means fewer injuries: at 200, the 56 draws from 200 to 255 let one
    // through. From 250 up the player is exempt.
    if (static_cast<int32_t>(RAND_range(256)) < durability) return -1;
    const int32_t id = INJ_drawid(INJ_drawgroup(static_cast<int32_t>(INJ_GROUPS)));
    return enter(side, slot, id);
}

void INJ_pickduration(int32_t side, int32_t entry)
{
    // The range has to be checked here, because the entry functions would wrap a bad index onto
    // another player's entry.
    if (!validside(side) || entry < 0 || entry >= static_cast<int32_t>(INJ_PERSIDE)) return;
    decide(side, entry);
}

int32_t INJ_checkplayer(ActorRecord* actor, int32_t)
{
    return actor != nullptr && INJ_isinjured(actor) != 0 ? 1 : 0;
}

int32_t INJ_isinjured(const ActorRecord* actor)
{
    // Team numbers above 1 are turned away before rosterslot masks them down to a real side.
    if (actor == nullptr || actor->team > 1) return 0;
    const int32_t slot = rosterslot(actor);
    return slot >= 0 && INJ_canplay(actor->team, slot) == 0 ? 1 : 0;
}

int32_t INJ_canplay(int32_t side, int32_t slot)
{
    // A side or slot out of range counts as able to play.
    if (!validside(side) || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return 1;
    const uint16_t key = GAME_teams[side].keys[slot];
    for (uint32_t n = 0; n < INJ_PERSIDE; ++n) {
        InjuryEntry e = INJ_gameentry(side, static_cast<int32_t>(n));
        if (INJ_live(e) && e.key == key) return 0;
    }
    return 1;
}

int32_t INJ_entryfield(InjuryEntry entry, int32_t field)
{
    switch (field) {
    case INJFIELD_BODYPART:
        return INJ_bodypart(entry.id);
    case INJFIELD_ID:
    // The name field gives the id as well, not a text.
    case INJFIELD_NAME:
        return entry.id;
    case INJFIELD_KEY:
        return entry.key;
    case INJFIELD_STATUS:
        return entry.status;
    case INJFIELD_GROUP:
        return INJ_groupof(entry.id);
    default:
        return INJ_NONE;
    }
}

int32_t INJ_getinjury(int32_t side, int32_t n, int32_t field)
{
    if (!validside(side) || n < 0) return INJ_NONE;
    // With a season loaded, its own list answers in place of the game's four entries.
    if (INJ_seasonloaded() != 0) return INJ_seasonnth(GAME_teams[side].info[0], n, field);
    for (uint32_t i = 0; i < INJ_PERSIDE; ++i) {
        InjuryEntry e = INJ_gameentry(side, static_cast<int32_t>(i));
        // n counts live entries only: with entries 0 and 2 live, n of 1 gives entry 2.
        if (INJ_live(e) && n-- == 0) return INJ_entryfield(e, field);
    }
    return INJ_NONE;
}

void INJ_enable()
{
    GAME_state.injurieson = 1;
}

void INJ_disable()
{
    // Only new injuries are blocked; those already in the lists still keep players out.
    GAME_state.injurieson = 0;
}

void INJ_afterplay()
{
    if (marks.thisplay != 0 && validside(marks.side)) {
        stoppage();
        return;
    }
    marks.thisplay = 0;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < static_cast<int32_t>(INJ_PERSIDE); ++n) {
            InjuryEntry e = INJ_gameentry(side, n);
            if (e.key == INJ_FREEKEY || e.status != INJ_HURT) continue;
            // Lighter ids are decided sooner. For id 10, 35 of the draws 0 to 45 pass, and the two
            // bits cut that to about one in five per play. Ids of 45 and up never pass and wait
            // for the quarter step.
            if (e.id < static_cast<int32_t>(RAND_range(46)) && (RAND_next() & 0xC0) == 0) decide(side, n);
        }
}

void INJ_quarterstep()
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < static_cast<int32_t>(INJ_PERSIDE); ++n) {
            InjuryEntry e = INJ_gameentry(side, n);
            if (e.key == INJ_FREEKEY) continue;
            if (e.status == INJ_HURT) {
                // The sum is at least 46, so ids up to 45 are always decided here. For id 85, the
                // draws from 40 to 79 pass, which is half.
                if (e.id < static_cast<int32_t>(RAND_range(80)) + 46) decide(side, n);
            } else if ((e.status & STATEMASK) == INJ_QUARTERS) {
                // A length decided just above is not counted down in the same step, so it begins
                // with the next quarter.
                const uint8_t count = e.status & COUNTMASK;
                INJ_setgameentry(side, n,
                                 count <= 1 ? InjuryEntry{INJ_FREEKEY, 0, 0}
                                            : InjuryEntry{e.key, e.id, static_cast<uint8_t>(e.status - 1)});
            }
        }
}

int32_t INJ_thisplay()
{
    return marks.thisplay;
}

int32_t INJ_cartedoff()
{
    // Unlike the play mark, this keeps its value until the next stoppage or a reset.
    return marks.cartedoff;
}

void INJ_resetmarks()
{
    // Clears only the marks; the injury lists stay as they are.
    marks = {};
}

// The injury report's wait: its ticks, and the hold while the cart drives.
void MSG_injurywait(FieldEvent* event)
{
    // An argument of zero or less still waits one tick.
    event->ticks = static_cast<int16_t>(event->args[0] > 0 ? event->args[0] : 1);
}

// The animation groups are resident in this build: the lying animation is
// ready once the fallen player's banks hold it, and the caller starts it.
int32_t INJ_fallanimation(const ActorRecord* actor)
{
    if (actor == nullptr || actor->figure == nullptr) return 0;
    return ANIM_variants(actor->figure, INJ_LYINGANIM)->count > 0 ? 1 : 0;
}

int32_t INJ_animready(const ActorRecord* actor)
{
    return INJ_fallanimation(actor);
}
