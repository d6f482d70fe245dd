// pigskinsw's kick-off scene built in-process as its game start builds it
// (the stadium, goalposts, sky, weather, end zones, lights, ball, players,
// markers, officials): on a fair day and on a snowy night it is built and
// drawn with no report, its 22 players and 4 officials in the view are drawn
// as figures, the field fills the lower half, the day's sky the top, and
// every run draws the same frame.  On the fair day the field's lines lie on the rows where the other
// program's golden image of the same conditions shows them, and do not when
// the camera is turned by 3 degrees or raised by a yard.  With field detail
// on, both conditions show the other program's layout of grass, lines and
// figures where the two programs draw alike (pixel kinds, as the colours
// come from each program's own art), and do not with the camera turned by
// 3 degrees or a player left out.
#include "game/lineup.h"
#include "host/log.h"
#include "league/roster.h"
#include "softbuild/scene_game.h"
#include "softbuild/uniform.h"
#include "support/likeness.h"
#include "support/ppm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace scenegame {

constexpr uint16_t W = 320, H = 240;
constexpr int FRAMES = 20;

constexpr int32_t LEFTOUT = 5; // the kicking side's player in the view's middle

struct Shown {
    std::vector<uint32_t> rgb;
    std::vector<std::string> reports;
    uint32_t figures = 0; // players and officials drawn in the last frame
};

enum class Fault { none, turned, raised, figureleftout };

Shown show(int16_t night, int16_t weather, Fault fault = Fault::none, uint8_t field = 0)
{
    HOST_logcapture(true);
    Shown out;
    {
        swtest::SoftSceneRig rig(W, H);
        swtest::SoftSceneGame game(rig);
        support::SceneConditions c;
        c.night = night;
        c.weather = weather;
        c.field = field;
        EXPECT_TRUE(game.build(c)) << rig.failed;
        if (fault == Fault::turned) CAM_main.orientation[2] = 34;
        if (fault == Fault::figureleftout) OBJ_hide(ACT_slots[0][LEFTOUT]->figure);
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

// The other program's golden frame of the same conditions.
support::PpmImage theirs(const char* name)
{
    support::PpmImage image;
    const std::filesystem::path golden =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "scene" / "golden" / (std::string(name) + ".ppm");
    EXPECT_TRUE(support::ppm_read(golden, support::PpmKind::ascii, &image)) << golden;
    return image;
}

support::PpmImage mine(const Shown& shown)
{
    support::PpmImage image;
    image.width = W;
    image.height = H;
    image.rgb = shown.rgb;
    return image;
}

// What the two programs draw differently here by design, or from art of
// their own: above the far end zone the sky (each program's own sky
// pictures) and the stands (one low-detail stands model here, the other
// program's high-detail twin); the sidelines (no sideline figures here,
// and the other program's bench roof and props stand there); the near
// goalposts (the other program fades posts near the camera, this one never
// does); and the bottom rows, where the near stands' front wall shows here
// and the other program culls it as a face turned away.
const std::vector<support::LikenessMask> STADIUMMASKS = {
    {0, 0, 320, 76, "sky and stands"},       {0, 76, 60, 240, "left sideline"},
    {260, 76, 320, 240, "right sideline"},   {112, 128, 204, 240, "near goalposts"},
    {0, 226, 320, 240, "near stands' wall"},
};

// The pixels of kind other (figures, shadows) in the window round the
// player a fault leaves out: his figure stands there in both programs.
uint32_t figurepixels(const support::PpmImage& image)
{
    uint32_t count = 0;
    for (uint32_t y = 148; y < 176; ++y)
        for (uint32_t x = 150; x < 178; ++x)
            count += support::likenesskind(image.rgb[size_t{y} * W + x]) == support::LikenessKind::other;
    return count;
}

// The colours come from each program's own art (this program's 8-bit game
// colours and its own grass, markings and uniform pictures; the other
// program's filtered textures), so the frames are compared by the kind of
// each pixel: grass, light (lines, snow, white cloth) or other (figures,
// shadows, end zones).  Field detail is on here: without it this program
// fills the field with one flat colour, while the other program always
// draws its grass.  The same scene agrees in 83 % of the pixels by day (96.4 %
// on the snowy night, where the white lines vanish into the snow), a camera
// turned by 3 degrees in 73 % (94.7 %).
struct StadiumCase {
    const char* golden;
    int16_t night, weather;
    double agreeing;
};

TEST(SoftSceneGame, TheSceneHasTheOtherProgramsLayoutWhereTheProgramsAgreeAndFaultsDoNot)
{
    const StadiumCase cases[] = {{"stadium_day", 0, 0, 0.8}, {"stadium_snow_night", 1, 3, 0.956}};
    for (const StadiumCase& c : cases) {
        const support::PpmImage other = theirs(c.golden);
        ASSERT_GT(figurepixels(other), 0u) << c.golden;
        for (Fault fault : {Fault::none, Fault::turned, Fault::figureleftout}) {
            const support::PpmImage frame = mine(show(c.night, c.weather, fault, 1));
            const support::Likeness like = support::kindlikeness(frame, other, STADIUMMASKS, c.agreeing);
            const uint32_t figure = figurepixels(frame);
            EXPECT_EQ(like.alike && figure > 0, fault == Fault::none)
                << c.golden << " fault " << int(fault) << ": " << support::describe(like) << ", " << figure
                << " figure pixels where the left-out player stands";
        }
    }
}

// Putting a roster player on the field dresses his figure: his side's kind,
// jersey number and height, and his name (all 13 bytes, no terminator).
TEST(SoftSceneGame, PuttingAPlayerOnTheFieldDressesHisFigure)
{
    swtest::SoftSceneRig rig(W, H);
    swtest::SoftSceneGame game(rig);
    ASSERT_TRUE(game.build(support::SceneConditions{})) << rig.failed;
    constexpr int32_t SIDE = 1, POSITION = 4, SLOT = 7;
    uint8_t* record = GAME_teams[SIDE].players[SLOT];
    std::memcpy(record + PLAYER_NAME, "ABCDEFGHIJKLM", PLAYER_NAMEBYTES);
    record[PLAYER_JERSEY] = 88;
    record[PLAYER_HGT] = 76;
    LINEUP_putplayer(SIDE, POSITION, SLOT);
    ASSERT_NE(ACT_slots[SIDE][POSITION], nullptr);
    const auto* figure = static_cast<const SoftUniformCharacter*>(ACT_slots[SIDE][POSITION]->figure->instance);
    EXPECT_EQ(figure->kind, SIDE);
    EXPECT_EQ(figure->number, 88);
    EXPECT_EQ(figure->scale, 8 * 76 - 106);
    EXPECT_NE(figure->materials[0], nullptr);
}

} // namespace scenegame
