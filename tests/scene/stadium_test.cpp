// The stadium table and the conditions: the row a game takes, the home
// stadium of a team, the surface, traction, fade lines and opacities by
// weather, turf and roof, the wind, the sky and the grass's fade by heading.
#include "frontend/usersettings.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/object.h"
#include "host/log.h"
#include "onfield/phys.h"
#include "platform/rand.h"
#include "scene/fieldmap.h"
#include "scene/fixmath.h"
#include "scene/model.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "support/scene_rig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The game-wide records the cases change, put back afterwards.
class Conditions : public ::testing::Test {
protected:
    // Each case writes straight into the game's globals, so they are copied before the body runs.
    // The saved game is kept only as present or absent, not as its contents.
    void SetUp() override
    {
        state = GAME_state;
        conditions = GAME_conditions;
        mainview = GAME_mainview;
        saved = GAME_savedgamepresent();
    }
    void TearDown() override
    {
        GAME_state = state;
        GAME_conditions = conditions;
        // The grass case leaves this pointer on a Viewport local to its own body, so the old
        // pointer must go back before later code follows it.
        GAME_mainview = mainview;
        GAME_savedgamebuffer()[0] = static_cast<uint8_t>(saved);
    }
    // Sets the four values the row cases vary and leaves the rest of both records alone. The kind
    // defaults to 0, so only a practice case has to name one.
    void set(uint16_t stadium, int16_t night, int16_t weather, int16_t kind = 0)
    {
        GAME_conditions.stadium = stadium;
        GAME_state.night = night;
        GAME_state.weather = weather;
        GAME_state.kind = kind;
    }

private:
    GameState state = {};
    GameConditions conditions = {};
    Viewport* mainview = nullptr;
    int32_t saved = 0;
};

// The rows form three blocks of 40: day at the stadium's number, night 40 further on and snow 80
// further on. Stadium 5 therefore gives 5, 45 or 85, and stadium 39 in snow gives 119.
TEST_F(Conditions, TheRowIsTheDayNightOrSnowRowOfTheStadium)
{
    struct Case {
        uint16_t stadium;
        int16_t night, weather, kind;
        uint32_t row;
    };
    // An out-of-range number turns into 0 before the block is added: stadium 40 at night is 0 + 40
    // = 40, and stadium 200 by day is row 0.
    const Case cases[] = {
        {5, 0, WEATHER_FAIR, 0, 5},   {5, 0, WEATHER_RAIN, 0, 5},    {5, 1, WEATHER_FAIR, 0, 45},
        {5, 0, WEATHER_SNOW, 0, 85},  {5, 1, WEATHER_SNOW, 0, 45},   // night beats snow
        {5, 1, WEATHER_SNOW, 11, 5},  {39, 0, WEATHER_SNOW, 0, 119}, // practice takes the day row
        {40, 1, WEATHER_FAIR, 0, 40}, {200, 0, WEATHER_FAIR, 0, 0},  // outside 0-39 reads as 0
    };
    for (const Case& c : cases) {
        set(c.stadium, c.night, c.weather, c.kind);
        EXPECT_EQ(SCENE_stadiumrowindex(), c.row) << c.stadium << " " << c.night << " " << c.weather;
        // The index and the pointer come from separate calls, which must agree on the same row.
        EXPECT_EQ(SCENE_stadiumrow(), &SCENE_stadiums[c.row]);
    }
}

