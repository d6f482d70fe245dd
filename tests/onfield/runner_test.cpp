// Whole plays through the rig: placement, the snap's log, and the same play
// giving the same frames for the same seed.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/play.h"
#include "onfield_fixture.h"

namespace {

using onfieldtest::FieldTest;

// Plays whole downs through the rig and checks them by player positions, log events, queue fronts
// and digests. Some tests give a configuration to rig->run and compare the results it returns.
// Others call setup and snap and then step single frames, so that they can change or inspect the
// live state in between. Runs with equal configurations and seeds must agree in every frame's
// digest, not just in the final one.
TEST_F(FieldTest, PlayersStandOnTheirSpotsAfterTheSettle)
{
    support::RunConfig config = onfieldtest::basic_config();
    // Lets the players come to rest first, because the positions below are compared exactly, with
    // no tolerance.
    config.settle = true;
    rig->setup(config);
    for (int32_t side = 0; side < 2; ++side)
        for (uint32_t slot = 0; slot < 11; ++slot) {
            FieldVector spot = support::spot_position(config.situation, config.formations[side], slot, side == 1);
            ActorRecord* actor = ACT_lookup(side, static_cast<int32_t>(slot));
            EXPECT_EQ(actor->figure->x, spot.x) << side << " " << slot;
            EXPECT_EQ(actor->figure->y, spot.y) << side << " " << slot;
        }
}

TEST_F(FieldTest, TheLogStartsWithTheSnap)
{
    support::RunResult result = rig->run(onfieldtest::basic_config());
    ASSERT_FALSE(result.log.empty());
    EXPECT_EQ(result.log[0].code, PLOG_SNAP);
    EXPECT_EQ(result.log[0].actor, ACT_lookup(0, 2));
    EXPECT_EQ(result.log[0].y, -20);
    EXPECT_EQ(result.end, support::RunEnd::TICKLIMIT);
    EXPECT_GE(result.ticks, 600u);
}

TEST_F(FieldTest, SameSeedSameDigestOtherSeedsOtherLineUps)
{
    auto blitzing = [](uint32_t seed) {
        support::RunConfig config = onfieldtest::basic_config(seed);
        // Every defender gets the marker 55, whose blitz is drawn at set-up, so the seed shows in
        // his front entry.
        for (uint32_t slot = 0; slot < 11; ++slot)
            config.plays[1].slots[slot] = {{55}};
        // Frames of uneven length, from 1 to 15 ticks, must repeat exactly as well.
        config.frameticks = {1, 2, 3, 15};
        config.maxticks = 200;
        return config;
    };
    support::RunResult a = rig->run(blitzing(5));
    support::RunResult b = rig->run(blitzing(5));
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.framedigests, b.framedigests);
    bool differs = false;
    support::RunResult first = rig->run(blitzing(1));
    // Two seeds may draw the same line-up by chance, so one that differs is enough. The digest has
    // to differ for each seed tried.
    for (uint32_t seed = 2; seed < 6 && !differs; ++seed) {
        support::RunResult other = rig->run(blitzing(seed));
        // Entries 11 to 21 are the defence, after the eleven of the offence.
        for (uint32_t i = 11; i < 22; ++i)
            differs = differs || other.finals[i].front.args[0] != first.finals[i].front.args[0];
        EXPECT_NE(other.digest, first.digest);
    }
    EXPECT_TRUE(differs);
}

} // namespace

