// The defence's coverage planner: the analysis of a live play that the zone
// and man coverage handlers read (receiver order, coverage zones, reaction
// codes), the jam and fake-out checks, and the timing helpers beside it.
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/lineup.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/records.h"

#include <utility>

namespace {

// Keeps ONF_play.analysis current during a live play and answers questions from it. ASGN_coverinit
// resets the analysis, then ASGN_coverplan advances its timers by VIEW_frameticks and refreshes
// receiver order, zones and reaction codes as they run out. ASGN_reaction reads that state
// together with the carrier and the ball, while ASGN_leapchance and ASGN_jamchance roll against
// ratings and write the outcome into the defender. They share snapticks: it triggers the one
// ordering of receivers and shuts out jams once it leaves zero.
constexpr int32_t YARD = 0x100000;
constexpr int32_t ORDER_TICKS = 40;
constexpr int32_t ZONE_TICKS = 12;
constexpr int32_t REACTION_TICKS = 10;
constexpr uint8_t JAM = 60;
constexpr uint8_t SPIN = 20, JUKE = 57;
// The working word of the carrier's juke cut that marks the juke as having
// fooled a defender already (0 = not yet).
constexpr int JUKE_MARK = 6;

bool turnover()
{
    return (GAME_play.flags & PLAY_TURNOVER) != 0;
}

bool passavailable()
{
    return (GAME_play.flags & PLAY_PASSPLAY) != 0;
}

int32_t ballx()
{
    return ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx;
}

void zone(uint32_t index, int32_t ymin, int32_t ymax, int32_t xmin, int32_t xmax)
{
    // The zone record takes the upper y bound first, the reverse of this function's parameter
    // order.
    ONF_play.analysis.zones[index] = {ymax, ymin, xmin, xmax};
}

// Whole-unit sum of the ratings a jam compares.
int32_t jamstrength(const ActorRecord* actor)
{
    return actor->strength + actor->acceleration + actor->speed;
}

} // namespace

// Leaves the zone and reaction timers at zero, so the first live ASGN_coverplan refreshes both at
// once. The closing call does nothing unless the ball is already live.
void ASGN_coverinit()
{
    PlayAnalysis& analysis = ONF_play.analysis;
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t slot = 0; slot < 11; ++slot)
            analysis.receiverorder[side][slot] = slot;
    for (uint8_t& code : analysis.coverage)
        code = 0;
    // The receiver-role table from the offence's play; nothing fills the rest.
    for (uint8_t& role : analysis.defenceroles)
        role = ANALYSIS_NONE;
    for (uint8_t& slot : analysis.roleslots)
        slot = ANALYSIS_NONE;
    int16_t side = GAME_play.offence;
    for (uint32_t place = 0; place < 5 && (side == 0 || side == 1); ++place) {
        uint8_t receiver = PLAY_receiver(GAME_teams[side].currentplay, place);
        // The low nibble is the slot and a zero high nibble means no receiver: 0x13 gives slot 3,
        // while 0x03 leaves the place at ANALYSIS_NONE.
        if ((receiver & 0xF0) != 0 && (receiver & 0x0F) < 11) analysis.roleslots[place] = receiver & 0x0F;
    }
    analysis.deep[0] = analysis.deep[1] = ACT_NOREF;
    analysis.snapticks = 0;
    analysis.zoneticks = 0;
    analysis.reactionticks = 0;
    analysis.plan[PLAN_TURNOVER] = turnover() ? 1 : 0;
    analysis.plan[PLAN_SIDE] = GAME_play.ballspotx <= 0 ? 10 : 0;
    bool humanoffence = (GAME_play.flags & PLAY_HUMANOFFENCE) != 0;
    // ASGN_reaction adds this to the holding time it waits for, so the extra 4 delays code 6
    // against a computer offence.
    analysis.plan[PLAN_RANDOM] = static_cast<uint8_t>(humanoffence ? RAND_range(6) : 4 + RAND_range(10));
    ASGN_coverplan();
}

void ASGN_choosedeep()
{
    ONF_play.analysis.snapticks = 0;
    ONF_play.analysis.reactionticks = 0;
}

void ASGN_coverplan()
{
    if ((GAME_play.flags & PLAY_BALLLIVE) == 0) return;
    ASGN_resetreadslots();
    PlayAnalysis& analysis = ONF_play.analysis;
    int32_t before = analysis.snapticks;
    analysis.snapticks += VIEW_frameticks;
    // Testing the crossing, not equality, makes the sort run once even when a long frame jumps
    // past 40, as from 39 to 42.
    if (before < ORDER_TICKS && analysis.snapticks >= ORDER_TICKS) ASGN_orderreceivers();
    analysis.zoneticks -= VIEW_frameticks;
    if (analysis.zoneticks <= 0) {
        analysis.zoneticks = ZONE_TICKS;
        ASGN_setzones();
    }
    STEER_plan();
    analysis.reactionticks -= VIEW_frameticks;
    if (analysis.reactionticks <= 0)
        analysis.reactionticks = STEER_reactioncodes() != 0 ? 3 * REACTION_TICKS : REACTION_TICKS;
}

