// Tackle attempts and what a successful one does: the strength by angle,
// move and setting, shed tacklers, jarred catches and forced fumbles.
#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/carry.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/rand.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// A carrier at the origin facing heading 0 and one tackler a yard away, without a snap. Headings
// run 4096 to the turn, clockwise from downfield, and each test changes only the commands, facings
// and ratings that the strength is computed from.
class TackleTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        rig->setup(onfieldtest::basic_config());
        carrier = offence(5);
        tackler = defence(5);
        place(carrier, 0, 0, 0);
    }

    // The tackler one yard from the carrier along the heading (0 ahead of him).
    void around(int32_t heading, int32_t facing)
    {
        // One entry for each octant of 512: heading 2048 is entry 4, directly behind the carrier.
        // A diagonal entry is a yard on both axes, so the distance there is more than a yard.
        static constexpr int32_t AT[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
        const int32_t* at = AT[(heading / 512) & 7];
        place(tackler, at[0] * YARD, at[1] * YARD, facing);
    }

    static void place(ActorRecord* actor, int32_t x, int32_t y, int32_t facing)
    {
        actor->figure->x = x;
        actor->figure->y = y;
        // Height is put back too, so a tackler lifted into the air by one case stands on the
        // ground in the next.
        actor->figure->z = 0;
        ACT_setfacing(actor, facing);
    }

    // The chance is preset to -1, so a test can tell a call that refused the tackle and left it
    // alone from one that set it.
    int32_t strength(int32_t* chance)
    {
        *chance = -1;
        return TACKLE_strength(carrier, tackler, chance);
    }

    ActorRecord* carrier = nullptr;
    ActorRecord* tackler = nullptr;
};

struct StrengthCase {
    const char* name;
    // The heading says where the tackler stands around the carrier. The facings are absolute: a
    // tackler at heading 0 looks straight at the carrier with 2048.
    int32_t heading, tacklerfacing, carrierfacing;
    uint8_t carrierop, carrierarg, tacklerop;
    int32_t tacklerz;
    bool tacklerdown;
    uint8_t style;
    int16_t skill;
    // These are two separate inputs: the first sets the play's flag for a human offence, the
    // second a flag on the carrier himself.
    bool humanoffence, steered;
    uint8_t position;
    uint16_t brokentackles;
    int16_t impact;
    // Face to face gives 53, the figure to read the other rows against: a tackler who is down has
    // 27, one behind the carrier 112.
    int32_t expected;
};

// Ratings 128 everywhere; the carrier a receiver unless said.
const StrengthCase STRENGTHS[] = {
    {"face to face", 0, 2048, 0, 0, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 53},
    {"side on", 0, 2048, 1024, 0, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 51},
    {"from behind past 1480", 0, 2048, 1536, 0, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 75},
    {"from behind past 1820", 0, 2048, 2048, 0, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 112},
    {"tackler facing 600 off", 0, 2648, 0, 0, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 45},
    {"tackler facing 900 off", 0, 2948, 0, 0, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 41},
    {"quarterback", 0, 2048, 0, 0, 0, 0, 0, false, 0, 1, false, false, 0, 0, 0, 59},
    {"halfback", 0, 2048, 0, 0, 0, 0, 0, false, 0, 1, false, false, 1, 0, 0, 45},
    {"broken tackles and impact", 0, 2048, 0, 0, 0, 0, 0, false, 0, 1, false, false, 3, 2, 90, 67},
    {"spin", 0, 2048, 0, 20, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 40},
    {"passing", 0, 2048, 0, 14, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 57},
    {"juke, tackler behind", 2048, 0, 0, 24, 0, 0, 0, false, 0, 1, false, false, 3, 0, 0, 99},
    {"stiff arm three octants off", 512, 2560, 0, 50, 1, 0, 0, false, 0, 1, false, false, 3, 0, 0, 53},
    {"tackler lunging", 0, 2048, 0, 0, 0, 31, 0, false, 0, 1, false, false, 3, 0, 0, 60},
    {"tackler diving", 0, 2048, 0, 0, 0, 5, 0, false, 0, 1, false, false, 3, 0, 0, 50},
    {"tackler in the air", 0, 2048, 0, 0, 0, 0, 0x10000, false, 0, 1, false, false, 3, 0, 0, 40},
    {"tackler down", 0, 2048, 0, 0, 0, 0, 0, true, 0, 1, false, false, 3, 0, 0, 27},
    {"arcade", 0, 2048, 0, 0, 0, 0, 0, false, 1, 1, false, false, 3, 0, 0, 46},
    {"PRO, human offence", 0, 2048, 0, 0, 0, 0, 0, false, 0, 0, true, false, 3, 0, 0, 45},
    {"PRO, computer offence", 0, 2048, 0, 0, 0, 0, 0, false, 0, 0, false, false, 3, 0, 0, 53},
    {"KORVAK, human offence", 0, 2048, 0, 0, 0, 0, 0, false, 0, 2, true, false, 3, 0, 0, 60},
    {"KORVAK, computer offence", 0, 2048, 0, 0, 0, 0, 0, false, 0, 2, false, false, 3, 0, 0, 53},
    {"carrier steered by a human", 0, 2048, 0, 0, 0, 0, 0, false, 0, 1, false, true, 3, 0, 0, 56},
};