TEST(StadiumTable, RowsKeepTheirLayoutAndTheRowNeverChosen)
{
    // 121 rows of 11 bytes each; padding or a widened field stops the build here instead of
    // shifting the rows.
    static_assert(sizeof(SCENE_stadiums) == 121 * 11);
    // The highest row a game can pick is 39 + 80 = 119, which leaves row 120 outside the choice.
    const StadiumRecord& last = SCENE_stadiums[120];
    EXPECT_EQ(last.model, 99);
    EXPECT_EQ(last.flags, 0x0E);
    EXPECT_EQ(last.lightrow, 0);
    EXPECT_STREQ(last.capacity, "000");
    uint32_t domes = 0, turf = 0, enclosed = 0, extra = 0;
    for (uint32_t row = 0; row < 120; ++row) {
        const StadiumRecord& r = SCENE_stadiums[row];
        EXPECT_LT(r.lightrow, 3);
        // The search is bounded by the field's size, so a capacity without its terminating zero is
        // caught without reading into the next row.
        EXPECT_NE(std::memchr(r.capacity, 0, sizeof r.capacity), nullptr);
        // A row that is not open to the air must carry both the no-wind and the no-precipitation
        // flag, or weather would be let in under the roof.
        if ((r.flags & STADIUM_OPENAIR) == 0) {
            ++domes;
            EXPECT_EQ(r.flags & (STADIUM_NOWIND | STADIUM_NOPRECIP), STADIUM_NOWIND | STADIUM_NOPRECIP);
        }
        turf += (r.flags & STADIUM_TURF) != 0;
        enclosed += (r.flags & STADIUM_ENCLOSED) != 0;
        extra += (r.flags & STADIUM_EXTRA) != 0;
    }
    EXPECT_EQ(domes, 6u); // two stadiums, three rows each
    // For these flags the check is only that some row uses each of them; the exact numbers are
    // left free.
    EXPECT_GT(turf, 0u);
    EXPECT_GT(enclosed, 0u);
    EXPECT_GT(extra, 0u);
    // Night and snow rows differ from the day row where it shows: the lights.
    EXPECT_NE(SCENE_stadiums[45].lightrow, SCENE_stadiums[5].lightrow);
    EXPECT_NE(SCENE_stadiums[85].lightrow, SCENE_stadiums[45].lightrow);
    EXPECT_STREQ(SCENE_stadiumnames[33], "ZQ STADIUM");
    EXPECT_STREQ(SCENE_stadiumnames[36], "PELMARK DUVUZO COMPLEX");
}

TEST(StadiumTable, TeamHomes)
{
    // The log is captured so that the quiet lookups and the complaining ones can be told apart,
    // although both kinds can return 0.
    HOST_logcapture(true);
    // Team 120 also gets 0, but it belongs to the lookups that must log nothing, unlike 121
    // further down.
    EXPECT_EQ(SCENE_teamhome(120), 0);
    EXPECT_EQ(SCENE_teamhome(0), 5);
    EXPECT_EQ(SCENE_teamhome(29), 25);
    // Team 45 shares the home of team 5, forty below it.
    EXPECT_EQ(SCENE_teamhome(45), SCENE_teamhome(5));
    EXPECT_EQ(SCENE_teamhome(30), 95);
    EXPECT_EQ(SCENE_teamhome(79), 53);
    EXPECT_TRUE(HOST_logtaken().empty());
    EXPECT_EQ(SCENE_teamhome(85), 0); // outside the tables after the fold
    EXPECT_EQ(SCENE_teamhome(121), 0);
    EXPECT_FALSE(HOST_logtaken().empty());
    HOST_logcapture(false);
}

TEST_F(Conditions, SkyPictureAndClearColourByWeatherAndNight)
{
    struct Case {
        int16_t night, weather;
        uint16_t entry;
        uint8_t red, green, blue;
    };
    // By day each weather has its own picture, 35 to 38. By night there are two: 39 on black for
    // fair and wind, 40 on dark blue for rain and snow.
    const Case cases[] = {
        {0, WEATHER_FAIR, 35, 140, 173, 222}, {0, WEATHER_RAIN, 36, 49, 49, 57}, {0, WEATHER_WIND, 37, 148, 164, 215},
        {0, WEATHER_SNOW, 38, 181, 198, 198}, {1, WEATHER_FAIR, 39, 0, 0, 0},    {1, WEATHER_WIND, 39, 0, 0, 0},
        {1, WEATHER_RAIN, 40, 13, 14, 33},    {1, WEATHER_SNOW, 40, 13, 14, 33},
    };
    for (const Case& c : cases) {
        set(5, c.night, c.weather);
        const SkyChoice sky = SCENE_skychoice();
        EXPECT_EQ(sky.entry, c.entry);
        EXPECT_EQ(sky.red, c.red);
        EXPECT_EQ(sky.green, c.green);
        EXPECT_EQ(sky.blue, c.blue);
    }
    // Under a roof: no sky and a black clear colour.
    set(8, 0, WEATHER_FAIR);
    // Seeded with 99 so that black afterwards proves the call wrote the colour and did not just
    // find it at zero.
    VIEW_root.red = VIEW_root.green = VIEW_root.blue = 99;
    SCENE_setsky();
    EXPECT_EQ(SCENE_objects.sky, nullptr);
    EXPECT_EQ(VIEW_root.red + VIEW_root.green + VIEW_root.blue, 0);
}

