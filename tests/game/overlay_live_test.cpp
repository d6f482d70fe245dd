// The scoreboard box over the field as the seeded demo game shows it: a
// frame presented between plays, the play-calling screen aside, shows the
// box in the demo prim's colour, a frame of a live play shows none, except
// in the last two minutes of a half, when the box stays up.  A task of the game thread, added once the game's
// start has emptied the task list, ties each presented frame to the state
// the game drew it from.
#include "devdata/demoset.h"
#include "game/modes.h"
#include "game/state.h"
#include "graphics/display.h"
#include "host/framesink.h"
#include "platform/task.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace overlaylive {

using support::GameEntry;

// Presented frames: the demo game through its second quarter.
constexpr uint32_t FRAMES = 600;
constexpr uint32_t LIVEINTERVAL = 5, DEADINTERVAL = 20;

// The game's state as the game thread saw it at one frame's tasks.
struct Seen {
    bool live = false, late = false, calling = false;
    int16_t period = 0;
};

bool operator==(const Seen& a, const Seen& b)
{
    return a.live == b.live && a.late == b.late && a.calling == b.calling && a.period == b.period;
}

Seen now()
{
    const int16_t period = GAME_state.period;
    return {(GAME_play.flags & PLAY_BALLLIVE) != 0, (period == 2 || period == 4) && GAME_state.timeleft <= 120,
            GAME_play.playcallstate != 0, period};
}

// The box's pixels in the demo prim, clear of its texts and pictures (right
// of the visitors' score and of the ball's yard line): most of them in the
// box's colour.
bool showsscoreboard(const HostFrame& frame)
{
    constexpr int32_t TOP = devdata::DEMO_SCOREBOARDTOP, BOTTOM = devdata::DEMO_SCOREBOARDBOTTOM,
                      RIGHT = devdata::DEMO_SCOREBOARDRIGHT;
    uint32_t hits = 0, total = 0;
    for (int32_t y = TOP + 2; y < BOTTOM - 1; y += 4)
        for (int32_t x = RIGHT - 10; x < RIGHT - 2; x += 2) {
            const uint32_t rgb = HOST_framergb(frame, uint32_t(x), uint32_t(y));
            const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            ++total;
            if (std::abs(r - devdata::DEMO_SCOREBOARDRED) < 24 && std::abs(g - devdata::DEMO_SCOREBOARDGREEN) < 24 &&
                std::abs(b - devdata::DEMO_SCOREBOARDBLUE) < 24)
                ++hits;
        }
    return hits * 2 > total;
}

// A presented frame: what it showed and the state it was drawn from.
struct Sample {
    Seen seen;
    bool board = false;
};

std::vector<Sample> samples;
std::vector<Seen> recent; // the last frames' states, newest last
uint32_t lastcount = 0;

// A frame presented since the last call was drawn from the state of that
// call; it counts only when that state held a few frames either side, so
// that a change in the middle (the snap, the whistle) decides nothing.
void watchtask(Task*)
{
    const Seen seen = now();
    const uint32_t count = HOST_framecount();
    constexpr size_t STEADY = 2;
    if (count != lastcount && recent.size() >= STEADY) {
        bool steady = true;
        for (const Seen& before : recent)
            steady = steady && before == seen;
        HostFrame frame;
        if (steady && HOST_framelast(&frame) && frame.width == 640 && frame.height == 480)
            samples.push_back({seen, showsscoreboard(frame)});
    }
    lastcount = count;
    // Live plays are short: one frame in five is presented while the ball
    // is live, one in twenty otherwise.
    DISP_settings.interval = seen.live ? LIVEINTERVAL : DEADINTERVAL;
    recent.push_back(seen);
    if (recent.size() > STEADY) recent.erase(recent.begin());
}

intptr_t resumeandwatch(int32_t slots)
{
    const intptr_t result = GAME_resumemode(slots);
    samples.clear();
    recent.clear();
    lastcount = HOST_framecount();
    TASK_add(watchtask, 1, 0);
    return result;
}

TEST_F(GameEntry, TheScoreboardShowsBetweenPlaysAndLeavesForALivePlayUnlessLateInAHalf)
{
    seedgames();
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    // The computer plays both sides, as in the demo game.
    EXPECT_EQ(resume(FRAMES, image, support::gameentrycomputers, resumeandwatch), 0);
    EXPECT_GT(logged("PLAY "), 4u);
    uint32_t dead = 0, deadboard = 0, live = 0, liveboard = 0, late = 0, lateboard = 0;
    for (const Sample& sample : samples) {
        if (sample.seen.period < 1 || sample.seen.period > 4) continue;
        // The play-calling screen's header covers the box's place while it is up.
        if (sample.seen.calling && !sample.seen.live) continue;
        if (!sample.seen.live) {
            ++dead;
            deadboard += sample.board;
        } else if (!sample.seen.late) {
            ++live;
            liveboard += sample.board;
        } else {
            ++late;
            lateboard += sample.board;
        }
    }
    const std::string counts = "dead " + std::to_string(deadboard) + "/" + std::to_string(dead) + ", live " +
                               std::to_string(liveboard) + "/" + std::to_string(live) + ", late " +
                               std::to_string(lateboard) + "/" + std::to_string(late);
    ASSERT_GT(live, 10u) << counts;
    ASSERT_GT(late, 5u) << counts;
    EXPECT_EQ(liveboard, 0u) << counts;
    EXPECT_EQ(lateboard, late) << counts;
    EXPECT_GT(deadboard * 2, dead) << counts;
}

} // namespace overlaylive