TEST_F(TackleTest, StrengthByBranch)
{
    // Both actors are shared by all rows, so each pass writes every input again, even those a row
    // leaves at 0.
    for (const StrengthCase& c : STRENGTHS) {
        SCOPED_TRACE(c.name);
        around(c.heading, c.tacklerfacing);
        ACT_setfacing(carrier, c.carrierfacing);
        carrier->queue[0] = {c.carrierop, {c.carrierarg, 0, 0}};
        tackler->queue[0] = {c.tacklerop, {0, 0, 0}};
        tackler->figure->z = c.tacklerz;
        // A tackler counts as down when the bottom of his reach is 0; 8 stands for an upright one.
        tackler->reachbottom = c.tacklerdown ? 0 : 8;
        GAME_state.style = c.style;
        GAME_state.skill = c.skill;
        GAME_play.flags = c.humanoffence ? PLAY_HUMANOFFENCE : 0;
        carrier->flags = c.steered ? ACTF_HUMANSUSPENDED : 0;
        carrier->ownposition = c.position;
        ONF_play.brokentackles = c.brokentackles;
        carrier->impact = c.impact;
        uint32_t seed = RAND_getseed();
        int32_t chance = 0;
        EXPECT_EQ(strength(&chance), c.expected);
        // The chance belongs to the paired animation: a lunge, opcode 31, nearly rules it out with
        // 1, and everything else here leaves it at 100.
        EXPECT_EQ(chance, c.tacklerop == 31 ? 1 : 100);
        EXPECT_EQ(RAND_getseed(), seed) << "no draw without a move that can shed";
    }
}

TEST_F(TackleTest, NoTackleForPairedDownOrHiddenPlayers)
{
    around(0, 2048);
    int32_t chance = 0;
    // A carrier in any of these commands cannot be tackled: the strength is the marker -9999 and
    // the chance stays unset. A tackler in 53 is refused in the same way.
    for (uint8_t op : {26, 52, 53}) {
        carrier->queue[0] = {op, {0, 0, 0}};
        EXPECT_EQ(strength(&chance), -9999) << int{op};
        EXPECT_EQ(chance, -1);
    }
    carrier->queue[0] = {0, {0, 0, 0}};
    tackler->queue[0] = {53, {0, 0, 0}};
    EXPECT_EQ(strength(&chance), -9999);
    tackler->queue[0] = {0, {0, 0, 0}};
    GAME_state.kind = GAMEKIND_PRACTICE;
    ACT_sidehidden[1] = 1;
    EXPECT_EQ(strength(&chance), -9999);
    // Still in practice but with the side shown again, the tackle has its usual 53, so it is the
    // hidden side that refused it. This also resets a global before the next test.
    ACT_sidehidden[1] = 0;
    EXPECT_EQ(strength(&chance), 53);
}

// Draws a seed whose first draw below n is (or is not) 0.
uint32_t seedwhere(uint32_t n, bool zero)
{
    // The search has no upper limit and relies on a fitting seed turning up, so n must be above 1
    // when a non-zero draw is wanted. The generator is left past its first draw; callers have to
    // set the returned seed again.
    for (uint32_t seed = 1;; ++seed) {
        RAND_setseed(seed);
        if ((RAND_range(n) == 0) == zero) return seed;
    }
}

