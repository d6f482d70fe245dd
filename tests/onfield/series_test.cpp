// Two computer sides play a series of downs called by a fixture coach block:
// every play comes from the scripts, the linemen engage, and the same seed
// gives the same series.
#include "onfield/playcall.h"
#include "onfield_fixture.h"
#include "support/coach_block.h"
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

// Five linemen a yard behind the line (blocking, 17), the quarterback 5
// yards back taking the snap, receivers wide; four rushers (22) across from
// the linemen but the centre, seven defenders 10 yards deep.
SeriesConfig seriesconfig(uint32_t seed)
{
    const RunConfig basic = onfieldtest::basic_config(seed);
    SeriesConfig config;
    config.seed = seed;
    config.situation = basic.situation;
    config.coachblock = seriesblock();
    FormationLayout o = basic.formations[0], d = basic.formations[1];
    PlayScript run = basic.plays[0], defence = basic.plays[1];
    constexpr uint32_t QB = 5;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        const auto wide = static_cast<int16_t>((slot % 2 == 0 ? 1 : -1) * (160 + 32 * static_cast<int32_t>(slot)));
        if (slot < 5) {
            o.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 2) * 32), -16};
            o.ids[slot] = static_cast<uint8_t>(ROLE_LT + slot);
            run.slots[slot] = {{17}};
        } else {
            o.spots[slot] = {slot == QB ? int16_t{0} : wide, static_cast<int16_t>(slot == QB ? -80 : -16)};
            o.ids[slot] = static_cast<uint8_t>(slot == QB ? ROLE_QB : ROLE_WR);
        }
        if (slot < 4) {
            static constexpr int16_t ACROSS[4] = {64, 32, -32, -64};
            d.spots[slot] = {ACROSS[slot], -12};
            d.ids[slot] = static_cast<uint8_t>(slot == 0 ? ROLE_LE : slot == 3 ? ROLE_RE : ROLE_DT);
            defence.slots[slot] = {{22, 20, 64, 0}};
        } else {
            d.spots[slot] = {wide, -160};
            d.ids[slot] = ROLE_FS;
        }
    }
    o.ballslot = 2;
    PlayScript pass = run;
    run.word = 0x4000;
    pass.word = 0x2000;
    config.books[0].formations = {o};
    config.books[1].formations = {d};
    config.books[0].plays = {run, pass};
    config.books[1].plays = {defence};
    config.books[0].playsets = {{{0x4000, 10}}, {{0x2001, 10}}};
    config.books[1].playsets = {{{0x0000, 10}}};
    config.snapslot = QB;
    config.maxticks = 240;
    return config;
}

class Series : public onfieldtest::FieldTest {};

TEST_F(Series, ComputerSidesPlayFourDownsCalledByTheScripts)
{
    const SeriesResult series = play_series(*rig, seriesconfig(3));
    ASSERT_EQ(series.plays.size(), 4u);
    bool engaged = false;
    for (size_t i = 0; i < series.plays.size(); ++i) {
        const SeriesPlay& play = series.plays[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(play.offenceplay, play.down >= 3 ? 0x2001 : 0x4000);
        EXPECT_EQ(play.defenceplay, 0);
        EXPECT_EQ(play.audibles[0], 0);
        EXPECT_EQ(play.clock[0], -1);
        EXPECT_EQ(play.clock[1], -1);
        engaged = engaged || play.engaged;
    }
    EXPECT_TRUE(engaged);
    // Every snap was recorded against the defence.
    EXPECT_EQ(CAI_state.historycount[1], 4);
    EXPECT_EQ(CAI_state.history[1][0], 0x2001);
    EXPECT_EQ(CAI_state.history[1][3], 0x4000);
}

TEST_F(Series, SameSeedSameSeries)
{
    const uint64_t first = play_series(*rig, seriesconfig(9)).digest;
    rig.reset();
    rig = std::make_unique<PlayRig>();
    EXPECT_EQ(play_series(*rig, seriesconfig(9)).digest, first);
}

} // namespace
