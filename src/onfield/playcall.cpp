// The computer sides' decisions: the situation table a coach script reads,
// what each kind of answer means to game flow, the weighted draw from a play
// set, the history of plays each side has faced, and the two sides' human
// controllers.
#include "onfield/playcall.h"

#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/usercontrol.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "plays/records.h"

// Makes the computer sides' choices by describing the game as a table of numbers, running a coach
// script and translating its answer. A decision fills CAI_state.situation, calls CAI_runscript,
// and turns the answer kind and CAI_state.answervalue into a play, a clock action or a penalty
// choice. When the answer names a play set, CAI_pickplay draws from it by weight, and for the
// defence CAI_repeatcheck first looks through the history that CAI_recordplay keeps. Both sides
// share the one table and answer value, so a decision must be finished before the next one starts.
int32_t CAI_offencecontroller = 0;
int32_t CAI_defencecontroller = 0;
int32_t CAI_gamecontroller = 0;
// The starting repeat chances equal those of level 1 in CAI_setrepeatchances.
CoachState CAI_state = {{}, {}, 0, 0, {}, {}, 0, {30, 60, 90}};

namespace {

// A yard is 1 << 20: sixteen sixteenths, each a whole unit in 16.16.
constexpr int32_t YARDSHIFT = 20;
constexpr uint8_t OUTCOME_TURNOVER = 0x02;
constexpr uint8_t OUTCOME_DOWNS = 0x04;
constexpr uint8_t OUTCOME_FIRSTDOWN = 0x08;

// The 0x40 bit keeps slot 0 (0x40) apart from the plain 0 that means no human plays for the side.
int32_t firstcontroller(int32_t side)
{
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i)
        if (USER_slotteam(USER_listslot(i)) == side) return 0x40 | USER_listslot(i);
    return 0;
}

// The kind's entries 19 and 24-27, the declined outcome's down and, for the
// defence, its distance to the goal line.
void penaltyentries(int16_t* t, bool offence)
{
    const PlayOutcome& declined = GAME_outcomes[0];
    const PlayOutcome& accepted = GAME_outcomes[1];
    t[19] = static_cast<int16_t>(PEN_pendingrecord()->kind);
    t[24] = static_cast<int16_t>(offence ? accepted.score - declined.score : declined.score - accepted.score);
    // Adding half a yard before the shift rounds to the nearest yard. A ball at yard 20 if
    // declined and 10 if accepted gives 10 for either side.
    t[25] = static_cast<int16_t>((declined.bally - accepted.bally + (1 << (YARDSHIFT - 1))) >> YARDSHIFT);
    // This must come before entry 3 is replaced below, because it falls back on the down that
    // fill() stored there.
    t[26] = t[3];
    if (offence && GAME_play.down > 1 && accepted.down >= 1) t[26] = accepted.down;
    if (((declined.flags | accepted.flags) & (OUTCOME_TURNOVER | OUTCOME_DOWNS)) != 0) {
        const bool turned = (GAME_play.flags & PLAY_TURNOVER) != 0;
        const bool declineddowns = (declined.flags & OUTCOME_DOWNS) != 0;
        const bool accepteddowns = (accepted.flags & OUTCOME_DOWNS) != 0;
        t[27] = 0;
        if (offence) {
            if (turned)
                t[27] = (accepted.flags & OUTCOME_TURNOVER) != 0 ? 1 : 0;
            else
                t[27] = declineddowns && !accepteddowns ? 1 : 0;
        } else if (turned) {
            t[27] = (accepted.flags & OUTCOME_TURNOVER) != 0 ? -1 : 0;
        } else if (accepteddowns != declineddowns) {
            // For the defence, 1 means that only accepting brings the downs flag and -1 that only
            // declining does.
            t[27] = accepteddowns ? 1 : -1;
        }
    }
    t[3] = (declined.flags & OUTCOME_FIRSTDOWN) != 0 ? 1 : declined.down;
    if (!offence) t[5] = static_cast<int16_t>(50 - (declined.bally >> YARDSHIFT));
}

