// Two computer sides play a series of downs called by a fixture coach block:
// every play comes from the scripts, the linemen engage, runs and passes end
// in tackles, and the same seed gives the same series.
#include "devdata/coach_writer.h"
#include "devdata/demoset.h"
#include "devdata/playbook_writer.h"
#include "onfield/assign.h"
#include "onfield/playcall.h"
#include "onfield_fixture.h"
#include "platform/rand.h"
#include "support/coach_block.h"
#include "support/offence_plays.h"
#include "support/play_series.h"

#include <gtest/gtest.h>

namespace {

using namespace support;

// Runs on the first two downs, a pass from the third on; the defence picks
// from its set 0; no changes at the line, no timeouts, penalties accepted.
std::vector<uint8_t> seriesblock()
{
    CoachScript offence;
    offence.when({{coach_entry(3), 5, coach_constant(3)}}, "run").pick(1).label("run").pick(0);
    const std::vector<uint8_t> none = CoachScript().end().bytes();
    return write_coachblock({offence.bytes(), none, none, CoachScript().value(0).bytes(),
                             CoachScript().value(255).bytes(), CoachScript().pick(0).bytes(), none, none, none});
}

// A side's orders as the play script's commands of each slot: the opcode and
// as many argument bytes as it takes, nothing between commands.
void script(PlayScript& play, const std::vector<AssignmentEntry> (&orders)[11])
{
    for (uint32_t slot = 0; slot < 11; ++slot) {
        play.slots[slot].clear();
        for (const AssignmentEntry& e : orders[slot]) {
            std::vector<uint8_t> command = {e.opcode};
            command.insert(command.end(), e.args, e.args + ASGN_table.argcount[e.opcode]);
            play.slots[slot].push_back(command);
        }
    }
}

// The run and pass plays of the offence fixture, with the five linemen
// blocking (17); four rushers (22) across from the linemen but the centre,
// the other seven defenders pursuing.
SeriesConfig seriesconfig(uint32_t seed)
{
    const RunConfig runplay = offence_runplay(seed), passplay = offence_passplay(seed);
    SeriesConfig config;
    config.seed = seed;
    config.situation = runplay.situation;
    config.coachblock = seriesblock();
    FormationLayout d = runplay.formations[1];
    PlayScript run = runplay.plays[0], pass = passplay.plays[0], defence = runplay.plays[1];
    script(run, runplay.orders[0]);
    script(pass, passplay.orders[0]);
    script(defence, runplay.orders[1]);
    for (uint32_t slot = 0; slot < 5; ++slot)
        run.slots[slot] = pass.slots[slot] = {{17}};
    for (uint32_t slot = 0; slot < 4; ++slot) {
        static constexpr int16_t ACROSS[4] = {72, 36, -36, -72};
        d.spots[slot] = {ACROSS[slot], -12};
        d.ids[slot] = static_cast<uint8_t>(slot == 0 ? ROLE_LE : slot == 3 ? ROLE_RE : ROLE_DT);
        defence.slots[slot] = {{22, 20, 64}};
    }
    run.word = 0x4000;
    pass.word = 0x2000;
    config.books[0].formations = {runplay.formations[0]};
    config.books[1].formations = {d};
    config.books[0].plays = {run, pass};
    config.books[1].plays = {defence};
    config.books[0].playsets = {{{0x4000, 10}}, {{0x2001, 10}}};
    config.books[1].playsets = {{{0x0000, 10}}};
    config.snapslot = OFFENCE_QB;
    config.hole = OFFENCE_HOLE;
    config.penaltylevels = runplay.penaltylevels;
    config.maxticks = 900;
    return config;
}

bool logged(const SeriesPlay& play, uint8_t code)
{
    for (const PlayLogEvent& e : play.result.log)
        if (e.code == code) return true;
    return false;
}

class Series : public onfieldtest::FieldTest {};

TEST_F(Series, ComputerSidesPlayFourDownsCalledByTheScripts)
{
    const SeriesResult series = play_series(*rig, seriesconfig(2));
    ASSERT_EQ(series.plays.size(), 4u);
    bool engaged = false;
    int passes = 0;
    for (size_t i = 0; i < series.plays.size(); ++i) {
        const SeriesPlay& play = series.plays[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(play.offenceplay, play.down >= 3 ? 0x2001 : 0x4000);
        EXPECT_EQ(play.defenceplay, 0);
        EXPECT_EQ(play.audibles[0], 0);
        EXPECT_EQ(play.clock[0], -1);
        EXPECT_EQ(play.clock[1], -1);
        engaged = engaged || play.engaged;
        // Every down ends in a tackle: a run after the hand-off, a pass
        // after the catch.
        EXPECT_EQ(play.result.end, RunEnd::PLAYENDED);
        EXPECT_TRUE(logged(play, PLOG_TACKLE));
        const bool pass = play.offenceplay == 0x2001;
        EXPECT_TRUE(logged(play, pass ? PLOG_PASSCAUGHT : PLOG_HANDOFFRECEIVED));
        passes += pass ? 1 : 0;
    }
    EXPECT_TRUE(engaged);
    EXPECT_GT(passes, 0);
    EXPECT_LT(passes, 4);
    // Every snap was recorded against the defence, the newest first.
    EXPECT_EQ(CAI_state.historycount[1], 4);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(CAI_state.history[1][i], series.plays[3 - i].offenceplay);
}

// Seed 3's third down is a pass whose receiver dives for it: he is still
// reaching when the ball comes, and catches it.
TEST_F(Series, ADivingReceiverCatchesTheThirdDownPass)
{
    const SeriesResult series = play_series(*rig, seriesconfig(3));
    ASSERT_GE(series.plays.size(), 3u);
    const SeriesPlay& third = series.plays[2];
    ASSERT_EQ(third.down, 3);
    EXPECT_EQ(third.offenceplay, 0x2001);
    EXPECT_TRUE(logged(third, PLOG_PASSCAUGHT));
    EXPECT_FALSE(logged(third, PLOG_INCOMPLETE));
}

TEST_F(Series, SameSeedSameSeries)
{
    const uint64_t first = play_series(*rig, seriesconfig(9)).digest;
    rig.reset();
    rig = std::make_unique<PlayRig>();
    EXPECT_EQ(play_series(*rig, seriesconfig(9)).digest, first);
}

// The demo books: three downs called from set 0 by the demo coach block and
// a punt on fourth down (more than 35 yards out), the same series twice.
TEST_F(Series, DemoBooksPlayFourDowns)
{
    SeriesConfig config;
    config.seed = 5;
    config.situation.line = -20 * 0x100000;
    config.coachblock = devdata::demo_coachblock();
    config.books[0] = series_book(devdata::demo_playbookdesc(false, 0, false));
    config.books[1] = series_book(devdata::demo_playbookdesc(true, 0, false));
    config.maxticks = 300;
    // The first call draws before any play's seed.
    RAND_setseed(11);
    const SeriesResult first = play_series(*rig, config);
    ASSERT_EQ(first.plays.size(), 4u);
    for (const SeriesPlay& play : first.plays) {
        if (play.down < 4)
            EXPECT_LT(play.offenceplay & 0x1FFF, 12) << play.offenceplay; // a run or a pass of set 0
        else
            EXPECT_TRUE((play.offenceplay & 0x1FFF) == 15 || (play.offenceplay & 0x1FFF) == 16); // set 2
        EXPECT_LE(play.result.ticks, config.maxticks + 30);
    }
    rig.reset();
    rig = std::make_unique<PlayRig>();
    RAND_setseed(11);
    const SeriesResult second = play_series(*rig, config);
    EXPECT_EQ(second.digest, first.digest);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(second.plays[i].offenceplay, first.plays[i].offenceplay);
}

// Every demo play, offensive and defensive, runs on the field until it ends
// or its ticks run out.
TEST_F(Series, EveryDemoPlayRuns)
{
    for (bool defence : {false, true}) {
        const PlaybookDesc book = devdata::demo_playbookdesc(defence, 1, false);
        const PlaybookDesc other = devdata::demo_playbookdesc(!defence, 1, false);
        for (size_t i = 0; i < book.plays.size(); ++i) {
            RunConfig run;
            run.seed = static_cast<uint32_t>(i + 1);
            run.situation.line = -20 * 0x100000;
            run.maxticks = 200;
            const PlaybookDesc& offence = defence ? other : book;
            const PlaybookDesc& defending = defence ? book : other;
            const size_t oi = defence ? 0 : i, di = defence ? i : 0;
            const PlaybookDesc books[2] = {offence, defending};
            run.books = books;
            run.playindex[0] = static_cast<int16_t>(oi);
            run.playindex[1] = static_cast<int16_t>(di);
            for (int side = 0; side < 2; ++side) {
                const PlayScript& play = books[side].plays[side == 0 ? oi : di].script;
                const uint16_t formation = play.word & 0x1FFF;
                run.formationindex[side] = static_cast<int16_t>(formation);
                run.formations[side] = books[side].formations[formation].layout;
                run.plays[side] = play;
            }
            const RunResult result = rig->run(run);
            EXPECT_LE(result.ticks, run.maxticks + run.ticksafterend) << defence << " " << i;
        }
    }
}

} // namespace
