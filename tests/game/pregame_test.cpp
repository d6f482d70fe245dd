// The pre-game's titles and weather: the temperature bands by season week
// and stadium climate, night, rain and snow limits, a roof, the rain and snow
// levels, the temperature, wind and condition texts, the title by game kind
// and week, and the announcer's opening sentence.
#include "game/pregame.h"
#include "game/setup.h"
#include "game/state.h"
#include "league/records/week.h"
#include "onfield/phys.h"
#include "platform/rand.h"
#include "scene/stadium.h"
#include "sound/speech.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int16_t OPEN_COLD = 10; // open air, climate -3
constexpr int16_t OPEN_WARM = 0;  // open air, climate +4
// The stadium of the roof cases: the temperature there must be 68 whatever weather is asked for.
constexpr int16_t ROOFED = 8;

// The inputs that the pre-game step reads. The week counts from 0, so week 3 is titled "WEEK 4".
struct Game {
    int16_t kind, stadium, weather, night;
    uint8_t week;
};

// Writes the stadium to both GAME_state and GAME_conditions and the week to SEAS_fieldweek. The
// wind and the text buffers are left as they were, so a test that depends on them must set them
// itself.
void setgame(const Game& game)
{
    // Cleared first, or the temperature and precipitation of the game before would survive into
    // this one.
    GAME_state = {};
    GAME_state.kind = game.kind;
    GAME_state.stadium = game.stadium;
    GAME_state.weather = game.weather;
    GAME_state.night = game.night;
    GAME_conditions.stadium = static_cast<uint16_t>(game.stadium);
    SEAS_fieldweek = game.week;
}

TEST(PregameWeather, TemperaturesKeepToTheirBandsOverManySeeds)
{
    struct Case {
        const char* what;
        Game game;
        // Both ends are inclusive. Equal ends, as for snow in week 3, pin one value: the fair band
        // of 52 to 66 lies wholly above the snow limit of 32.
        int32_t least, most;
        const char* condition;
    };
    const Case cases[] = {
        {"season, week 3", {GAMEKIND_SEASON, OPEN_COLD, WEATHER_FAIR, 0, 3}, 52, 66, "WARM"},
        {"season, week 9", {GAMEKIND_SEASON, OPEN_COLD, WEATHER_FAIR, 0, 9}, 41, 55, "WARM"},
        {"season, week 14", {GAMEKIND_SEASON, OPEN_COLD, WEATHER_FAIR, 0, 14}, 28, 42, "WARM"},
        {"season, week 3 at night", {GAMEKIND_SEASON, OPEN_COLD, WEATHER_FAIR, 1, 3}, 46, 63, "WARM"},
        {"season rain keeps 33", {GAMEKIND_SEASON, OPEN_COLD, WEATHER_RAIN, 0, 14}, 33, 37, "RAINY"},
        {"season snow, at most 32", {GAMEKIND_SEASON, OPEN_COLD, WEATHER_SNOW, 0, 3}, 32, 32, "SNOWY"},
        {"exhibition, warm climate", {2, OPEN_WARM, WEATHER_FAIR, 0, 0}, 76, 92, "WARM"},
        {"exhibition snow, warm climate", {2, OPEN_WARM, WEATHER_SNOW, 0, 0}, 28, 32, "SNOWY"},
        {"exhibition rain, cold climate, night", {2, OPEN_COLD, WEATHER_RAIN, 1, 0}, 30, 56, "RAINY"},
        {"a roof", {GAMEKIND_SEASON, ROOFED, WEATHER_SNOW, 0, 14}, 68, 68, "SNOWY"},
    };
    for (const Case& c : cases) {
        // Seeded once per case and not per game, so the 60 games draw different values while a
        // case's result does not depend on the cases before it.
        RAND_setseed(11);
        // Start values outside every band, so the first game replaces both.
        int32_t lowest = 1000, highest = -1000;
        for (uint32_t game = 0; game < 60; ++game) {
            setgame(c.game);
            const int32_t degrees = GAME_setweather();
            EXPECT_EQ(degrees, GAME_state.temperature) << c.what;
            EXPECT_GE(degrees, c.least) << c.what;
            EXPECT_LE(degrees, c.most) << c.what;
            // This is the text as GAME_setweather leaves it: "WARM" even in the band of 28 to 42.
            // The words by temperature come from GAME_weathertexts, tested below.
            EXPECT_STREQ(GAME_conditiontext, c.condition) << c.what;
            lowest = std::min(lowest, degrees);
            highest = std::max(highest, degrees);
        }
        // Only bands at least 14 wide are checked for spread. Narrow ones such as 33 to 37 could
        // never reach a difference of 10.
        if (c.most - c.least >= 14) {
            EXPECT_GE(highest - lowest, 10) << c.what << ": the spread is drawn";
        }
    }
    // Set up again so that these checks do not depend on which case stands last in the table.
    setgame({GAMEKIND_SEASON, ROOFED, WEATHER_SNOW, 0, 14});
    GAME_setweather();
    EXPECT_EQ(GAME_state.weather, WEATHER_FAIR) << "a roof clears the weather";
    EXPECT_EQ(GAME_state.precipitationon, 0);
}