void fill(bool offence, int16_t kind)
{
    int16_t* t = CAI_state.situation;
    const InGameTeam& off = GAME_teams[GAME_play.offence & 1];
    const InGameTeam& def = GAME_teams[GAME_play.defence & 1];
    const int32_t length = GAME_state.quarterlength;
    const int16_t period = GAME_state.period;
    // Entries 0 to 2 take the offence's view whichever side asks: -7 in entry 2 tells both that
    // the offence trails by 7.
    t[0] = off.timeouts;
    t[1] = def.timeouts;
    t[2] = static_cast<int16_t>(off.score - def.score);
    const int16_t down = GAME_play.down;
    // The script sees an ordinary down in place of -1 and 0; entries 16 and 17 tell it which of
    // the two it was.
    t[3] = down == -1 ? 1 : down == 0 ? (offence ? 4 : 1) : down;
    t[4] = static_cast<int16_t>((GAME_play.firstdown - GAME_play.line) >> YARDSHIFT);
    // Counts yards to the far goal line from a midfield origin: a line at yard 30 gives 20, one at
    // yard -30 gives 80.
    t[5] = static_cast<int16_t>(50 - (GAME_play.line >> YARDSHIFT));
    t[6] = period;
    t[7] = GAME_state.timeleft;
    t[8] = static_cast<int16_t>(t[7] + (period == 1 || period == 3 ? length : 0));
    // Time left in the half, then in the four periods. With 300 a quarter and 120 left in period
    // 2, entry 8 is 120 and entry 9 is 120 + 2 * 300 = 720.
    t[9] = static_cast<int16_t>(t[7] + (period >= 1 && period <= 3 ? (4 - period) * length : 0));
    t[10] = static_cast<int16_t>(RAND_range(100));
    t[11] = static_cast<int16_t>(RAND_range(100));
    t[12] = GAME_state.playclock;
    t[13] = static_cast<int16_t>(GAME_play.ballspotx >> 16);
    t[14] = 0;
    t[15] = (GAME_play.flags & PLAY_GAMECLOCK) != 0 ? 1 : 0;
    t[16] = down == -1 ? 1 : 0;
    t[17] = down == 0 ? 1 : 0;
    t[18] = GAME_play.nohuddle;
    t[19] = 0;
    t[20] = 0;
    // Entry 20 depends on the question: the defence gets the offence's formation kind, while the
    // offence gets its own play's low 13 bits for a formation, or before the snap the defence's
    // formation kind for a play or audible.
    if (!offence)
        t[20] = CAI_formationkind();
    else if (kind == CAI_FORMATION)
        t[20] = static_cast<int16_t>(PLAY_playword(off.currentplay) & 0x1FFF);
    else if ((kind == CAI_PLAY || kind == CAI_AUDIBLE) && (GAME_play.flags & PLAY_PRESNAP) != 0)
        t[20] = PLAY_formationkind(PLAY_getformation(1, def.currentformation)) & 7;
    t[21] = (offence ? off : def).info[0];
    t[22] = GAME_play.offenceplay;
    t[23] = static_cast<int16_t>(GAME_play.defenceplay & 0x1FFF);
    // Runs last because it replaces entries 3, 5 and 19 set above.
    if (kind == CAI_PENALTY) penaltyentries(t, offence);
}

// Kinds 0 and 2 of either side: a pick from a set or an explicit play.
int32_t playanswer(uint8_t answer, int32_t side)
{
    if (answer == CAI_PICK) return CAI_pickplay(side);
    if (answer == CAI_EXPLICIT) return CAI_state.answervalue;
    return -1;
}

int16_t audible(uint8_t answer, int32_t side)
{
    int32_t play = playanswer(answer, side);
    // The top bit marks an audible, so play 0x0123 returns as 0x8123, a negative int16_t. Callers
    // must test for 0, not for a negative value, to see that there is none.
    return play < 0 ? int16_t{0} : static_cast<int16_t>(play | 0x8000);
}

// Kind 4: by the answer value whatever the answer kind; 254 declines.
int16_t penaltyanswer(int32_t controller)
{
    // 252 and 253 become 254 and 255 only for a side without a human controller; with one they
    // give -1. 254 and 255 pass through for both.
    switch (CAI_state.answervalue) {
    case 252:
        return controller != 0 ? int16_t{-1} : int16_t{254};
    case 253:
        return controller != 0 ? int16_t{-1} : int16_t{255};
    case 254:
    case 255:
        return static_cast<int16_t>(CAI_state.answervalue);
    default:
        return -1;
    }
}