TEST_F(TackleTest, StiffArmTowardTheTacklerShedsHimOrOnlyWeakensTheTackle)
{
    struct Arm {
        int32_t heading, facing;
        uint8_t side;
        int32_t expected;
    };
    // Side 1 guards octant 2, side 2 octant 6; one octant off lowers by a quarter
    // (the carrier's impact 40 adds 5 before).
    for (Arm arm : {Arm{3072, 1024, 1, 28}, Arm{1024, 3072, 2, 28}, Arm{3584, 1536, 1, 42}}) {
        // The octants named above match the tackler's facing here: at heading 3072 he stands left
        // of the carrier facing 1024, which is octant 2. Side on is 51, the impact makes it 56,
        // and the guarded side halves that to 28; 42 is three quarters of 56.
        for (bool shed : {false, true}) {
            around(arm.heading, arm.facing);
            place(carrier, 0, 0, 0);
            carrier->queue[0] = {50, {arm.side, 0, 0}};
            // A shed tackler is left with opcode 26 and a velocity, so both are cleared before the
            // next arm.
            ASGN_clear(tackler);
            BODY_vx(tackler->figure) = BODY_vy(tackler->figure) = 0;
            carrier->impact = 40;
            RAND_setseed(seedwhere(16, shed));
            int32_t chance = 0;
            EXPECT_EQ(strength(&chance), arm.expected) << arm.heading;
            // The draw decides only whether he is shed, one time in 16, and not the strength.
            // Shedding sets the paired chance to 0, knocks him down and costs the carrier half his
            // impact, 40 to 20.
            EXPECT_EQ(chance, shed ? 0 : 100);
            EXPECT_EQ(tackler->queue[0].opcode, shed ? 26 : 0);
            EXPECT_EQ(carrier->impact, shed ? 20 : 40);
            if (shed) {
                // Thrown straight back from his facing.
                FieldVector back = {};
                // The mask keeps the reversed facing within one turn: 1024 - 2048 wraps to 3072.
                PHYS_anglevector((arm.facing - 2048) & 0xFFF, &back, 146037);
                EXPECT_EQ(BODY_vx(tackler->figure), back.x);
                EXPECT_EQ(BODY_vy(tackler->figure), back.y);
            }
        }
    }
}

TEST_F(TackleTest, JukeAheadShedsTheTacklerAwayFromTheCarrier)
{
    for (bool shed : {false, true}) {
        around(0, 2048);
        carrier->queue[0] = {24, {0, 0, 0}};
        ASGN_clear(tackler);
        BODY_vx(tackler->figure) = BODY_vy(tackler->figure) = 0;
        // A juke sheds one time in 4 where the stiff arm needs a draw of 16. The push goes along
        // heading 0, so it is all in y.
        RAND_setseed(seedwhere(4, shed));
        int32_t chance = 0;
        EXPECT_EQ(strength(&chance), 46);
        EXPECT_EQ(chance, shed ? 0 : 100);
        FieldVector away = {};
        PHYS_anglevector(0, &away, 146037);
        EXPECT_EQ(BODY_vy(tackler->figure), shed ? away.y : 0);
        EXPECT_EQ(tackler->queue[0].opcode, shed ? 26 : 0);
    }
}

// Adds what a resolved tackle needs: a live ball in the carrier's hands and empty stat lists.
// Without the live flag TACKLE_resolve returns 0 and changes nothing.
class ResolveTest : public TackleTest {
protected:
    void SetUp() override
    {
        TackleTest::SetUp();
        around(0, 2048);
        GAME_play.flags |= PLAY_BALLLIVE;
        BALL_give(carrier);
        GAME_teams[0].playstatcount = GAME_teams[1].playstatcount = 0;
    }

    // Stats are stored by roster slot, so the actor's field slot is first turned into one through
    // fieldroster. Entries past the count are leftovers and are not read.
    static bool credited(const ActorRecord* actor, int32_t stat)
    {
        const InGameTeam& team = GAME_teams[actor->team];
        for (uint32_t i = 0; i < team.playstatcount; ++i)
            if (team.playstats[i].stat == stat && team.playstats[i].rosterslot == team.fieldroster[actor->slot])
                return true;
        return false;
    }
};

