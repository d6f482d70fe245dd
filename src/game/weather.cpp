// The title box's texts: the round or week of the game, the temperature drawn
// from the season week and the stadium's climate, the wind and the
// conditions, and the rain or snow effect that goes with them.
#include "game/pregame.h"
#include "game/state.h"
#include "league/season.h"
#include "onfield/phys.h"
#include "platform/rand.h"
#include "scene/stadium.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Works out the weather of the coming game and formats the texts shown about it before the game.
// GAME_pregameweather runs the two halves in their needed order: GAME_setweather draws the
// temperature and the precipitation into GAME_state, then GAME_weathertexts turns the stored
// temperature, weather and wind into words. Both halves write the condition text, so the last
// writer wins. GAME_settitle stands apart and depends only on the kind of game and its week.
char GAME_titletext[21];
char GAME_temperaturetext[16];
char GAME_windtext[16];
char GAME_conditiontext[8];

namespace {

constexpr int16_t GAMEKIND_TOURNAMENT = 5;
constexpr int16_t GAMEKIND_FANTASY = 6;

// Indexed by stadium, in steps rather than degrees: GAME_setweather multiplies a step by 3 to 5.
constexpr int8_t CLIMATE[STADIUM_COUNT] = {4, 0,  -1, -2, 0, -2, -1, 2, -3, 0,  -3, 0, 2, 0, 3,  0, -2, 0, -1, -1,
                                           1, -1, -1, 0,  3, 1,  0,  2, 0,  -1, 4,  1, 0, 2, -1, 0, 2,  2, -1, 2};

constexpr const char* DIRECTIONS[8] = {"N ", "NE ", "E ", "SE ", "S ", "SW ", "W ", "NW "};

constexpr int32_t INDOORS = 68;
constexpr int32_t WINDYMPH = 19;
constexpr int32_t WINDUNITS = 19; // wind speed units in one mile per hour

void setcondition(const char* text)
{
    std::snprintf(GAME_conditiontext, sizeof GAME_conditiontext, "%s", text);
}

void weekname(int32_t week)
{
    switch (week) {
    case 17:
        std::snprintf(GAME_titletext, sizeof GAME_titletext, "WILDCARD PLAYOFFS");
        return;
    case 18:
        std::snprintf(GAME_titletext, sizeof GAME_titletext, "DIVISION PLAYOFFS");
        return;
    case 19:
        std::snprintf(GAME_titletext, sizeof GAME_titletext, "CONF. PLAYOFFS");
        return;
    case 20:
        std::snprintf(GAME_titletext, sizeof GAME_titletext, "VEXAL BOWL");
        return;
    case 21:
        std::snprintf(GAME_titletext, sizeof GAME_titletext, "KELDA BOWL");
        return;
    default:
        break;
    }
    // "WEEK" and its number from the sixth character.
    std::snprintf(GAME_titletext, sizeof GAME_titletext, "WEEK    ");
    // Weeks count from 0, so week 0 reads "WEEK 1"; the number's terminator cuts off the spare
    // blanks.
    std::snprintf(GAME_titletext + 5, sizeof GAME_titletext - 5, "%d", week + 1);
}

void precipitation(int32_t level, uint8_t red, uint8_t green, uint8_t blue)
{
    GAME_state.precipitationon = 1;
    GAME_state.precipitationlevel = level;
    const uint8_t colour[4] = {red, green, blue, 255};
    std::memcpy(GAME_state.precipitationcolour, colour, sizeof colour);
}

} // namespace

int32_t GAME_weekbias(int32_t stadium)
{
    if (stadium < 0 || stadium >= static_cast<int32_t>(STADIUM_COUNT)) return 0;
    return CLIMATE[stadium];
}

void GAME_settitle()
{
    switch (GAME_state.kind) {
    case GAMEKIND_SEASON:
    case GAMEKIND_FANTASY:
        weekname(SEAS_gameweek());
        break;
    case GAMEKIND_TOURNAMENT:
        std::snprintf(GAME_titletext, sizeof GAME_titletext, "TOURNAMENT GAME");
        break;
    default:
        std::snprintf(GAME_titletext, sizeof GAME_titletext, "EXHIBITION GAME");
        break;
    }
}

