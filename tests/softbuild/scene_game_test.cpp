// pigskinsw's kick-off scene built in-process as its game start builds it
// (the stadium, goalposts, sky, weather, end zones, lights, ball, players,
// markers, officials): on a fair day and on a snowy night it is built and
// drawn with no report, its 22 players and 4 officials in the view are drawn
// as figures, the field fills the lower half, the day's sky the top, and
// every run draws the same frame.  On the fair day the field's lines lie on the rows where the other
// program's golden image of the same conditions shows them, and do not when
// the camera is turned by 3 degrees or raised by a yard.
#include "host/log.h"
#include "softbuild/scene_game.h"
#include "support/ppm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

enum class Fault { none, turned, raised };

Shown show(int16_t night, int16_t weather, Fault fault = Fault::none)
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
        if (fault == Fault::turned) CAM_main.orientation[2] = 34;
        if (fault == Fault::raised) CAM_main.z += 1 << 20;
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

// The share of the top 16 rows' pixels that are sky blue.
double sky(const std::vector<uint32_t>& rgb)
{
    uint32_t blue = 0;
    for (size_t i = 0; i < size_t{16} * W; ++i) {
        const int r = int(rgb[i] >> 16 & 0xFF), g = int(rgb[i] >> 8 & 0xFF), b = int(rgb[i] & 0xFF);
        blue += b > r + 40 && b > g + 10;
    }
    return double(blue) / double(16 * W);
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
        if (c.night == 0) EXPECT_GT(sky(first.rgb), 0.5);
        EXPECT_EQ(show(c.night, c.weather).rgb, first.rgb);
    }
}

// The rows between the far end zone and the near goal line that are mostly
// light across the field's middle: the yard lines and goal lines seen from
// the kick-off camera.
std::vector<uint32_t> linerows(const std::vector<uint32_t>& rgb)
{
    std::vector<uint32_t> rows;
    for (uint32_t y = 64; y < 216; ++y) {
        uint32_t light = 0;
        for (uint32_t x = 40; x < 280; ++x) {
            const uint32_t p = rgb[size_t{y} * W + x];
            light += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) > 400;
        }
        if (light > 120) rows.push_back(y);
    }
    return rows;
}

// The other program filters its textures, so that its farther lines fade
// into the grass: every line it shows must be on a row of this program's.
TEST(SoftSceneGame, TheFieldsLinesLieOnTheOtherProgramsRowsAndAMovedCamerasDoNot)
{
    support::PpmImage theirs;
    const std::filesystem::path golden =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "scene" / "golden" / "stadium_day.ppm";
    ASSERT_TRUE(support::ppm_read(golden, support::PpmKind::ascii, &theirs));
    ASSERT_EQ(theirs.width, W);
    const std::vector<uint32_t> expected = linerows(theirs.rgb);
    ASSERT_GE(expected.size(), 5u);
    for (Fault fault : {Fault::none, Fault::turned, Fault::raised}) {
        const std::vector<uint32_t> mine = linerows(show(0, 0, fault).rgb);
        const bool onrows = std::includes(mine.begin(), mine.end(), expected.begin(), expected.end());
        EXPECT_EQ(onrows, fault == Fault::none) << "fault " << int(fault);
    }
}

} // namespace scenegame
