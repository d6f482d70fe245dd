// Highlights between plays in a resumed game on the demo set: each is
// reported, its frames carry the corner picture in the bottom right corner
// (the set's 96 x 32 red "REPLAY" panel, 32 pixels in from both edges), the
// game's own frames do not, and play goes on after it.  The demo game's
// first plays are not notable enough: the test queues the highlight of the
// first play as the statistics' commit does for a notable one.
#include "game/fieldtext.h"
#include "game/playreport.h"
#include "game/present.h"
#include "game/pstat.h"
#include "game/records/state.h"
#include "game/replayint.h"
#include "game/state.h"
#include "graphics/display.h"
#include "host/framesink.h"
#include "host/inputmachine.h"
#include "host/inputscript.h"
#include "onfield/actor.h"
#include "onfield/play.h"
#include "onfield/records/actor.h"
#include "platform/task.h"
#include "scene/hooks.h"
#include "scene/view.h"
#include "sound/crowd.h"
#include "sound/track.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 600;
constexpr int32_t SKIPAFTER = 60;
constexpr uint32_t CALLFROM = 2500, CALLEVERY = 1000, CALLHELD = 100, CALLTO = 60000;
constexpr uint32_t CORNERW = 96, CORNERH = 32, CORNERINSET = 32;

// Whether the frame shows the corner picture where it belongs: its white
// frame at two opposite corners and its red fill inside, beside the word.
bool showscorner(const HostFrame& frame)
{
    if (frame.width < CORNERW + CORNERINSET || frame.height < CORNERH + CORNERINSET) return false;
    const uint32_t left = frame.width - CORNERINSET - CORNERW, top = frame.height - CORNERINSET - CORNERH;
    const auto white = [&](uint32_t x, uint32_t y) { return (HOST_framergb(frame, x, y) & 0xF0F0F0) == 0xF0F0F0; };
    const auto red = [&](uint32_t x, uint32_t y) {
        const uint32_t c = HOST_framergb(frame, x, y);
        const uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        return r >= 48 && r > 2 * g && r > 2 * b;
    };
    if (!white(left, top) || !white(left + CORNERW - 1, top + CORNERH - 1)) return false;
    for (uint32_t y = top + 3; y < top + CORNERH - 3; y += 4)
        if (!red(left + 4, y) || !red(left + CORNERW - 5, y)) return false;
    return true;
}

// The frames seen from the main view's camera routine, which runs in each
// frame the game or a highlight draws.  Frames reach the host's sink less
// often than that: a frame is sampled once one has been presented since the
// corner picture went up (or down).  SKIPAFTER frames into the highlight the
// select key skips the rest of it.
struct Sampled {
    bool queued = false;               // the first play's highlight
    bool corner = false;               // the corner picture was up at the last call
    uint32_t since = 0;                // the frame count when it went up or down
    uint32_t last = 0;                 // the frame count at the last sample
    int32_t calls = 0;                 // calls since the corner went up
    int32_t skip = 0;                  // calls the select key is still held
    uint32_t call = CALLFROM;          // the game's time of the next play-calling press
    bool calling = false;              // the play-calling press is held
    std::vector<bool> highlight, game; // corner seen in the highlights' and the game's frames
};
Sampled sampled;
ViewCallback camera = nullptr;

// The keyboard plays the home side and calls its plays with its select key,
// pressed each second of the game's time, but not while a highlight shows:
// there the press would skip the highlight before a frame of it is shown.
void callplays(int32_t keyboard, bool corner)
{
    const uint32_t ms = DISP_settings.fixedcount * DISP_settings.fixedstep * DISP_TICKMS;
    if (sampled.calling && ms >= sampled.call - CALLEVERY + CALLHELD) {
        HOST_inputkey(keyboard, HOST_inputkeycode("D"), false);
        sampled.calling = false;
    }
    if (ms < sampled.call || sampled.call > CALLTO) return;
    while (sampled.call <= ms)
        sampled.call += CALLEVERY;
    if (corner || sampled.skip > 0) return;
    HOST_inputkey(keyboard, HOST_inputkeycode("D"), true);
    sampled.calling = true;
}

void sampleframe(Viewport* view);