TEST_F(ResolveTest, AJarredCatchGoesBackToAPassInTheAir)
{
    BALL_state.result = BALLRESULT_CATCH;
    BALL_state.resultdelay = 20; // 34 - 20 + 128 / 16 = 22
    // A draw of 0 out of 22 jars the ball loose. A catch that had not yet taken effect becomes a
    // tipped pass again with no carrier, so the tackler gets no credit for a forced fumble.
    RAND_setseed(seedwhere(22, true));
    TACKLE_resolve(carrier, tackler, 100);
    EXPECT_EQ(ONF_play.ballstate, BALL_PASSED);
    EXPECT_EQ(ONF_play.carrier, nullptr);
    EXPECT_EQ(BALL_state.resultdelay, 0);
    EXPECT_NE(GAME_play.flags & PLAY_TIPPED, 0u);
    EXPECT_TRUE(credited(carrier, 17));
    EXPECT_FALSE(credited(tackler, 27));
}

TEST_F(ResolveTest, AJarredRecoveryIsLooseAndCreditsTheTackler)
{
    // The roll is the same as for the catch, but a jarred recovery leaves a loose ball, and the
    // credit goes to the tackler with stats 27 and 19.
    BALL_state.result = BALLRESULT_RECOVERY;
    BALL_state.resultdelay = 20;
    RAND_setseed(seedwhere(22, true));
    TACKLE_resolve(carrier, tackler, 100);
    EXPECT_EQ(ONF_play.ballstate, BALL_LOOSE);
    EXPECT_TRUE(credited(tackler, 27));
    EXPECT_TRUE(credited(tackler, 19));
    EXPECT_FALSE(credited(carrier, 17));
}

TEST_F(ResolveTest, AHeldCatchIsLoggedAndBothGoDown)
{
    BALL_state.result = BALLRESULT_CATCH;
    // The state the ball was taken from decides which event is logged; a pass gives
    // PLOG_PASSCAUGHT. It is the only event this call adds, the tackle itself not being logged
    // yet.
    BALL_state.carriedstate = BALL_PASSED;
    BALL_state.resultdelay = 20;
    RAND_setseed(seedwhere(22, false));
    uint32_t before = PSTAT_eventcount();
    EXPECT_EQ(TACKLE_resolve(carrier, tackler, 100), 1);
    ASSERT_EQ(PSTAT_eventcount(), before + 1);
    EXPECT_EQ(PLOG_get(before)->code, PLOG_PASSCAUGHT);
    EXPECT_EQ(ONF_play.carrier, carrier);
    EXPECT_EQ(carrier->queue[0].opcode, 26);
    EXPECT_EQ(tackler->queue[0].opcode, 26);
    EXPECT_NE(carrier->flags2 & ACTF2_ENDEDPLAY, 0);
}

// Whatever the paired-animation draw gives (a shed tackler's chance 0, a
// lunge's 1, the usual 100), a tackle that ends the play puts the carrier
// down: alone under half of the lunges, else with the tackler.
TEST_F(ResolveTest, ATackleThatEndsThePlayAlwaysPutsTheCarrierDown)
{
    struct Case {
        int32_t chance;
        uint8_t tacklerop;
    };
    GAME_play.down = 0; // no fumble roll: the ball stays with him
    for (Case c : {Case{0, 0}, Case{1, 31}, Case{100, 0}}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            ASGN_clear(carrier);
            tackler->queue[0] = {c.tacklerop, {0, 0, 0}};
            carrier->flags2 = tackler->flags2 = 0;
            // Falling together clears the tackler's collision bit, so it is set again for each
            // seed; otherwise the check below would pass on an earlier result.
            BODY_set(tackler->figure, BODY_COLLIDES);
            COLL_impulse = {};
            // The a side of the impulse is the carrier's and the b side the tackler's. Different
            // values show that each falls with his own.
            COLL_impulse.avy = -0x4000;
            COLL_impulse.bvy = 0x2000;
            RAND_setseed(seed);
            int32_t r = TACKLE_resolve(carrier, tackler, c.chance);
            uint8_t op = carrier->queue[0].opcode;
            EXPECT_TRUE(op == 26 || op == 52 || op == 53) << c.chance << " seed " << seed << " opcode " << int{op};
            EXPECT_NE(carrier->flags2 & ACTF2_ENDEDPLAY, 0);
            // Only a lunge may return 0. The tackler then stays in his own command, 31, while the
            // carrier is already down.
            if (r == 0) {
                // The lunge that takes only the carrier down.
                EXPECT_EQ(c.tacklerop, 31);
                EXPECT_EQ(tackler->queue[0].opcode, 31);
            } else if (op == 26) {
                // Both fall with the velocities of the exchange.
                EXPECT_EQ(tackler->queue[0].opcode, 26) << c.chance << " seed " << seed;
                EXPECT_FALSE(BODY_has(tackler->figure, BODY_COLLIDES));
                EXPECT_EQ(BODY_vy(carrier->figure), -0x4000);
                EXPECT_EQ(BODY_vy(tackler->figure), 0x2000);
            }
        }
    }
}