TEST(PregameWeather, RainAndSnowShowByTemperatureInSomeGamesAndNeverAtNight)
{
    struct Case {
        int16_t weather, stadium, night;
    };
    // Both climates are needed for snow: the warm one draws 28 to 32 in the bands above, which
    // gives only level 0, so the higher levels need the cold one.
    const Case cases[] = {{WEATHER_RAIN, OPEN_COLD, 0}, {WEATHER_RAIN, OPEN_WARM, 0}, {WEATHER_SNOW, OPEN_COLD, 0},
                          {WEATHER_SNOW, OPEN_WARM, 0}, {WEATHER_RAIN, OPEN_COLD, 1}, {WEATHER_FAIR, OPEN_COLD, 0}};
    for (const Case& c : cases) {
        uint32_t shown = 0;
        RAND_setseed(17);
        for (uint32_t game = 0; game < 60; ++game) {
            setgame({2, c.stadium, c.weather, c.night, 0});
            const int32_t t = GAME_setweather();
            // Level and colour are checked only in games that show precipitation; the others count
            // towards the share tested below.
            if (GAME_state.precipitationon == 0) continue;
            ++shown;
            const uint8_t* colour = GAME_state.precipitationcolour;
            if (c.weather == WEATHER_RAIN) {
                // 60 degrees gives level 1, 61 gives level 0.
                EXPECT_EQ(GAME_state.precipitationlevel, t < 61 ? 1 : 0) << t;
                EXPECT_EQ(colour[0], 112);
                EXPECT_EQ(colour[2], 128);
            } else {
                // The colder, the higher the level: 15 gives 3, 16 and 20 give 2, 21 and 25 give
                // 1, 26 gives 0.
                EXPECT_EQ(GAME_state.precipitationlevel, t < 16 ? 3 : t < 21 ? 2 : t < 26 ? 1 : 0) << t;
                EXPECT_EQ(colour[0], 255);
            }
            EXPECT_EQ(colour[3], 255);
        }
        if (c.night != 0 || c.weather == WEATHER_FAIR) {
            EXPECT_EQ(shown, 0u) << "weather " << c.weather << " night " << c.night;
        } else {
            // 70 in 100 of 60 games is 42. The limits accept 21 to 59, loose enough for one fixed
            // seed.
            EXPECT_GT(shown, 20u) << "about 70 in 100";
            EXPECT_LT(shown, 60u) << "not every game";
        }
    }
}

TEST(PregameWeather, Texts)
{
    struct Case {
        int8_t degrees;
        int16_t weather;
        int32_t speed, direction;
        const char *temperature, *wind, *condition;
    };
    // Wind speed is in nineteenths of a mile per hour, rounded down: 18 is calm, 19 is 1 MPH, 380
    // is 20 MPH. Directions fit a circle of 4096 with north at 0 and east at 1024; 257 already
    // reads NE and 3840 still NW. From 20 MPH "WINDY" replaces even "RAINY", while windy weather
    // without wind falls back to the temperature word.
    const Case cases[] = {
        {1, WEATHER_FAIR, 0, 0, "1 DEGREE", "CALM", "COLD"},
        {-1, WEATHER_FAIR, 18, 0, "-1 DEGREE", "CALM", "COLD"},
        {2, WEATHER_FAIR, 0, 0, "2 DEGREES", "CALM", "COLD"},
        {40, WEATHER_WIND, 0, 0, "40 DEGREES", "CALM", "COLD"},
        {41, WEATHER_FAIR, 0, 0, "41 DEGREES", "CALM", "COOL"},
        {67, WEATHER_FAIR, 0, 0, "67 DEGREES", "CALM", "COOL"},
        {68, WEATHER_FAIR, 0, 0, "68 DEGREES", "CALM", "WARM"},
        {78, WEATHER_FAIR, 0, 0, "78 DEGREES", "CALM", "HOT"},
        {68, WEATHER_FAIR, 19, 0, "68 DEGREES", "N 1 MPH", "WARM"},
        {68, WEATHER_FAIR, 19, 3840, "68 DEGREES", "NW 1 MPH", "WARM"},
        {68, WEATHER_FAIR, 19, 257, "68 DEGREES", "NE 1 MPH", "WARM"},
        {68, WEATHER_FAIR, 19 * 19, 2048, "68 DEGREES", "S 19 MPH", "WARM"},
        {68, WEATHER_WIND, 19 * 20, 1024, "68 DEGREES", "E 20 MPH", "WINDY"},
        {50, WEATHER_RAIN, 19 * 20, 0, "50 DEGREES", "N 20 MPH", "WINDY"},
        {50, WEATHER_RAIN, 0, 0, "50 DEGREES", "CALM", "RAINY"},
    };
    for (const Case& c : cases) {
        setgame({2, OPEN_COLD, c.weather, 0, 0});
        GAME_state.temperature = c.degrees;
        // Preset in every case: calm rain must keep this text, and the other cases must overwrite
        // it.
        std::snprintf(GAME_conditiontext, sizeof GAME_conditiontext, "RAINY");
        PHYS_windspeed = c.speed;
        PHYS_winddirection = c.direction;
        GAME_weathertexts();
        EXPECT_STREQ(GAME_temperaturetext, c.temperature);
        EXPECT_STREQ(GAME_windtext, c.wind) << c.speed << " at " << c.direction;
        EXPECT_STREQ(GAME_conditiontext, c.condition) << c.temperature << " " << c.wind;
    }
}

