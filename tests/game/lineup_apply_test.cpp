// The called plays applied to the teams: the receiver table of a pass play,
// of a run (from the book's pass play of its formation) and of a flipped
// play, a kick play's direction, the pass bit and the pass-target word.
#include "game/lineup.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "plays/records.h"
#include "support/books.h"
#include "support/play_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using support::book_of;
using support::FormationLayout;
using support::PlaybookDesc;
using support::PlayScript;

constexpr int16_t MIRROR = 0x2000;
enum : int16_t { RUN, PASS, KICK };

// A play of the word's kind in formation 0; each slot's script is one pause.
PlayScript play(uint16_t word, std::array<uint8_t, 5> receivers)
{
    PlayScript out;
    out.word = word;
    std::copy(receivers.begin(), receivers.end(), out.receivers);
    for (auto& slot : out.slots)
        slot = {{1, 1}};
    return out;
}

class LineupApply : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormationLayout formation;
        for (uint32_t slot = 0; slot < 11; ++slot)
            formation.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 48), -16};
        // The book's run comes before its pass play, so that a run's table
        // is looked up and not merely its own.
        books[0] = book_of({formation}, {play(0x0000, {0x77, 0x77, 0x77, 0x77, 0x77}),
                                         play(0x2000, {0x10, 0x21, 0x32, 0x43, 0x54}), play(0x4000, {3, 0, 0, 0, 0})});
        books[1] = book_of({formation}, {play(1, {})});
        config.books = books;
        config.situation.line = -20 * 0x100000;
        rig = std::make_unique<support::PlayRig>();
        rig->setup(config);
    }
    void TearDown() override
    {
        rig.reset();
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
    }
    PlaybookDesc books[2];
    support::RunConfig config;
    std::unique_ptr<support::PlayRig> rig;
};

TEST_F(LineupApply, TheReceiverTableComesFromThePassPlayAndFlipsWithTheOffence)
{
    const struct {
        const char* what;
        int16_t called; // play index with the mirror bit
        int16_t down;
        bool pass;
        std::array<uint8_t, 5> order, route;
        int8_t kick;
        bool filled;
    } cases[] = {
        {"pass", PASS, 1, true, {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, -1, true},
        // Kind 0: entries 3 and 4 of both tables, 0 and 2 of the order.
        {"flipped pass", PASS | MIRROR, 2, true, {3, 2, 1, 5, 4}, {0, 1, 2, 4, 3}, -1, true},
        {"run at scrimmage", RUN, 3, false, {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, -1, true},
        {"run on the try", RUN, 0, false, {}, {}, -1, false},
        {"kick play", KICK, 4, false, {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, 3, true},
        {"flipped kick play", KICK | MIRROR, 4, false, {3, 2, 1, 5, 4}, {0, 1, 2, 4, 3}, 6, true},
    };
    for (const auto& c : cases) {
        GAME_play.down = c.down;
        GAME_play.offenceplay = c.called;
        GAME_play.offenceformation = -1;
        GAME_play.passtarget = 4;
        GAME_play.flags |= PLAY_PASSPLAY;
        GAME_teams[GAME_play.offence].currentplay = PLAY_getplay(0, c.called & 0x1FFF);
        LINEUP_applyplay();
        const LineupReceivers& r = LINEUP_receivers;
        EXPECT_EQ(GAME_play.passtarget, -1) << c.what;
        EXPECT_EQ((GAME_play.flags & PLAY_PASSPLAY) != 0, c.pass) << c.what;
        EXPECT_EQ(GAME_sequence.defencemirror, (c.called & MIRROR) != 0 ? 1 : 0) << c.what;
        EXPECT_EQ(r.kickdirection, c.kick) << c.what;
        ASSERT_EQ(r.count, c.filled ? LINEUP_RECEIVERS : 0u) << c.what;
        if (!c.filled) continue;
        EXPECT_EQ(std::to_array(r.order), c.order) << c.what;
        EXPECT_EQ(std::to_array(r.route), c.route) << c.what;
    }
}

} // namespace
