// Whole plays of the defence through the rig: man-to-man defenders stay with
// receivers walking their routes, and a rusher on a lane tackles a carrier
// behind the line, the same way for the same seed.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield_fixture.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Three receivers (slots 8-10, 9, 12 and 15 yards right) walk 12 yards
// downfield; the defenders across from them (slots 2-0) cover roles 1-3 man
// to man.
support::RunConfig coverplay(uint32_t seed)
{
    support::RunConfig config = onfieldtest::basic_config(seed);
    for (auto& orders : config.orders[0])
        orders = {{0, {0, 0, 0}}};
    for (auto& orders : config.orders[1])
        orders = {{0, {0, 0, 0}}};
    for (uint8_t i = 0; i < 3; ++i) {
        uint8_t slot = static_cast<uint8_t>(8 + i);
        config.plays[0].receivers[i] = static_cast<uint8_t>(0x10 | slot);
        // To y = -8 yards (-128 sixteenths) at x = 9, 12, 15 yards.
        config.orders[0][slot] = {{2, {0xFF, 0x80, static_cast<uint8_t>(36 + 12 * i)}}};
        config.orders[1][2 - i] = {{25, {static_cast<uint8_t>(i + 1), 0, 5}}}; // the defence stands mirrored
    }
    config.ballslot = 7; // the quarterback holds the ball
    config.penaltylevels = {{2, 0}, {14, 0}};
    config.maxticks = 240;
    return config;
}

// The carrier stands a yard behind the line; the defender across from him
// rushes along a 5-yard lane straight at the backfield.
support::RunConfig rushplay(uint32_t seed)
{
    support::RunConfig config = onfieldtest::basic_config(seed);
    for (auto& orders : config.orders[0])
        orders = {{0, {0, 0, 0}}};
    for (auto& orders : config.orders[1])
        orders = {{0, {0, 0, 0}}};
    config.orders[1][5] = {{22, {20, 64, 0}}};
    config.ballslot = 5;
    config.penaltylevels = {{2, 0}, {14, 0}};
    config.maxticks = 600;
    config.ticksafterend = 60;
    return config;
}

TEST_F(FieldTest, ManDefendersStayWithTheirReceivers)
{
    support::RunConfig config = coverplay(3);
    rig->setup(config);
    rig->snap(config);
    GAME_play.flags |= PLAY_PASSPLAY; // the pass stays available: no run read
    int32_t widest = 0;
    for (uint32_t tick = 1; tick <= 200; ++tick) {
        rig->frame(1);
        if (tick < 20) continue; // the first steps and any jam at the line
        for (uint32_t slot = 8; slot <= 10; ++slot) {
            DisplayObject* r = offence(slot)->figure;
            DisplayObject* d = defence(10 - slot)->figure;
            int32_t gap = PHYS_octdistance(r->x - d->x, r->y - d->y);
            if (gap > widest) widest = gap;
        }
    }
    EXPECT_LT(widest, 5 * YARD);
    // The receivers did walk their routes.
    for (uint32_t slot = 8; slot <= 10; ++slot)
        EXPECT_GT(offence(slot)->figure->y, config.situation.line + 6 * YARD) << slot;
}

TEST_F(FieldTest, ARusherOnALaneTacklesTheCarrierBehindTheLine)
{
    support::RunResult result = rig->run(rushplay(4));
    const PlayLogEvent* tackle = nullptr;
    for (const PlayLogEvent& event : result.log)
        if (event.code == PLOG_TACKLE && tackle == nullptr) tackle = &event;
    ASSERT_NE(tackle, nullptr);
    EXPECT_LT(tackle->y, -20); // behind the line of scrimmage at -20 yards
    EXPECT_EQ(result.end, support::RunEnd::PLAYENDED);
    support::RunResult again = rig->run(rushplay(4));
    EXPECT_EQ(result.digest, again.digest);
    EXPECT_EQ(result.framedigests, again.framedigests);
}

} // namespace