// Bubble-sorts the side's slots by ascending x at the moment of the call. An empty slot counts as
// x 0, and slots with equal x keep their order.
void ASGN_orderreceivers()
{
    int16_t side = GAME_play.offence;
    if (side < 0 || side > 1) return;
    uint8_t* order = ONF_play.analysis.receiverorder[side];
    auto x = [&](uint8_t slot) {
        ActorRecord* actor = ACT_lookup(side, slot);
        return actor != nullptr ? actor->figure->x : 0;
    };
    for (uint32_t pass = 0; pass < 10; ++pass)
        for (uint32_t i = 0; i + 1 < 11 - pass; ++i)
            if (x(order[i]) > x(order[i + 1])) std::swap(order[i], order[i + 1]);
}

void ASGN_setzones()
{
    // The inner borders shift by only a third of the ball's x; the outer edges stay at 25 yards
    // either side.
    int32_t c = ballx() / 3;
    int32_t line = GAME_play.line;
    static constexpr uint32_t FIRST[3] = {0, 2, 5};
    for (int32_t n = 2; n <= 4; ++n) {
        int32_t w = 50 * YARD / n;
        for (int32_t j = 0; j < n; ++j) {
            // The deep zones for 2, 3 and 4 defenders start at indexes 0, 2 and 5. Neighbours
            // overlap by 4 yards: with n = 2 and c = 0 they run from -25 to 2 and from -2 to 25.
            int32_t xmin = j == 0 ? -25 * YARD : c - 27 * YARD + j * w;
            int32_t xmax = j == n - 1 ? 25 * YARD : c - 23 * YARD + (j + 1) * w;
            zone(FIRST[n - 2] + static_cast<uint32_t>(j), line + 7 * YARD, 60 * YARD, xmin, xmax);
        }
    }
    // Near the end of the field the upper bounds become fixed values. A line at 20 yards gives
    // flats from 17 to 28, one at 46 gives 42 to 56.
    bool deepflat = line > 45 * YARD;
    int32_t flatmin = line - (deepflat ? 4 : 3) * YARD;
    int32_t flatmax = deepflat ? 56 * YARD : line + 8 * YARD;
    int32_t curlmax = line > 42 * YARD ? 57 * YARD : line + 12 * YARD;
    zone(9, flatmin, flatmax, -25 * YARD, c - 8 * YARD);
    zone(10, flatmin, flatmax, c + 8 * YARD, 25 * YARD);
    zone(11, line - 7 * YARD, curlmax, -25 * YARD, c - 8 * YARD);
    zone(12, line - 7 * YARD, curlmax, c + 8 * YARD, 25 * YARD);
}

// Picks the code from the first rule that fits, so the order of the tests matters: kick plays come
// before the slot 0 carrier, and he before other carriers. The ball state counts only when nobody
// carries the ball.
int32_t ASGN_reaction(const ActorRecord* actor)
{
    const ActorRecord* carrier = ONF_play.carrier;
    if (carrier != nullptr) {
        if ((GAME_play.flags & PLAY_KICKPLAY) != 0) return 7;
        if (carrier->team == GAME_play.offence && carrier->slot == 0) {
            if (!passavailable() && ONF_play.heldticks > 10) return 7;
            if (carrier->figure->y <= GAME_play.line - 3 * YARD) {
                int32_t x = carrier->figure->x;
                return x > 3 * YARD || x < -3 * YARD ? 1 : 0;
            }
            int32_t ahead = ANGLE_fold(ACT_getfacing(carrier), 0);
            return ahead >= -1023 && ahead <= 1023 ? 3 : 0;
        }
        if (passavailable()) return 2;
        static constexpr int32_t SKILLTICKS[3] = {20, 10, 0};
        int16_t skill = GAME_sideskill(GAME_play.offence);
        // A higher skill of the offence's side shortens the wait. The 30 is added once even if
        // both its conditions hold: skill 1, random 4 and a deep defender give 10 + 4 + 30 = 44,
        // so code 6 starts at held tick 45.
        int32_t threshold = SKILLTICKS[skill < 0 ? 0 : skill > 2 ? 2 : skill] + ONF_play.analysis.plan[PLAN_RANDOM];
        uint8_t code = actor->slot < 11 ? ONF_play.analysis.coverage[actor->slot] : 0;
        int32_t ref = ACT_ref(actor);
        bool deep = ref != ACT_NOREF && (ONF_play.analysis.deep[0] == ref || ONF_play.analysis.deep[1] == ref);
        if (deep || code == 5) threshold += 30;
        if (code == 6) threshold += 5;
        if (code == 4) threshold += 6;
        return ONF_play.heldticks > threshold ? 6 : 0;
    }
    switch (ONF_play.ballstate) {
    case BALL_PASSED:
        return 5;
    case BALL_PUNTED:
    case BALL_SNAPPED:
        return 0;
    case BALL_PITCHED:
        if ((GAME_play.flags & PLAY_KICKPLAY) != 0) return 7;
        return passavailable() ? 2 : 0;
    default:
        return 7;
    }
}

