// A game between plays set from scratch for the rules' tests: the records,
// the clocks, the queue and the play log cleared, side 0 on offence.
#pragma once

#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/penalty.h"
#include "game/postplay.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "support/heap_fixture.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace rules_test {

// Yards as field units (12.20) and as play-log sixteenths.
inline int32_t yards(double y)
{
    return static_cast<int32_t>(std::lround(y * (1 << 20)));
}
inline int16_t sixteenths(double y)
{
    return static_cast<int16_t>(std::lround(y * 16));
}

// Stand-in players: only their side matters to the rules.
inline ActorRecord* player(int32_t team)
{
    static ActorRecord players[2] = {};
    players[0].team = 0;
    players[1].team = 1;
    return &players[team];
}

inline void logevent(uint8_t code, double y, ActorRecord* actor = nullptr, uint8_t team = 0, double x = 0,
                     int32_t extra = 0)
{
    PLOG_staging = {};
    PLOG_staging.code = code;
    PLOG_staging.team = team;
    PLOG_staging.x = sixteenths(x);
    PLOG_staging.y = sixteenths(y);
    PLOG_staging.extra = extra;
    PLOG_staging.actor = actor;
    PLOG_add();
}

// The handlers queued, front first (the queue is emptied).
inline std::vector<void (*)(FieldEvent*)> drain()
{
    std::vector<void (*)(FieldEvent*)> handlers;
    for (FieldEvent out; MSG_popevent(&out), out.handler != nullptr;)
        handlers.push_back(out.handler);
    return handlers;
}

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The play-by-play texts the events show are made in heap 0.
        support::heap_start();
        fresh();
        PENDING_record();
    }
    void TearDown() override
    {
        PENDING_taken();
        fresh();
        MSG_hidepbp();
        support::heap_stop(false);
    }
    static void fresh()
    {
        GAME_state = {};
        GAME_play = {};
        for (InGameTeam& team : GAME_teams) {
            team.score = 0;
            team.timeouts = 3;
            team.currentplay = {}; // the book it pointed into went with the last test's heap
            std::fill(std::begin(team.teamstats), std::end(team.teamstats), uint16_t{0});
        }
        RULE_result = {};
        RULE_result.safetyside = -1;
        RULE_clock = {CLOCK_TICKSPERSECOND, CLOCK_TICKSPERSECOND, CLOCK_NOTARMED, 0, 0, 0, 0, -1};
        MSG_resetqueue();
        PLOG_clear(0);
        *PEN_pendingrecord() = {};
        ONF_play.ball = nullptr;
        ONF_play.carrier = nullptr;
        ONF_play.ballstate = BALL_DEAD;
        GAME_state.kind = 2;
        GAME_state.period = 1;
        GAME_state.quarterlength = 300;
        GAME_state.timeleft = 200;
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        GAME_play.down = 1;
        GAME_play.firstdown = yards(10);
    }
    static std::vector<std::string> notes()
    {
        std::vector<std::string> taken = PENDING_taken();
        PENDING_record();
        return taken;
    }
    // 1 once the next play has been set up since the last look (it arms the
    // apply countdown, which only the on-field frame lowers).
    static bool nextplayed()
    {
        const bool next = GAME_play.applycountdown != 0;
        GAME_play.applycountdown = 0;
        return next;
    }
    static bool noted(const std::string& entry)
    {
        std::vector<std::string> taken = notes();
        return std::find(taken.begin(), taken.end(), entry) != taken.end();
    }
};

} // namespace rules_test