// The defence's weight ramp from its play-call rating: falling weights at
// rating 0, rising ones at 29.
void ramp(uint8_t* weights, uint32_t count)
{
    const InGameTeam& off = GAME_teams[GAME_play.offence & 1];
    const bool pass = off.currentplay.data != nullptr && (PLAY_playword(off.currentplay) & 0x6000) == 0x2000;
    const int32_t r = GAME_teams[GAME_play.defence & 1].playcallratings[pass ? 1 : 0];
    // The count must not be 0 here; CAI_drawweights returns early for an empty set.
    const int32_t e = 100 / static_cast<int32_t>(count);
    for (uint32_t j = 0; j < count; ++j) {
        const int32_t g = 100 - static_cast<int32_t>(j) * e;
        const int32_t h = static_cast<int32_t>(j + 1) * e;
        // Slides from g to h as the rating goes from 0 to 29. Four plays at rating 14 start with g
        // = 100 and h = 25, so the first weight is 100 - 14 * 75 / 29 = 64.
        weights[j] = static_cast<uint8_t>(g - r * (g - h) / 29);
    }
}

// Against a repeated play the second half's weight moves half over to the
// first half, which answers it; no weight goes beyond 90.
void react(uint8_t* weights, uint32_t count)
{
    // With an odd count the last weight is left alone. A pair of 70 and 60 becomes 100 and 30,
    // then the cap makes it 90 and 40, so the pair's sum is kept.
    const uint32_t m = count / 2;
    for (uint32_t j = 0; j < m; ++j) {
        const uint8_t half = weights[j + m] / 2;
        weights[j] = static_cast<uint8_t>(weights[j] + half);
        weights[j + m] = static_cast<uint8_t>(weights[j + m] - half);
        if (weights[j] > 90) {
            weights[j + m] = static_cast<uint8_t>(weights[j + m] + weights[j] - 90);
            weights[j] = 90;
        }
    }
}

} // namespace

void USER_findteamcontrollers()
{
    // Clearing both first leaves 0 for a side whose human flag is off or whose team has no slot
    // listed.
    CAI_offencecontroller = CAI_defencecontroller = 0;
    if ((GAME_play.flags & PLAY_HUMANDEFENCE) != 0) CAI_defencecontroller = firstcontroller(GAME_play.defence);
    if ((GAME_play.flags & PLAY_HUMANOFFENCE) != 0) CAI_offencecontroller = firstcontroller(GAME_play.offence);
}

void CAI_init()
{
    CAI_state.block = PLAY_coachblock();
    CAI_gamecontroller = 0x40;
    // Zero counts are enough to empty the histories, since CAI_repeatcheck never reads past them.
    CAI_state.historycount[0] = CAI_state.historycount[1] = 0;
}

void CAI_setrepeatchances(uint8_t level)
{
    static constexpr uint8_t CHANCES[3][3] = {{15, 30, 45}, {30, 60, 90}, {40, 70, 90}};
    // An unknown level keeps the chances already set.
    if (level > 2) return;
    for (uint32_t i = 0; i < 3; ++i)
        CAI_state.repeatchances[i] = CHANCES[level][i];
}

void CAI_offencesituation(int16_t kind)
{
    fill(true, kind);
}

void CAI_defencesituation(int16_t kind)
{
    fill(false, kind);
}

int16_t CAI_offencedecision(int16_t kind)
{
    if (kind < CAI_PLAY || kind > CAI_PENALTY) return -1;
    CAI_offencesituation(kind);
    // Scripts 0 to 4 answer the offence by kind; the defence's own start at 5.
    const uint8_t answer = CAI_runscript(static_cast<uint32_t>(kind));
    switch (kind) {
    case CAI_PLAY:
        return static_cast<int16_t>(playanswer(answer, 0));
    case CAI_FORMATION:
        return CAI_state.situation[20];
    case CAI_AUDIBLE:
        return audible(answer, 0);
    case CAI_CLOCK:
        if (answer != CAI_EXPLICIT) return -1;
        // Answers 252 to 254 act only by changing GAME_play and still return -1; 255 alone is
        // passed to the caller, as -2.
        switch (CAI_state.answervalue) {
        case 252:
            GAME_play.snaptime = 40;
            return -1;
        case 253:
            GAME_play.flags |= PLAY_RUNDOWN;
            return -1;
        case 254:
            GAME_play.flags |= PLAY_HURRYUP;
            return -1;
        case 255:
            return -2;
        default:
            return -1;
        }
    default:
        USER_findteamcontrollers();
        return penaltyanswer(CAI_offencecontroller);
    }
}

