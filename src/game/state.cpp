// The saved game in progress: the two team records and the situation between
// plays, every value at its offset of the image.
#include "game/state.h"

#include "game/team.h"
#include "onfield/phys.h"
#include "platform/report.h"
#include "plays/records.h"

#include <cstring>

namespace {

constexpr uint32_t AT_PRESENT = 0, AT_TEAMS = 1, AT_LINEUPSOURCE = 22981, AT_OFFENCE = 22983;
constexpr uint32_t AT_DEFENCE = 22985, AT_WEATHER = 22987, AT_PERIOD = 23023, AT_TIMELEFT = 23027;
constexpr uint32_t AT_CLOCKTICKS = 23029, AT_QUARTER = 23031, AT_DOWN = 23035, AT_FIRSTDOWN = 23037;
constexpr uint32_t AT_TOSSEND = 23041, AT_TOSSKICKER = 23043, AT_STADIUM = 23045, AT_WEATHERKIND = 23047;
constexpr uint32_t AT_NIGHT = 23049, AT_WEATHEREFFECT = 23051, AT_BALLSPOTX = 23053, AT_LINE = 23057;
constexpr uint32_t AT_SPOTWORDS = 23061, AT_FLAGS = 23069, AT_CONTROLLERS = 23073, AT_SIDES = 23082;
constexpr uint32_t WEATHER_BYTES = 36, SAVED_CONTROLLERS = 9;
// Within the weather block.
constexpr uint32_t WX_DIRECTION = 0, WX_SPEED = 2, WX_LEVEL = 5, WX_ON = 9, WX_COLOUR = 10, WX_TEMPERATURE = 15;

ByteSpan offenceplay(int32_t index)
{
    return PLAY_getplay(0, index);
}
ByteSpan defenceplay(int32_t index)
{
    return PLAY_getplay(1, index);
}

void put16(uint8_t* image, uint32_t at, int32_t value)
{
    BYTES_putle16(image + at, static_cast<uint16_t>(value));
}

int16_t get16(const uint8_t* image, uint32_t at)
{
    return BYTES_les16(image + at);
}

} // namespace

void GAME_writeimage(uint8_t* image)
{
    std::memset(image, 0, SAVEDGAME_BYTES);
    image[AT_PRESENT] = 1;
    TEAM_write(GAME_teams[0], image + AT_TEAMS);
    TEAM_write(GAME_teams[1], image + AT_TEAMS + TEAM_BYTES);
    image[AT_LINEUPSOURCE] = GAME_state.lineupsource[0];
    image[AT_LINEUPSOURCE + 1] = GAME_state.lineupsource[1];
    put16(image, AT_OFFENCE, GAME_play.offence);
    put16(image, AT_DEFENCE, GAME_play.defence);
    uint8_t* wx = image + AT_WEATHER;
    std::memcpy(wx, GAME_state.weatherspare, WEATHER_BYTES);
    put16(wx, WX_DIRECTION, PHYS_winddirection);
    put16(wx, WX_SPEED, PHYS_windspeed);
    BYTES_putle32(wx + WX_LEVEL, static_cast<uint32_t>(GAME_state.precipitationlevel));
    wx[WX_ON] = GAME_state.precipitationon;
    std::memcpy(wx + WX_COLOUR, GAME_state.precipitationcolour, 4);
    wx[WX_TEMPERATURE] = static_cast<uint8_t>(GAME_state.temperature);
    put16(image, AT_PERIOD, GAME_state.period);
    put16(image, AT_TIMELEFT, GAME_state.timeleft);
    put16(image, AT_CLOCKTICKS, GAME_state.gameclockticks);
    put16(image, AT_QUARTER, GAME_state.quarterlength);
    put16(image, AT_DOWN, GAME_play.down);
    BYTES_putle32(image + AT_FIRSTDOWN, static_cast<uint32_t>(GAME_play.firstdown));
    put16(image, AT_TOSSEND, GAME_state.tossend);
    put16(image, AT_TOSSKICKER, GAME_state.tosskicker);
    put16(image, AT_STADIUM, GAME_state.stadium);
    put16(image, AT_WEATHERKIND, GAME_state.weather);
    put16(image, AT_NIGHT, GAME_state.night);
    put16(image, AT_WEATHEREFFECT, GAME_state.weathereffect);
    BYTES_putle32(image + AT_BALLSPOTX, static_cast<uint32_t>(GAME_play.ballspotx));
    BYTES_putle32(image + AT_LINE, static_cast<uint32_t>(GAME_play.line));
    BYTES_putle32(image + AT_SPOTWORDS, static_cast<uint32_t>(GAME_play.spotwords[0]));
    BYTES_putle32(image + AT_SPOTWORDS + 4, static_cast<uint32_t>(GAME_play.spotwords[1]));
    BYTES_putle32(image + AT_FLAGS, GAME_play.flags);
    std::memcpy(image + AT_CONTROLLERS, GAME_state.activecontrollers, SAVED_CONTROLLERS);
    std::memcpy(image + AT_SIDES, GAME_state.controllerside, 16);
}