int32_t GAME_setweather()
{
    setcondition("WARM");
    const int32_t bias = GAME_weekbias(GAME_state.stadium);
    const bool night = GAME_state.night != 0;
    int32_t degrees = 0;
    if (GAME_state.kind == GAMEKIND_SEASON) {
        const int32_t week = SEAS_gameweek();
        // The climate weighs more as the season goes on: a bias of -3 gives 68 - 9 = 59 in week 0
        // but 50 - 15 = 35 from week 12.
        if (week < 8)
            degrees = 68 + 3 * bias;
        else if (week < 12)
            degrees = 60 + 4 * bias;
        else
            degrees = 50 + 5 * bias;
        degrees += static_cast<int32_t>(RAND_range(15)) - 7;
        if (night) degrees -= static_cast<int32_t>(RAND_range(4)) + 3;
        // Applied after the night's drop so that the floor covers it too: 35 becomes 30, then 33,
        // which keeps rain above freezing.
        if (GAME_state.weather == WEATHER_RAIN) degrees = std::max(degrees - 5, 33);
        if (GAME_state.weather == WEATHER_SNOW) degrees -= 20;
    } else {
        degrees = GAME_state.weather == WEATHER_RAIN ? 60 : GAME_state.weather == WEATHER_SNOW ? 20 : 68;
        degrees += static_cast<int32_t>(RAND_range(17)) - 8;
        if (night) degrees -= static_cast<int32_t>(RAND_range(4)) + 3;
        // Rain needs no floor here: at worst it is 60 - 8 - 6 - 12 = 34.
        degrees += 4 * bias;
    }
    if (GAME_state.weather == WEATHER_RAIN) setcondition("RAINY");
    if (GAME_state.weather == WEATHER_SNOW) {
        setcondition("SNOWY");
        degrees = std::min(degrees, 32);
    }
    // Must come before the precipitation tests, which then match neither rain nor snow. A "RAINY"
    // or "SNOWY" set above is replaced once GAME_weathertexts sees fair weather.
    if ((SCENE_stadiumrow()->flags & STADIUM_NOPRECIP) != 0) {
        GAME_state.weather = WEATHER_FAIR;
        degrees = INDOORS;
    }
    // The extremes, -6 for snow and 92 for a fair day outside the season, fit the signed byte.
    GAME_state.temperature = static_cast<int8_t>(degrees);

    // Rain or snow shows in 70 of 100 games, never at night.
    GAME_state.precipitationon = 0;
    if (!night && RAND_range(100) < 70) {
        if (GAME_state.weather == WEATHER_RAIN) precipitation(degrees < 61 ? 1 : 0, 112, 112, 128);
        // Colder snow gets a higher level: 15 degrees gives 3, 20 gives 2, 25 gives 1 and 26 or
        // more gives 0.
        if (GAME_state.weather == WEATHER_SNOW)
            precipitation(degrees < 16 ? 3 : degrees < 21 ? 2 : degrees < 26 ? 1 : 0, 255, 255, 255);
    }
    return degrees;
}

void GAME_weathertexts()
{
    const int32_t degrees = GAME_state.temperature;
    std::snprintf(GAME_temperaturetext, sizeof GAME_temperaturetext, "%d DEGREES", degrees);
    // Drops the final S, so 1 reads "1 DEGREE".
    if (degrees == 1 || degrees == -1) GAME_temperaturetext[std::strlen(GAME_temperaturetext) - 1] = '\0';
    // Rain and snow keep the text GAME_setweather gave them.
    if (GAME_state.weather == WEATHER_FAIR || GAME_state.weather == WEATHER_WIND)
        setcondition(degrees >= 78 ? "HOT" : degrees >= 68 ? "WARM" : degrees >= 41 ? "COOL" : "COLD");
    const int32_t mph = PHYS_windspeed / WINDUNITS;
    if (mph == 0) {
        std::snprintf(GAME_windtext, sizeof GAME_windtext, "CALM");
    } else {
        // A full turn is 4096 units, cut into eight sectors of 512. Adding 255 roughly centres
        // each on its compass point: 3841 wraps to 0 and 256 gives 511, both "N", while 257 gives
        // 512, "NE".
        const uint32_t direction = (static_cast<uint32_t>(PHYS_winddirection + 255) & 4095) >> 9;
        std::snprintf(GAME_windtext, sizeof GAME_windtext, "%s%d MPH", DIRECTIONS[direction], mph);
    }
    // Comes last so that a wind of 20 mph or more replaces any other condition, "RAINY" and
    // "SNOWY" included.
    if (mph > WINDYMPH) setcondition("WINDY");
}

void GAME_pregameweather()
{
    GAME_setweather();
    GAME_weathertexts();
}