TEST(PregameWeather, TitlesByKindAndWeek)
{
    struct Case {
        int16_t kind;
        uint8_t week;
        const char* title;
    };
    // Weeks 0 to 16 are numbered one higher, and 17 to 21 name the playoff rounds. Kind 6 follows
    // the same weeks as the season; kinds 2, 5 and 8 ignore the week, as week 20 with kind 8
    // shows.
    const Case cases[] = {
        {GAMEKIND_SEASON, 0, "WEEK 1"},
        {GAMEKIND_SEASON, 3, "WEEK 4"},
        {GAMEKIND_SEASON, 16, "WEEK 17"},
        {GAMEKIND_SEASON, 17, "WILDCARD PLAYOFFS"},
        {GAMEKIND_SEASON, 18, "DIVISION PLAYOFFS"},
        {GAMEKIND_SEASON, 19, "CONF. PLAYOFFS"},
        {GAMEKIND_SEASON, 20, "VEXAL BOWL"},
        {GAMEKIND_SEASON, 21, "KELDA BOWL"},
        {5, 3, "TOURNAMENT GAME"},
        {6, 5, "WEEK 6"},
        {6, 20, "VEXAL BOWL"},
        {2, 3, "EXHIBITION GAME"},
        {8, 20, "EXHIBITION GAME"},
    };
    for (const Case& c : cases) {
        setgame({c.kind, OPEN_COLD, WEATHER_FAIR, 0, c.week});
        GAME_settitle();
        // The cast prints the week as a number; a uint8_t would be streamed as a character.
        EXPECT_STREQ(GAME_titletext, c.title) << c.kind << " week " << int(c.week);
    }
}

TEST(PregameWeather, TheOpeningSentenceInTheStatedStadiumsOnly)
{
    struct Case {
        int16_t kind, stadium;
        bool spoken;
    };
    // Kind and stadium must both fit: stadium 31 speaks for kind 2 but not for kinds 1 and 8, and
    // kind 2 is silent at the nearby stadiums 30, 33 and 36.
    const Case cases[] = {{2, 31, true},  {4, 71, true},  {12, 119, true}, {2, 33, false},
                          {2, 36, false}, {2, 30, false}, {1, 31, false},  {8, 31, false}};
    // The speech switch is shared by all tests, so it is saved here and put back at the end. The
    // checks between are EXPECTs, which do not leave the function when they fail.
    const int32_t enabled = SPCH_enabled();
    SPCH_enable(1);
    for (const Case& c : cases) {
        uint32_t spoken = 0;
        RAND_setseed(5);
        for (uint32_t game = 0; game < 20; ++game) {
            // Emptied before each game, so that a queued sentence can only come from this game's
            // call.
            SPCH_clearqueue();
            setgame({c.kind, c.stadium, WEATHER_FAIR, 0, 0});
            GAME_announcepregame();
            if (SPCH_queuedcount() == 0) continue;
            ++spoken;
            const int32_t* sentence = SPCH_sentence(0);
            EXPECT_EQ(sentence[0], 775);
            EXPECT_TRUE(sentence[1] == 2089 || sentence[1] == 2090) << sentence[1];
            EXPECT_EQ(sentence[2], -1);
        }
        SPCH_clearqueue();
        if (c.spoken) {
            // Half of 20 games is 10; 4 to 16 are accepted.
            EXPECT_GT(spoken, 3u) << "about half the games, kind " << c.kind << " stadium " << c.stadium;
            EXPECT_LT(spoken, 17u);
        } else {
            EXPECT_EQ(spoken, 0u) << "kind " << c.kind << " stadium " << c.stadium;
        }
    }
    SPCH_enable(enabled);
}

} // namespace