void samplecorner(Viewport* view)
{
    sampleframe(view);
    camera(view);
    const int32_t keyboard = HOST_inputfind("keyboard");
    if (sampled.skip > 0 && --sampled.skip == 0) HOST_inputkey(keyboard, HOST_inputkeycode("D"), false);
    const bool corner = RPH_corner() != nullptr;
    callplays(keyboard, corner);
    const uint32_t count = HOST_framecount();
    if (corner != sampled.corner) {
        sampled.since = count;
        sampled.calls = 0;
    }
    sampled.corner = corner;
    if (corner && ++sampled.calls == SKIPAFTER) {
        HOST_inputkey(keyboard, HOST_inputkeycode("D"), true);
        sampled.skip = 4;
    }
    // The last frame is copied only when it is sampled: a copy each call was
    // a third of the run's time.
    HostFrame frame;
    if (count <= sampled.since || count == sampled.last || (!corner && count % 50 != 0)) return;
    if (!HOST_framelast(&frame)) return;
    sampled.last = count;
    (corner ? sampled.highlight : sampled.game).push_back(showscorner(frame));
}

// What the game's next play goes on from: every figure's place and flags,
// the ball's, its carrier, the view's mirror and the situation.
using FieldRow = std::array<int64_t, 5>;
std::vector<FieldRow> fieldnow()
{
    std::vector<FieldRow> rows;
    for (const ActorRecord* a = ACT_listhead; a != nullptr; a = a->next)
        if (a->figure != nullptr) rows.push_back({a->figure->x, a->figure->y, a->figure->z, a->figure->flags, 0});
    if (const DisplayObject* ball = ONF_play.ball) rows.push_back({ball->x, ball->y, ball->z, ball->flags, 1});
    rows.push_back({ONF_play.carrier != nullptr ? ACT_ref(ONF_play.carrier) : -1,
                    GAME_mainview != nullptr ? VIEW_isflipped(GAME_mainview) : -1, GAME_play.line, GAME_play.down,
                    GAME_play.offence});
    return rows;
}
std::vector<FieldRow> fieldbefore, fieldafter;

// The highlight's event, with the field taken before and after it.
void watchedhighlight(FieldEvent* event)
{
    fieldbefore = fieldnow();
    GAME_highlightreplay(event);
    fieldafter = fieldnow();
}
void (*highlighthandler)(FieldEvent*) = watchedhighlight;

// Once the game runs: the sampling camera routine, and the first play's
// highlight queued once the play is recorded, while the post-play step still
// shows the whistle's events (the statistics' commit queues it before then;
// an event queued after the next play is set waits for the next whistle).
void watchgame(Task*)
{
    if (GAME_mainview != nullptr && GAME_mainview->camera != samplecorner && SCENE_hooks.cameraframe != nullptr &&
        GAME_mainview->camera == SCENE_hooks.cameraframe) {
        camera = SCENE_hooks.cameraframe;
        SCENE_hooks.cameraframe = GAME_mainview->camera = samplecorner;
    }
    if (!sampled.queued && GAME_reportedplays() >= 1 && REPLAY_g.available != 0 && REPLAY_g.recording == 0 &&
        GAME_play.postplaytimer != 0) {
        sampled.queued = true;
        FieldEvent event = {highlighthandler, {0, 0, 0}, 1};
        MSG_queueevent(&event);
    }
}

// The crowd as the highlight finds it, shows it and leaves it: the track
// playing, the loop, chant and roar flags, and the crowd's phase; and what
// the frames drawn between the highlight's end and the panels' return show.
struct CrowdSeen {
    uint8_t track = 0, loop = 0, chant = 0, roar = 0;
    int16_t phase = 0;
    bool operator==(const CrowdSeen&) const = default;
};
CrowdSeen crowdnow()
{
    return {TRK_player.state, CROWD_state.loopOn, CROWD_state.chant, CROWD_state.roar, CROWD_state.phase};
}
struct Around {
    bool inside = false;           // the handler runs
    CrowdSeen before, after;       // the crowd around the handler
    std::vector<CrowdSeen> during; // in the highlight's frames
    int32_t framesafter = 0;       // frames drawn after the highlight, inside the handler
    bool panelsdown = true;        // the scoreboard and the layer stayed down in them
    int16_t bannerbefore = -1, bannerafter = -1, scoreboardafter = -1;
};
Around around;

void sampleframe(Viewport*)
{
    if (!around.inside) return;
    if (REPLAY_g.highlight != 0) {
        around.during.push_back(crowdnow());
        return;
    }
    ++around.framesafter;
    around.panelsdown =
        around.panelsdown && MSG_holderslot(MSGHOLD_SCOREBOARD) < 0 && (MSG_overlay.flags & MSG_LAYERHIDDEN) != 0;
}