TEST_F(ResolveTest, NothingAfterTheWhistleOrWithADeadBall)
{
    GAME_play.whistledelay = 10;
    EXPECT_EQ(TACKLE_resolve(carrier, tackler, 100), 0);
    // The whistle is taken back first, so that the dead ball alone has to stop the second call.
    GAME_play.whistledelay = 0;
    GAME_play.flags &= ~PLAY_BALLLIVE;
    EXPECT_EQ(TACKLE_resolve(carrier, tackler, 100), 0);
    EXPECT_EQ(carrier->queue[0].opcode, 0);
    EXPECT_EQ(carrier->flags2 & ACTF2_ENDEDPLAY, 0);
}

TEST_F(ResolveTest, FaceMaskByAwareness)
{
    // At level 8 the roll passes whenever its draw below 3 x TAK / 2 + 20 is at most 7
    // (the try: no fumble roll before it).
    GAME_play.down = 0;
    bool fives = false, fifteens = false;
    // With a TAK of 128 the draw is below 212 and 0 to 7 pass, about one in 26. Many seeds are
    // therefore tried, stopping once both kinds have been seen.
    for (uint32_t seed = 1; seed < 400 && !(fives && fifteens); ++seed) {
        for (uint8_t awareness : {0, 255}) {
            PEN_clear();
            // The defaults go in before the two levels, since setting them afterwards would
            // overwrite the 8s.
            PEN_defaultlevels();
            PEN_setlevel(3, 8);
            PEN_setlevel(13, 8);
            tackler->awareness = awareness;
            ASGN_clear(carrier);
            ASGN_clear(tackler);
            // The tackle before this one may have left these timers running, and with a whistle
            // delay TACKLE_resolve does nothing.
            GAME_play.postplaytimer = GAME_play.whistledelay = 0;
            RAND_setseed(seed);
            TACKLE_resolve(carrier, tackler, 0);
            if (PEN_pendingrecord()->pending == 0) continue;
            uint16_t kind = PEN_pendingrecord()->kind;
            // The draw decides whether there is a face mask at all, the tackler's awareness which
            // one: kind 13 at 0, kind 3 at 255.
            EXPECT_EQ(kind, awareness == 0 ? 13 : 3);
            fives = fives || kind == 3;
            fifteens = fifteens || kind == 13;
        }
    }
    EXPECT_TRUE(fives);
    EXPECT_TRUE(fifteens);
}

TEST_F(TackleTest, InjuryWearStopsAtZeroAndNeverTouches255)
{
    struct Case {
        uint8_t before;
        int32_t amount;
        uint8_t after;
    };
    // An amount of 40 takes off 2 and 30 takes off 1. The value 255 is special and does not wear.
    for (Case c : {Case{100, 40, 98}, Case{1, 40, 0}, Case{255, 40, 255}, Case{100, 30, 99}}) {
        carrier->injury = c.before;
        ACT_wearinjury(carrier, c.amount);
        EXPECT_EQ(carrier->injury, c.after) << int{c.before} << " " << c.amount;
    }
    // A push down wears an offensive player by 2 and knocks him down.
    carrier->flags |= ACTF_OFFENCE;
    // Taking 2 from 1 in an unsigned byte would wrap to 255, the very value that never wears, so
    // the result has to stop at 0.
    carrier->injury = 1;
    ASGN_clear(carrier);
    TACKLE_pushdown(carrier);
    EXPECT_EQ(carrier->injury, 0);
    EXPECT_EQ(carrier->queue[0].opcode, 26);
}