namespace {

using onfieldtest::YARD;

// A receiver walks downfield with the ball against eleven converging defenders.
// Walking, he is out of collision testing; once he stands on his spot the
// defenders reach him.
support::RunConfig tackleplay(uint32_t seed)
{
    support::RunConfig config = onfieldtest::basic_config(seed);
    // The rest of the offence stands idle, so nobody blocks for the carrier.
    for (auto& orders : config.orders[0])
        orders = {{0, {0, 0, 0}}};
    config.orders[0][5] = {{2, {0xFE, 0xD0, 0}}}; // to y = -19 yards, 2 yards downfield
    for (auto& orders : config.orders[1])
        orders = {{13, {0, 0, 0}}};
    config.ballslot = 5;
    config.penaltylevels = {{2, 0}, {14, 0}}; // no late-hit windows after the whistle
    config.maxticks = 1500;
    // The run goes on after the play has ended, so the digests cover the aftermath too.
    config.ticksafterend = 400;
    return config;
}

// Looks only at the front entry, the one that is running. A fall still waiting further back in the
// queue does not count.
bool down(const ActorRecord* actor)
{
    uint8_t op = actor->queue[0].opcode;
    return op == 5 || op == 6 || op == 26 || op == 52 || op == 53;
}

TEST_F(FieldTest, AWalkingCarrierIsTackledAndEveryoneMillsAbout)
{
    support::RunConfig config = tackleplay(3);
    rig->setup(config);
    rig->snap(config);
    ActorRecord* carrier = offence(5);
    ASSERT_EQ(ONF_play.carrier, carrier);
    uint32_t tackleat = 0, whistleat = 0;
    for (uint32_t tick = 1; tick <= 1500 && whistleat == 0; ++tick) {
        rig->frame(1);
        // The whole log is read again after each tick, so the test on tackleat keeps the checks
        // below to the tick in which the first tackle appears. Later the players may be up again.
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i) {
            const PlayLogEvent* event = PLOG_get(i);
            if (event->code == PLOG_TACKLE && tackleat == 0) {
                tackleat = tick;
                // The carrier and his tackler went down together.
                EXPECT_TRUE(down(carrier)) << int{carrier->queue[0].opcode};
                ASSERT_NE(event->actor, nullptr);
                EXPECT_NE(event->actor->team, carrier->team);
                int tacklersdown = 0;
                for (uint32_t slot = 0; slot < 11; ++slot)
                    tacklersdown += down(defence(slot)) ? 1 : 0;
                EXPECT_GE(tacklersdown, 1);
                // The whistle must still be more than 30 away at the tackle, which is why it is
                // logged in a later tick.
                EXPECT_GT(GAME_play.whistledelay, 30);
            }
            if (event->code == PLOG_WHISTLE) whistleat = tick;
        }
    }
    ASSERT_NE(tackleat, 0u);
    EXPECT_GT(whistleat, tackleat);
    EXPECT_GT(carrier->figure->y, config.situation.line);
    bool milling = false;
    for (uint32_t tick = 0; tick < 600 && !milling; ++tick) {
        rig->frame(1);
        // Starts as true and is cleared by any actor whose front is not 59, so all of them have to
        // be there in the same tick.
        milling = true;
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
            milling = milling && actor->queue[0].opcode == 59;
    }
    // Checked once more, so that a failure names the team and slot of each player who never got
    // there.
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
        EXPECT_EQ(actor->queue[0].opcode, 59) << int{actor->team} << " " << int{actor->slot};
}

TEST_F(FieldTest, ALooseBallIsRecoveredByAConvergingPlayer)
{
    support::RunConfig config = onfieldtest::basic_config(4);
    for (auto& orders : config.orders[1])
        orders = {{13, {0, 0, 0}}};
    config.penaltylevels = {{2, 0}, {14, 0}};
    rig->setup(config);
    rig->snap(config);
    // The ball is made loose by hand after the snap and laid three yards past the line, so no
    // fumble has to be waited for.
    ONF_play.ballstate = BALL_LOOSE;
    ONF_play.ball->x = 0;
    ONF_play.ball->y = config.situation.line + 3 * YARD;
    const PlayLogEvent* recovered = nullptr;
    for (uint32_t tick = 0; tick < 600 && recovered == nullptr; ++tick) {
        rig->frame(1);
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
            if (PLOG_get(i)->code == PLOG_LOOSETAKEN) recovered = PLOG_get(i);
    }
    ASSERT_NE(recovered, nullptr);
    ASSERT_NE(recovered->actor, nullptr);
    // Only side 1 was given converging orders, so the ball has to go to one of its players.
    EXPECT_EQ(recovered->actor->team, 1);
    EXPECT_EQ(ONF_play.carrier, recovered->actor);
}

TEST_F(FieldTest, TheTacklePlayGivesTheSameDigestTwice)
{
    support::RunResult a = rig->run(tackleplay(5));
    support::RunResult b = rig->run(tackleplay(5));
    // The play must reach its own end and not the limit of 1500 ticks, or the digests would cover
    // only part of it.
    EXPECT_EQ(a.end, support::RunEnd::PLAYENDED);
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.framedigests, b.framedigests);
}

} // namespace