bool GAME_readimage(ByteSpan image)
{
    if (!BYTES_fits(image, 0, SAVEDGAME_BYTES)) {
        APP_report("GAME_readimage - IMAGE CUT SHORT\n");
        return false;
    }
    const uint8_t* in = image.data;
    int16_t offence = get16(in, AT_OFFENCE), defence = get16(in, AT_DEFENCE);
    bool sides = (offence == 0 || offence == 1) && (defence == 0 || defence == 1);
    for (uint32_t i = 0; i < 16; ++i)
        sides = sides && in[AT_SIDES + i] <= 1;
    for (uint32_t i = 0; i < SAVED_CONTROLLERS; ++i)
        sides = sides && (in[AT_CONTROLLERS + i] < 16 || in[AT_CONTROLLERS + i] == 0xFF);
    if (!sides) {
        APP_report("GAME_readimage - BAD SIDE OR CONTROLLER\n");
        return false;
    }
    static InGameTeam teams[2];
    for (int16_t side = 0; side < 2; ++side) {
        teams[side] = GAME_teams[side];
        ByteSpan record = {in + AT_TEAMS + side * TEAM_BYTES, TEAM_BYTES};
        if (!TEAM_read(teams[side], record, side == offence ? offenceplay : defenceplay)) return false;
    }
    GAME_teams[0] = teams[0];
    GAME_teams[1] = teams[1];
    GAME_state.lineupsource[0] = in[AT_LINEUPSOURCE];
    GAME_state.lineupsource[1] = in[AT_LINEUPSOURCE + 1];
    GAME_play.offence = offence;
    GAME_play.defence = defence;
    const uint8_t* wx = in + AT_WEATHER;
    std::memcpy(GAME_state.weatherspare, wx, WEATHER_BYTES);
    PHYS_winddirection = get16(wx, WX_DIRECTION);
    PHYS_windspeed = get16(wx, WX_SPEED);
    GAME_state.precipitationlevel = static_cast<int32_t>(BYTES_le32(wx + WX_LEVEL));
    GAME_state.precipitationon = wx[WX_ON];
    std::memcpy(GAME_state.precipitationcolour, wx + WX_COLOUR, 4);
    GAME_state.temperature = static_cast<int8_t>(wx[WX_TEMPERATURE]);
    GAME_state.period = get16(in, AT_PERIOD);
    GAME_state.timeleft = get16(in, AT_TIMELEFT);
    GAME_state.gameclockticks = get16(in, AT_CLOCKTICKS);
    GAME_state.quarterlength = get16(in, AT_QUARTER);
    GAME_play.down = get16(in, AT_DOWN);
    GAME_play.firstdown = static_cast<int32_t>(BYTES_le32(in + AT_FIRSTDOWN));
    GAME_state.tossend = get16(in, AT_TOSSEND);
    GAME_state.tosskicker = get16(in, AT_TOSSKICKER);
    GAME_state.stadium = get16(in, AT_STADIUM);
    GAME_state.weather = get16(in, AT_WEATHERKIND);
    GAME_state.night = get16(in, AT_NIGHT);
    GAME_state.weathereffect = get16(in, AT_WEATHEREFFECT);
    GAME_play.ballspotx = static_cast<int32_t>(BYTES_le32(in + AT_BALLSPOTX));
    GAME_play.line = static_cast<int32_t>(BYTES_le32(in + AT_LINE));
    GAME_play.spotwords[0] = static_cast<int32_t>(BYTES_le32(in + AT_SPOTWORDS));
    GAME_play.spotwords[1] = static_cast<int32_t>(BYTES_le32(in + AT_SPOTWORDS + 4));
    GAME_play.flags = BYTES_le32(in + AT_FLAGS);
    std::memcpy(GAME_state.activecontrollers, in + AT_CONTROLLERS, SAVED_CONTROLLERS);
    GAME_state.activecontrollers[SAVED_CONTROLLERS] = 0xFF;
    std::memcpy(GAME_state.controllerside, in + AT_SIDES, 16);
    return true;
}