// A contact that computes no strength is a broken tackle with chance 100.
TEST_F(ResolveTest, CooldownDivingOrDownCarrierIsNeverTackled)
{
    struct Case {
        uint8_t carrierop;
        uint8_t cooldown;
    };
    // Each case has a single reason to refuse: the tackler's cooldown in the first, the carrier's
    // command in the other three.
    for (Case c : {Case{0, 3}, Case{5, 0}, Case{6, 0}, Case{26, 0}}) {
        around(0, 2048);
        place(carrier, 0, YARD / 4, 0);
        // The two close on each other from 3/4 yard apart, so the contact is a real head-on one
        // and only the refusal can prevent the tackle.
        BODY_vy(carrier->figure) = 0x8000; // running into him
        BODY_vy(tackler->figure) = -0x8000;
        carrier->queue[0] = {c.carrierop, {0, 0, 0}};
        tackler->queue[0] = {0, {0, 0, 0}};
        tackler->tacklecooldown = c.cooldown;
        carrier->flags2 = 0;
        // The count runs on through all four cases, so each compares with the value just before
        // its own contact.
        uint16_t broken = ONF_play.brokentackles;
        COLL_playerplayer(carrier->figure, tackler->figure);
        EXPECT_EQ(ONF_play.brokentackles, broken + 1) << int{c.carrierop};
        EXPECT_EQ(carrier->queue[0].opcode, c.carrierop);
        EXPECT_EQ(tackler->queue[0].opcode, 0);
        EXPECT_EQ(carrier->flags2 & ACTF2_ENDEDPLAY, 0);
    }
}

// A standing carrier tackled without a paired animation (his tackler shed
// by a stiff arm, the paired chance 0) falls and the play is called dead once
// he is down; he no longer stands with his tackle's end of the play pending
// and nobody able to reach him.
TEST_F(FieldTest, ACarrierTackledWithoutAPairedAnimationIsDownAndThePlayEnds)
{
    support::RunConfig config = onfieldtest::basic_config(5);
    for (auto& side : config.orders)
        for (auto& orders : side)
            orders = {{0, {0, 0, 0}}};
    config.ballslot = 5;
    // Kinds 3 and 13 are the two face masks; with these levels at 0 no such flag can change how
    // the play ends.
    config.penaltylevels = {{2, 0}, {3, 0}, {13, 0}, {14, 0}};
    rig->setup(config);
    rig->snap(config);
    // The frames let the snap play out, so the ball is in slot 5's hands before the tackle is
    // staged.
    for (int frame = 0; frame < 10; ++frame)
        rig->frame(1);
    ActorRecord* carrier = offence(5);
    ActorRecord* tackler = defence(5);
    ASSERT_EQ(ONF_play.carrier, carrier);
    tackler->figure->x = carrier->figure->x;
    tackler->figure->y = carrier->figure->y + YARD;
    carrier->opponent = tackler;
    tackler->opponent = carrier;
    carrier->impact = 20;
    GAME_play.down = 0; // no fumble roll: the ball stays with him
    COLL_impulse = {};
    // Chance 0 rules out the paired animation, so the carrier has to reach the ground by the plain
    // fall.
    TACKLE_resolve(carrier, tackler, 0);
    ASSERT_EQ(ONF_play.carrier, carrier);
    int frames = 0;
    // The limit makes a play that never ends fail the check below instead of hanging the test.
    while (GAME_play.postplaytimer == 0 && frames < 400) {
        rig->frame(1);
        ++frames;
    }
    EXPECT_NE(GAME_play.postplaytimer, 0) << "the play went on with the carrier standing";
    // The flag is set by the tackle and used up when the play is called dead, so it must be gone
    // by now. The tackle is in the log by then, credited to the tackler.
    EXPECT_EQ(carrier->flags2 & ACTF2_ENDEDPLAY, 0);
    bool tackled = false;
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
        tackled = tackled || (PLOG_get(i)->code == PLOG_TACKLE && PLOG_get(i)->actor == tackler);
    EXPECT_TRUE(tackled);
}

} // namespace