int16_t CAI_defencedecision(int16_t kind)
{
    if (kind < CAI_PLAY || kind > CAI_PENALTY) return -1;
    CAI_defencesituation(kind);
    // Both sides decide on a penalty with the offence's script.
    const uint8_t answer = CAI_runscript(kind == CAI_PENALTY ? 4u : 5u + static_cast<uint32_t>(kind));
    switch (kind) {
    case CAI_PLAY:
        return static_cast<int16_t>(playanswer(answer, 1));
    case CAI_FORMATION:
        return -1;
    case CAI_AUDIBLE:
        return audible(answer, 1);
    case CAI_CLOCK:
        return answer == CAI_EXPLICIT ? int16_t{-2} : int16_t{-1};
    default:
        // Uses the controller as USER_findteamcontrollers last left it. The offence's penalty
        // decision makes that call, so it should come first, or the caller must make the call
        // itself.
        return penaltyanswer(CAI_defencecontroller);
    }
}

void CAI_drawweights(int32_t side, ByteSpan set, uint8_t react_, uint8_t* weights)
{
    // The caller's buffer must hold one byte for each play in the set; an empty set leaves it
    // untouched.
    const uint32_t count = PLAY_playsetcount(set);
    if (count == 0) return;
    // An entry 0 with no weight and a zero byte after it asks the defence to
    // rank the set by its rating while the plays are applied.
    if (side == 1 && BYTES_u8(set, 6) == 0 && BYTES_u8(set, 7) == 0 && (GAME_play.flags & PLAY_PRESNAP) != 0)
        ramp(weights, count);
    else
        for (uint32_t i = 0; i < count; ++i)
            weights[i] = PLAY_playsetitem(set, i).weight;
    if (react_ == 1) react(weights, count);
}

int32_t CAI_pickplay(int32_t side)
{
    const ByteSpan set = PLAY_getplayset(side, CAI_state.answervalue);
    const uint32_t count = PLAY_playsetcount(set);
    if (count == 0) return -1;
    auto* weights = static_cast<uint8_t*>(MEM_alloc(0, count));
    if (weights == nullptr) return -1;
    // Only the defence reacts to repeats, by checking the offence's current play against its own
    // history.
    const uint8_t react_ = side == 1 ? CAI_repeatcheck(static_cast<uint16_t>(GAME_play.offenceplay)) : 0;
    CAI_drawweights(side, set, react_, weights);
    ASGN_setchoices(count, weights);
    const uint32_t drawn = ASGN_drawchoice();
    // Freed only after the draw, so it doesn't matter whether ASGN_setchoices keeps the pointer.
    MEM_free(0, weights);
    return PLAY_playsetitem(set, drawn).play;
}

void CAI_recordplay(uint16_t play)
{
    if (GAME_play.down == -1) return;
    // Filed under the defence, because the history holds the plays a side has faced, not those it
    // ran.
    const int32_t side = GAME_play.defence & 1;
    uint16_t* h = CAI_state.history[side];
    // Goes from the oldest entry down so that each is copied before it is overwritten; the oldest
    // drops out when the history is full.
    for (uint32_t i = CAI_HISTORY - 1; i > 0; --i)
        h[i] = h[i - 1];
    h[0] = play;
    if (CAI_state.historycount[side] < CAI_HISTORY) ++CAI_state.historycount[side];
}

uint8_t CAI_repeatcheck(uint16_t play)
{
    const int32_t side = GAME_play.defence & 1;
    const uint32_t count = CAI_state.historycount[side];
    uint32_t a = 0, t = 0;
    // Counts matches in the newest 16 plays as t and in the newest 8 as a. One match at index 10
    // gives level 0, one at index 3 gives level 1, and three in the newest 8 give level 2: chances
    // of 30, 60 and 90 at the starting values.
    for (uint32_t i = 0; i < 16 && i < count; ++i)
        if (CAI_state.history[side][i] == play) {
            ++t;
            if (i < 8) ++a;
        }
    CAI_state.repeatcount = static_cast<uint8_t>(a);
    int32_t level = -1;
    if (a >= 3 || t >= 5)
        level = 2;
    else if (a >= 1 || t >= 3)
        level = 1;
    else if (t >= 1)
        level = 0;
    if (level < 0) return 0;
    return RAND_range(100) < CAI_state.repeatchances[level] ? 1 : 0;
}

uint8_t CAI_formationkind()
{
    const int16_t index = GAME_play.offenceformation;
    // The first entry of formations is the count, so an index of that size or more has no
    // formation and gives kind 0, as -1 does.
    if (index == -1 || index >= GAME_teams[GAME_play.offence & 1].formations[0]) return 0;
    return PLAY_formationkind(PLAY_getformation(0, index)) & 0x0F;
}
