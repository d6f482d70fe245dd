// Engaged players' figures in pigskinsw: a paired action links the two
// figures when it starts and unlinks them when it ends; the replay records
// one pair a frame in its flag word, puts it back when the frame is shown
// (an index outside the row is no pair, reported once), and a kept scene
// gives every figure its partner back; replay files of either program show
// their own pairs only.
#include "game/replay.h"
#include "game/replayint.h"

#include "devdata/demoset.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "host/log.h"
#include "onfield/actor.h"
#include "onfield/coll.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "scene/pair.h"
#include "softbuild/otable.h"
#include "softbuild/uniform.h"
#include "support/anim_banks.h"
#include "support/heap_fixture.h"
#include "support/irsv_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t YARD = 1 << 20;

class SoftFigurePairs : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20, 4096);
        banks = std::make_unique<support::AnimBanks>();
        SW_initdepthlist();
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        COLL_createpool(COLL_RECORDS);
        ACT_createall(22, layer);
        savedticks = VIEW_frameticks;
        VIEW_frameticks = 1;
        for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
            ASSERT_NE(player(i), nullptr) << i;
            ASSERT_NE(figure(i), nullptr) << i;
        }
    }
    void TearDown() override
    {
        REPLAY_free();
        VIEW_frameticks = savedticks;
        ACT_freeall();
        COLL_destroypool();
        OBJ_shutdown();
        SW_freedepthlist();
        banks.reset();
        support::heap_stop(true);
    }
    // Recorded index i: team i / 11, row place i % 11.
    static ActorRecord* player(int32_t i) { return ACT_lookup(i / 11, i % 11); }
    static DisplayObject* figure(int32_t i) { return player(i)->figure; }
    // Recorded index of figure i's partner, or -1.
    static int32_t partnerof(int32_t i) { return RPB_playerindex(SW_getpartner(figure(i))); }

    std::unique_ptr<support::AnimBanks> banks;
    DisplayLayer* layer = nullptr;
    uint16_t savedticks = 0;
};

// A and B face each other a yard and a half apart, with an entry that fits.
void engage(ActorRecord* a, ActorRecord* b)
{
    b->figure->x = b->figure->y = 0;
    a->figure->x = 0;
    a->figure->y = 3 * YARD / 2;
    ACT_setfacing(b, 0);
    ACT_setfacing(a, 2048);
    PAIR_state.count = 1;
    PairAnimEntry& e = PAIR_state.entries[0];
    e = {};
    e.distance = 3 * YARD / 2;
    e.turn = 2048;
    e.distancetolerance = e.distance / 2;
    e.bearingtolerance = PAIR_BEARINGTOLERANCE;
    e.turntolerance = PAIR_TURNTOLERANCE;
}

TEST_F(SoftFigurePairs, APairedActionLinksTheFiguresAndEitherEndUnlinksThem)
{
    // The leader's two ends: its clip asking to end at once, and the hand-over
    // after the hold.
    for (const bool atonce : {true, false}) {
        ActorRecord* a = player(3);
        ActorRecord* b = player(11 + 5);
        engage(a, b);
        ASSERT_EQ(PAIR_start(a, b, 0), 1);
        EXPECT_EQ(SW_getpartner(a->figure), b->figure) << atonce;
        EXPECT_EQ(SW_getpartner(b->figure), a->figure) << atonce;
        ActorRecord* leader = b;
        ASSERT_EQ(PAIR_leadupdate(leader), 0);
        ASSERT_EQ(leader->scratch[PAIR_STATE], 1);
        if (atonce) {
            leader->figure->scriptflags = uint8_t((leader->figure->scriptflags & ~0x02) | 0x04);
        } else {
            leader->figure->scriptflags &= uint8_t(~0x06);
            ASSERT_EQ(PAIR_leadupdate(leader), 0);
            ASSERT_EQ(leader->scratch[PAIR_STATE], 2);
            VIEW_frameticks = 200;
        }
        EXPECT_EQ(SW_getpartner(a->figure), b->figure) << atonce; // still engaged
        EXPECT_EQ(PAIR_leadupdate(leader), 1);
        EXPECT_EQ(SW_getpartner(a->figure), nullptr) << atonce;
        EXPECT_EQ(SW_getpartner(b->figure), nullptr) << atonce;
        VIEW_frameticks = 1;
        PAIR_release(a);
        a->figure->scriptflags = b->figure->scriptflags = 0;
    }
}