TEST_F(Conditions, WindIsDrawnUnlessTheStadiumHasNoneOrAGameIsResumed)
{
    for (uint32_t seed : {3u, 77u, 4242u}) {
        // The same seed is set twice: once to work out the expected draw, once before the call.
        // This matches only while the wind is the first number SCENE_setweather draws.
        RAND_setseed(seed);
        // A draw of 0 to 220 on top of 443 gives a wind of 443 to 663.
        const int16_t expected = int16_t(443 + RAND_range(221));
        set(5, 0, WEATHER_WIND);
        RAND_setseed(seed);
        SCENE_setweather();
        EXPECT_EQ(GAME_state.weathereffect, expected);
        EXPECT_GE(expected, 443);
        EXPECT_LT(expected, 443 + 221);
    }
    set(14, 0, WEATHER_WIND); // flag 0x04
    SCENE_setweather();
    EXPECT_EQ(GAME_state.weathereffect, 0);
    set(5, 0, WEATHER_WIND);
    // A nonzero first byte marks a saved game as present. Stadium 5 does draw wind in the loop
    // above, so the 0 here comes from the resumed game alone.
    GAME_savedgamebuffer()[0] = 1;
    SCENE_setweather();
    EXPECT_EQ(GAME_state.weathereffect, 0);
    set(5, 0, WEATHER_FAIR);
    // The saved game has to go first, or it could explain the zero in place of the fair weather.
    // The 500 shows that an old wind is cleared, not kept.
    GAME_dropsavedgame(0);
    GAME_state.weathereffect = 500;
    SCENE_setweather();
    EXPECT_EQ(GAME_state.weathereffect, 0);
    EXPECT_EQ(SCENE_objects.precipitation[0], nullptr);
}

// The value is -1.0 at sine 0, -1.8 at sine 0.8 and -4.0 at sine 1, so it drops much faster over
// the last fifth. Heading 3072 has sine -1 and gives the same as 1024, so the sign does not count.
TEST_F(Conditions, TheGrassFadesByTheMainViewsHeading)
{
    Viewport view = {nullptr, 600, 320, 240, 0, 0, 320, 240};
    GAME_mainview = &view;
    ModelInstance instance = {};
    DisplayObject grass = {};
    grass.instance = &instance;
    // The last heading whose sine is not above 0.8.
    uint16_t at08 = 0;
    // 52429 is 0.8 in 16.16, rounded up. The search ends near heading 604, well before the quarter
    // turn at 1024.
    while (FIX_sin(at08 + 1) <= 52429)
        ++at08;
    const struct {
        uint16_t heading;
        float value;
    } cases[] = {{0, -1.0f}, {2048, -1.0f}, {at08, -1.8f}, {1024, -4.0f}, {3072, -4.0f}};
    for (const auto& c : cases) {
        view.anglez = c.heading;
        SCENE_fadebyheading(&grass);
        // One heading step near 604 changes the sine by about 0.0009, so the tolerance covers at08
        // falling just short of 0.8.
        EXPECT_NEAR(instance.rendervalue, c.value, 0.002f) << c.heading;
    }
}

// ---- on the built scene --------------------------------------------------------------------

struct SurfaceCase {
    // One expected outcome of building the scene. The colour counts only when fadelines is true.
    uint16_t stadium;
    int16_t weather;
    // Archive entry of the grass; the markings are expected at the entry after it.
    uint32_t surface;
    // 16.16 footing: 0x10000 is 1.0, 0xC000 is 0.75 and 0xA000 is 0.625.
    int32_t traction;
    bool fadelines;
    uint8_t red, green, blue;
    uint8_t opacity; // end zones, midfield and markings
    bool precipitation;
};

