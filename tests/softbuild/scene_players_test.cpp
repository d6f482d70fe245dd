// pigskinsw's kick-off scene with its 22 players and 4 officials on the demo
// set, from behind the kicking side: built and drawn with no report, the
// figures in the view drawn, the same every run and equal to this program's
// own golden image; the middle player left out or turned a quarter changes
// the frame.  With the game's markers over them, the pointers show,
// quietly.
#include "host/log.h"
#include "scene/frame.h"
#include "scene/uniform.h"
#include "softbuild/scene_players.h"
#include "softbuild/scene_rig.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t W = 320, H = 240;
constexpr int FRAMES = 4;

enum class Change { none, leftout, turned, markers };

struct Drawn {
    std::vector<uint32_t> rgb;
    std::vector<std::string> reports;
    uint32_t onscreen = 0;
};

Drawn run(Change change)
{
    HOST_logcapture(true);
    Drawn out;
    {
        swtest::SoftSceneRig rig(W, H);
        swtest::SoftScenePlayers players(rig);
        const swtest::SoftSceneConditions conditions;
        EXPECT_TRUE(rig.build(conditions)) << rig.failed;
        EXPECT_TRUE(players.build(conditions));
        EXPECT_EQ(players.figures.size(), 26u);
        if (change == Change::markers) EXPECT_TRUE(players.markers());
        players.linecamera();
        if (change == Change::leftout && !players.figures.empty()) OBJ_hide(players.figures[5]);
        if (change == Change::turned && !players.figures.empty())
            ANIM_setheading(ANIM_characterstate(players.figures[5]), 1024);
        for (int f = 0; f < FRAMES; ++f) {
            VIEW_frameparity ^= 1;
            rig.frame();
        }
        for (DisplayObject* figure : players.figures)
            out.onscreen += UNI_wasdrawn(figure);
        out.rgb = rig.packedrgb();
    }
    out.reports = HOST_logtaken();
    HOST_logcapture(false);
    return out;
}

TEST(SoftScenePlayers, TheKickOffLineUpIsDrawnQuietlyTheSameEveryRunAndAsItsGolden)
{
    const Drawn first = run(Change::none);
    EXPECT_TRUE(first.reports.empty()) << (first.reports.empty() ? "" : first.reports.front());
    EXPECT_EQ(first.onscreen, 18u); // the kicking side's four widest and four more are outside the view
    EXPECT_EQ(run(Change::none).rgb, first.rgb);
    support::expectgoldensampled(std::filesystem::path(__FILE__).parent_path() / "golden", "sw_players", first.rgb, W,
                                 H);
    EXPECT_NE(run(Change::leftout).rgb, first.rgb) << "a player left out";
    EXPECT_NE(run(Change::turned).rgb, first.rgb) << "a player turned a quarter";
}

// Pixels that differ between two frames, in a band of columns.
uint32_t changed(const Drawn& a, const Drawn& b, uint32_t left, uint32_t right)
{
    uint32_t n = 0;
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = left; x < right; ++x)
            n += a.rgb[size_t{y} * W + x] != b.rgb[size_t{y} * W + x];
    return n;
}

TEST(SoftScenePlayers, WithTheMarkersThePointersAreDrawnQuietlyAndTheSameEveryRun)
{
    const Drawn plain = run(Change::none), marked = run(Change::markers);
    EXPECT_TRUE(marked.reports.empty()) << (marked.reports.empty() ? "" : marked.reports.front());
    EXPECT_EQ(marked.onscreen, plain.onscreen);
    ASSERT_EQ(marked.rgb.size(), plain.rgb.size());
    EXPECT_EQ(run(Change::markers).rgb, marked.rgb);
    // The pointers toward players 0 and 1 (left of the view) and 10 (right
    // of it): on a display narrower than 640 their free box is inverted and
    // the arrows come inside the view, to the right of its centre.  The
    // cursors' rings lie under the players' feet at this camera's height:
    // a few pixels show beside them.
    EXPECT_GT(changed(plain, marked, 0, W / 2), 0u) << "no cursor";
    EXPECT_GT(changed(plain, marked, W / 2, W), 200u);
}

} // namespace