// The highlight of a play whose centre banner still stands, the scoreboard
// up.
void observedhighlight(FieldEvent* event)
{
    MSG_showbanner(1, 0);
    MSG_showscoreboard();
    around.bannerbefore = MSG_holderslot(MSGHOLD_BANNER);
    around.before = crowdnow();
    around.inside = true;
    GAME_highlightreplay(event);
    around.inside = false;
    around.after = crowdnow();
    around.bannerafter = MSG_holderslot(MSGHOLD_BANNER);
    around.scoreboardafter = MSG_holderslot(MSGHOLD_SCOREBOARD);
}

TEST_F(GameEntry, AHighlightStopsTheCrowdTakesTheBannerDownAndDrawsTwoFramesBeforeThePanels)
{
    seedgames();
    script("device keyboard keyboard\n");
    sampled = {};
    around = {};
    camera = nullptr;
    highlighthandler = observedhighlight;
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    {
        support::OnBallMade sampling(
            [] {
                TASK_removebyroutine(watchgame);
                TASK_add(watchgame, 1, 0);
            },
            true);
        EXPECT_EQ(resume(FRAMES, image, support::gameentrykeyboardhome), 0);
    }
    highlighthandler = watchedhighlight;
    if (camera != nullptr) SCENE_hooks.cameraframe = camera;
    ASSERT_GE(logged("REPLAY highlight "), 1u);
    // The crowd: its track playing before, stopped with its loops while the
    // highlight shows, and started afresh after it.
    EXPECT_EQ(around.before.track, TRK_PLAYING);
    ASSERT_FALSE(around.during.empty());
    for (const CrowdSeen& crowd : around.during) {
        EXPECT_NE(crowd.track, TRK_PLAYING);
        EXPECT_EQ(crowd.chant, 0);
        EXPECT_EQ(crowd.roar, 0);
    }
    EXPECT_EQ(around.after, (CrowdSeen{TRK_PLAYING, 0, 0, 0, 0})) << "the crowd as a new one";
    EXPECT_GE(around.bannerbefore, 0);
    EXPECT_LT(around.bannerafter, 0) << "the centre banner is taken down";
    EXPECT_EQ(around.framesafter, 2);
    EXPECT_TRUE(around.panelsdown) << "the two frames show the field alone";
    EXPECT_GE(around.scoreboardafter, 0) << "the scoreboard back after them";
    EXPECT_EQ(MSG_overlay.flags & MSG_LAYERHIDDEN, 0);
}

TEST_F(GameEntry, HighlightsBetweenPlaysShowTheCornerPictureAndPlayGoesOn)
{
    seedgames();
    // The keyboard's presses come from the sampling camera routine.
    script("device keyboard keyboard\n");
    sampled = {};
    camera = nullptr;
    fieldbefore.clear();
    fieldafter.clear();
    // The sampling task, added with every ball the game makes.
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    {
        support::OnBallMade sampling(
            [] {
                TASK_removebyroutine(watchgame);
                TASK_add(watchgame, 1, 0);
            },
            true);
        EXPECT_EQ(resume(FRAMES, image, support::gameentrykeyboardhome), 0);
    }
    if (camera != nullptr) SCENE_hooks.cameraframe = camera;
    const size_t highlights = logged("REPLAY highlight ");
    std::string plays;
    for (const std::string& line : log)
        if (line.rfind("PLAY ", 0) == 0 || line.rfind("REPLAY", 0) == 0 || line.rfind("GAME ", 0) == 0) plays += line;
    ASSERT_GE(highlights, 1u) << sampled.queued << "\n" << plays;
    ASSERT_FALSE(sampled.highlight.empty());
    EXPECT_EQ(sampled.highlight, std::vector<bool>(sampled.highlight.size(), true)) << "the highlights' frames";
    ASSERT_FALSE(sampled.game.empty());
    EXPECT_EQ(sampled.game, std::vector<bool>(sampled.game.size(), false)) << "the game's own frames";
    ASSERT_FALSE(fieldbefore.empty());
    EXPECT_EQ(fieldafter, fieldbefore) << "the field the next play goes on from is the one before the highlight";
    const auto highlight = std::find_if(
        log.begin(), log.end(), [](const std::string& line) { return line.rfind("REPLAY highlight ", 0) == 0; });
    EXPECT_NE(std::find_if(highlight, log.end(), [](const std::string& line) { return line.rfind("PLAY ", 0) == 0; }),
              log.end())
        << "play went on after the highlight:\n"
        << plays;
}

} // namespace
