// pigskinsw's kick-off scene built in-process as its game start builds it
// (the stadium, goalposts, sky, weather, end zones, lights, ball, players,
// markers, officials): on a fair day and on a snowy night it is built and
// drawn with no report, its 22 players and 4 officials in the view are drawn
// as figures, the field fills the lower half, and every run draws the same
// frame.
#include "host/log.h"
#include "softbuild/scene_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenegame {

constexpr uint16_t W = 320, H = 240;
constexpr int FRAMES = 20;

struct Shown {
    std::vector<uint32_t> rgb;
    std::vector<std::string> reports;
    uint32_t figures = 0; // players and officials drawn in the last frame
};

Shown show(int16_t night, int16_t weather)
{
    HOST_logcapture(true);
    Shown out;
    {
        swtest::SoftSceneRig rig(W, H);
        swtest::SoftSceneGame game(rig);
        support::SceneConditions c;
        c.night = night;
        c.weather = weather;
        EXPECT_TRUE(game.build(c)) << rig.failed;
        for (int f = 0; f < FRAMES; ++f)
            game.frame();
        for (int32_t team = 0; team < 2; ++team)
            for (int32_t slot = 0; slot < 11; ++slot)
                if (ACT_slots[team][slot] && ACT_slots[team][slot]->figure)
                    out.figures += UNI_wasdrawn(ACT_slots[team][slot]->figure);
        for (DisplayObject* official : game.officials)
            if (official) out.figures += UNI_wasdrawn(official);
        out.rgb = rig.packedrgb();
    }
    out.reports = HOST_logtaken();
    HOST_logcapture(false);
    return out;
}

// The share of the lower half's pixels that are green.
double grass(const std::vector<uint32_t>& rgb)
{
    uint32_t green = 0;
    for (size_t i = rgb.size() / 2; i < rgb.size(); ++i) {
        const int r = int(rgb[i] >> 16 & 0xFF), g = int(rgb[i] >> 8 & 0xFF), b = int(rgb[i] & 0xFF);
        green += g > r + 20 && g > b + 20;
    }
    return double(green) / double(rgb.size() - rgb.size() / 2);
}

TEST(SoftSceneGame, TheGameStartsSceneIsDrawnQuietlyWithItsFiguresAndTheSameEveryRun)
{
    const struct {
        int16_t night, weather;
    } conditions[] = {{0, 0}, {1, 3}};
    for (const auto& c : conditions) {
        SCOPED_TRACE(testing::Message() << "night " << c.night << " weather " << c.weather);
        const Shown first = show(c.night, c.weather);
        EXPECT_TRUE(first.reports.empty()) << (first.reports.empty() ? "" : first.reports.front());
        EXPECT_GE(first.figures, 20u);
        EXPECT_GT(grass(first.rgb), 0.6);
        EXPECT_EQ(show(c.night, c.weather).rgb, first.rgb);
    }
}

} // namespace scenegame