void ASGN_leapchance(ActorRecord* defender, int32_t distance)
{
    ActorRecord* carrier = ONF_play.carrier;
    if (carrier == nullptr || carrier == defender) return;
    uint8_t opcode = carrier->queue[0].opcode;
    bool juke = opcode == JUKE;
    if (!juke && !(opcode == SPIN && carrier->scratch[0] == 1)) return;
    // Only a defender at a greater y than the carrier and less than 4 yards away can be fooled.
    if (carrier->figure->y >= defender->figure->y || distance >= 4 * YARD) return;
    uint32_t kind, ticks;
    if (juke) {
        if (carrier->scratch[JUKE_MARK] != 0 || carrier->agility <= 153) return;
        // Every further cut of the play halves the chance.
        uint32_t cuts = ONF_play.call.jukes > 1 ? ONF_play.call.jukes : 1;
        // Awareness 100 gives 39 + 5 = 44 percent on the first cut and 22 on the second; past
        // eight cuts it is zero.
        int32_t chance = cuts > 8 ? 0 : ((255 - defender->awareness) * 65 / 255 + 5) >> (cuts - 1);
        if (static_cast<int32_t>(RAND_range(100)) >= chance) return;
        kind = REACT_AHEADOFCARRIER;
        // The agility test above keeps this term from going negative before the unsigned cast; it
        // runs from 0 at 154 to 12 at 255.
        ticks = RAND_range(6) + static_cast<uint32_t>((carrier->agility * 100 / 255 - 60) * 12 / 40);
        carrier->scratch[JUKE_MARK] = 1;
    } else {
        // Equal ratings give 8 + 4 = 12 chances in 22. The 256 keeps the shifted value from going
        // negative.
        int32_t odds = ((carrier->agility - defender->awareness + 256) >> 5) + 4;
        if (static_cast<int32_t>(RAND_range(22)) >= odds) return;
        kind = REACT_KEEPFACING;
        ticks = 8;
    }
    defender->flags2 |= ACTF2_REACTION;
    // The reaction kind goes in the upper 16 bits and its duration in the lower 16.
    defender->scratch[7] = static_cast<int32_t>(kind << 16 | ticks);
}

// Rolls for a jam only while snapticks is still zero. On success the jam entry goes in front of
// the defender's queue and the answer is 1; otherwise the queue is untouched.
int32_t ASGN_jamchance(ActorRecord* actor, int32_t receiverslot, int32_t chance, int32_t side)
{
    if (ONF_play.analysis.snapticks != 0) return 0;
    if (static_cast<int32_t>(RAND_range(100)) >= chance) return 0;
    ActorRecord* receiver = ACT_lookup(GAME_play.offence, receiverslot);
    if (receiver == nullptr) return 0;
    int32_t d = jamstrength(receiver) - jamstrength(actor);
    // A defender at least as strong as the receiver needs no second roll. A lead of 160 gives 10,
    // so the random part must stay below 5; from 240 on, the lead alone reaches 15 and rules the
    // jam out.
    bool jam = d <= 0 || ((d < 255 ? d : 255) >> 4) + static_cast<int32_t>(RAND_range(actor->awareness / 18u)) < 15;
    if (!jam) return 0;
    AssignmentEntry entry = {JAM, {static_cast<uint8_t>(receiverslot), static_cast<uint8_t>(side), 0}};
    ASGN_pushfront(actor, &entry);
    return 1;
}

// Estimates the ticks until the ball reaches its landing point: 4096 when no landing is known, 0
// when it is nearly still. At speed 65536 it covers 15360 a tick, so a yard takes 68.
int32_t ASGN_stoppoint()
{
    if (!ONF_play.landingset || ONF_play.ball == nullptr) return 4096;
    DisplayObject* ball = ONF_play.ball;
    int32_t speed = PHYS_octdistance(BODY_vx(ball), BODY_vy(ball));
    if (speed < 256) return 0;
    int32_t distance = PHYS_octdistance(ONF_play.landing.x - ball->x, ONF_play.landing.y - ball->y);
    int32_t pertick = static_cast<int32_t>(static_cast<int64_t>(speed) * 60 / 256);
    return pertick != 0 ? distance / pertick : 0;
}

// The vector is the offset still to cover, not a field position. The fixed base gives even a zero
// rating some speed; rating 128 yields 25347, so one yard takes 41. The 64-bit arithmetic keeps
// the product from overflowing.
int32_t ASGN_timetoreach(const ActorRecord* actor, FieldVector vector)
{
    int64_t speed = (static_cast<int64_t>(actor->speed) * 128 + 113397) * 50 / 256;
    if (speed <= 0) return 0x7FFFFFFF;
    return static_cast<int32_t>(PHYS_octdistance(vector.x, vector.y) / speed);
}