TEST_F(SoftFigurePairs, AFrameRecordsTeamZerosFirstPairAndShowingItPutsItBack)
{
    REPLAY_init();
    const uint16_t players[REPLAY_PLAYERS] = {};
    RPB_writeheader(REPLAY_buffer(), 500, 0, 0, 0, 0, players);
    ReplayRecorder rec{};
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> links; // recorded indices
        uint32_t bits;                                  // bits 22-31 of the flag word
    } cases[] = {
        {"none", {}, 0x3FF},
        {"players 3 and 7 both engaged: 3 is recorded", {{7, 11 + 2}, {3, 11 + 9}}, 3 | 9 << 5},
        {"player 0 with team 1's last", {{0, 21}}, 0 | 10 << 5},
    };
    for (const auto& c : cases) {
        for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
            SW_setpartner(figure(i), nullptr);
        for (const auto& [x, y] : c.links)
            SW_linkfigures(figure(x), figure(y));
        ReplaySample sample;
        REPLAY_samplescene(sample);
        const int32_t at = BYTES_le16(REPLAY_buffer() + RPB_NEXT);
        RPB_writeframe(REPLAY_buffer(), rec, sample, 2);
        const uint32_t word = BYTES_le32(REPLAY_buffer() + RPB_FRAMES + at * RPB_FRAMEBYTES + 12);
        EXPECT_EQ(word >> 22, c.bits) << c.name;

        // Shown again with every figure apart, or paired otherwise: only the
        // recorded pair comes back.
        for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
            SW_linkfigures(figure(i), figure((i + 5) % REPLAY_PLAYERS));
        // The walk from the window's start shows this frame alone.
        REPLAY_g.position = 0;
        BYTES_putle16(REPLAY_buffer() + RPB_WINDOW, static_cast<uint32_t>(at));
        REPLAY_applyframe();
        for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
            int32_t want = -1;
            if (c.bits != 0x3FF && i == int32_t(c.bits & 31)) want = 11 + int32_t(c.bits >> 5);
            if (c.bits != 0x3FF && i == 11 + int32_t(c.bits >> 5)) want = int32_t(c.bits & 31);
            EXPECT_EQ(partnerof(i), want) << c.name << " player " << i;
        }
    }
}

TEST_F(SoftFigurePairs, APairOutsideTheRowIsNoPairReportedOnceAReplay)
{
    REPLAY_init();
    const uint16_t players[REPLAY_PLAYERS] = {};
    RPB_writeheader(REPLAY_buffer(), 700, 0, 0, 0, 0, players);
    ReplayRecorder rec{};
    ReplaySample sample{};
    sample.carrier = REPLAY_NOCARRIER;
    sample.paired = true;
    sample.pair[0] = 4;
    sample.pair[1] = 12; // team 1 has 11 players
    RPB_writeframe(REPLAY_buffer(), rec, sample, 2);
    RPB_writeframe(REPLAY_buffer(), rec, sample, 2);
    SW_linkfigures(figure(4), figure(11 + 1));
    HOST_logcapture(true);
    for (int shown = 0; shown < 3; ++shown)
        REPLAY_applyframe();
    const std::vector<std::string> lines = HOST_logtaken();
    HOST_logcapture(false);
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
        EXPECT_EQ(SW_getpartner(figure(i)), nullptr) << i;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("REPLAY_applyframe - BAD PAIR 4 12"), std::string::npos) << lines[0];
}

TEST_F(SoftFigurePairs, AKeptSceneGivesThePartnersBack)
{
    SW_linkfigures(figure(2), figure(11 + 6));
    SW_linkfigures(figure(10), figure(11));
    REPLAY_savescene();
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
        SW_setpartner(figure(i), figure((i + 3) % REPLAY_PLAYERS));
    REPLAY_restorescene();
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
        const int32_t want = i == 2 ? 17 : i == 17 ? 2 : i == 10 ? 11 : i == 11 ? 10 : -1;
        EXPECT_EQ(partnerof(i), want) << i;
    }
}

// Replay files written by either program: the other program's, with all ten
// bits of every frame set, shows every figure apart; one with a pair in its
// frames shows that pair.
TEST_F(SoftFigurePairs, ReplayFilesOfEitherProgramShowTheirOwnPairsOnly)
{
    REPLAY_init();
    const struct {
        const char* name;
        support::ReplayDesc recorded;
        int32_t a, b; // the recorded indices shown linked; -1 for none
    } cases[] = {{"pigskin3d's file", support::replay_withoutpairs(), -1, -1},
                 {"a file with pair bits", support::replay_withpair(6, 2), 6, 11 + 2}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> buffer = support::write_replaybuffer(c.recorded);
        ASSERT_EQ(buffer.size(), size_t{REPLAY_BUFFERBYTES});
        std::copy(buffer.begin(), buffer.end(), REPLAY_buffer());
        for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
            SW_linkfigures(figure(i), figure((i + 5) % REPLAY_PLAYERS));
        HOST_logcapture(true);
        REPLAY_g.position = 0;
        REPLAY_applyframe();
        EXPECT_TRUE(HOST_logtaken().empty()) << c.name;
        HOST_logcapture(false);
        for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
            const int32_t want = i == c.a ? c.b : i == c.b ? c.a : -1;
            EXPECT_EQ(partnerof(i), want) << c.name << " player " << i;
        }
    }
}

} // namespace