class SceneSurface : public ::testing::TestWithParam<SurfaceCase> {};

// The scene is built but no frame is drawn, so a 64 by 48 screen is enough; everything checked is
// state left behind by the build.
TEST_P(SceneSurface, SurfaceTractionFadeLinesAndOpacity)
{
    const SurfaceCase& c = GetParam();
    support::SceneRig rig(64, 48);
    support::SceneConditions conditions;
    conditions.stadium = c.stadium;
    conditions.weather = c.weather;
    ASSERT_TRUE(rig.build(conditions));
    EXPECT_EQ(SCENE_objects.surface, c.surface);
    EXPECT_EQ(PHYS_traction, c.traction);
    // An ASSERT, because the block below reads through the fade lines and must not run on a null
    // object.
    ASSERT_EQ(SCENE_objects.fadelines != nullptr, c.fadelines);
    if (c.fadelines) {
        const FieldSurface* fade = FMAP_instance(SCENE_objects.fadelines);
        EXPECT_EQ(fade->kind, FMAP_FADELINES);
        EXPECT_EQ(fade->red, c.red);
        EXPECT_EQ(fade->green, c.green);
        EXPECT_EQ(fade->blue, c.blue);
    }
    for (DisplayObject* zone : {SCENE_objects.endzones[0], SCENE_objects.endzones[1], SCENE_objects.midfield}) {
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(FMAP_instance(zone)->opacity, c.opacity);
    }
    ASSERT_NE(SCENE_objects.markings, nullptr);
    // The markings are a model, whose opacity is a fraction, while the field surfaces hold a byte.
    // Scaling by 255 and adding a half rounds it back: 178 / 255 gives 178 again.
    EXPECT_EQ(int(MODEL_instance(SCENE_objects.markings)->opacity * 255.0f + 0.5f), c.opacity);
    EXPECT_EQ(MODEL_instance(SCENE_objects.grass)->entry, c.surface);
    EXPECT_EQ(MODEL_instance(SCENE_objects.markings)->entry, c.surface + 1);
    EXPECT_EQ(MODEL_twotexturemodel, SCENE_objects.grass);
    EXPECT_EQ(SCENE_objects.precipitation[0] != nullptr, c.precipitation);
    EXPECT_NE(SCENE_objects.host, nullptr);
    EXPECT_NE(SCENE_objects.figuregroup, nullptr);
    // High stadium detail takes the model 81 entries on.
    EXPECT_EQ(MODEL_instance(SCENE_objects.stadium)->entry, SCENE_stadiumrow()->model + 81u);
}

// Stadium 5 changes its surface in rain and in snow, stadium 3 only in snow. In the domes surface
// and footing stay dry while opacity still follows the weather: stadium 8 keeps 208 but takes 102,
// and stadium 21 keeps 214 but takes 191.
INSTANTIATE_TEST_SUITE_P(
    Weathers, SceneSurface,
    ::testing::Values(SurfaceCase{5, WEATHER_FAIR, 208, 0x10000, true, 125, 148, 114, 178, false},
                      SurfaceCase{5, WEATHER_WIND, 208, 0x10000, true, 125, 148, 114, 178, false},
                      SurfaceCase{5, WEATHER_RAIN, 212, 0xC000, false, 0, 0, 0, 102, true},
                      SurfaceCase{5, WEATHER_SNOW, 210, 0xA000, true, 125, 148, 130, 153, true},
                      SurfaceCase{3, WEATHER_FAIR, 214, 0x10000, true, 112, 141, 110, 255, false},
                      SurfaceCase{3, WEATHER_RAIN, 214, 0xC000, true, 112, 141, 110, 255, true},
                      SurfaceCase{3, WEATHER_SNOW, 216, 0xA000, true, 174, 198, 192, 191, true},
                      // Domes: no rain or snow, the dry surface and full footing, the rain's opacity.
                      SurfaceCase{8, WEATHER_RAIN, 208, 0x10000, true, 125, 148, 114, 102, false},
                      SurfaceCase{21, WEATHER_SNOW, 214, 0x10000, true, 112, 141, 110, 191, false}));

} // namespace
