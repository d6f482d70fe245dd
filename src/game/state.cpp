// The saved game in progress: the two team records and the situation between
// plays, every value at its offset of the image.
#include "game/state.h"

#include "game/setup.h"
#include "game/team.h"
#include "input/ctrl.h"
#include "onfield/phys.h"
#include "platform/report.h"
#include "plays/records.h"

#include <cstring>

namespace {

// Turns the live game into a flat byte image and back. GAME_writeimage gathers GAME_teams,
// GAME_state, GAME_play and the physics' wind into the image; the two readers and GAME_checkimage
// first pass an image through checked, which touches no game state. The front-end reader,
// GAME_readsavedteams, takes the teams, the sides and the controllers, while GAME_readimage takes
// the teams with their plays and the whole situation. Both readers decode into scratch records and
// copy them to the globals once both teams have been read, so a refused image leaves the running
// game as it was.
constexpr int16_t STADIUMS = 40;
// Offsets are in bytes and packed without padding, so many are odd: values go through the BYTES
// helpers, never through a cast pointer. Neighbouring blocks must not overlap: the weather block
// takes 22987 to 23022 with the period right behind it, and the 9 controller bytes from 23073 end
// where the sides begin, at 23082. Moving an offset makes existing images unreadable.
constexpr uint32_t AT_PRESENT = 0, AT_TEAMS = 1, AT_LINEUPSOURCE = 22981, AT_OFFENCE = 22983;
constexpr uint32_t AT_DEFENCE = 22985, AT_WEATHER = 22987, AT_PERIOD = 23023, AT_TIMELEFT = 23027;
constexpr uint32_t AT_CLOCKTICKS = 23029, AT_QUARTER = 23031, AT_DOWN = 23035, AT_FIRSTDOWN = 23037;
constexpr uint32_t AT_TOSSEND = 23041, AT_TOSSKICKER = 23043, AT_STADIUM = 23045, AT_WEATHERKIND = 23047;
constexpr uint32_t AT_NIGHT = 23049, AT_WEATHEREFFECT = 23051, AT_BALLSPOTX = 23053, AT_LINE = 23057;
constexpr uint32_t AT_SPOTWORDS = 23061, AT_FLAGS = 23069, AT_CONTROLLERS = 23073, AT_SIDES = 23082;
constexpr uint32_t WEATHER_BYTES = 36, SAVED_CONTROLLERS = 9, CONTROLLER_SLOTS = 16;
constexpr uint8_t LISTEND = 0xFF;
constexpr uint16_t KIND_REPLAY = 9;
// Within the weather block.
constexpr uint32_t WX_DIRECTION = 0, WX_SPEED = 2, WX_LEVEL = 5, WX_ON = 9, WX_COLOUR = 10, WX_TEMPERATURE = 15;

// TEAM_read takes a lookup with one argument, so this and defenceplay each fix the first argument
// of PLAY_getplay: 0 here, 1 there.
ByteSpan offenceplay(int32_t index)
{
    return PLAY_getplay(0, index);
}
ByteSpan defenceplay(int32_t index)
{
    return PLAY_getplay(1, index);
}

// Keeps the low 16 bits, least significant byte first. A negative value survives the round trip: a
// down of -1 is stored as FF FF and get16 extends its sign back to -1.
void put16(uint8_t* image, uint32_t at, int32_t value)
{
    BYTES_putle16(image + at, static_cast<uint16_t>(value));
}

int16_t get16(const uint8_t* image, uint32_t at)
{
    return BYTES_les16(image + at);
}

int32_t get32(const uint8_t* image, uint32_t at)
{
    return static_cast<int32_t>(BYTES_le32(image + at));
}

// The 16-bit values of an image and the ranges they must keep.
struct Range16 {
    uint32_t at;
    // Both ends are allowed values.
    int16_t low, high;
    const char* name;
};
// Lies outside the 0 to 39 of the other stadiums, so checked accepts it as a separate case.
constexpr int16_t PRACTICE_STADIUM = 120;
// Values whose limits are fixed numbers; those that depend on another value, such as the time
// left, are tested by hand in checked. A down of -1 must pass, since freshsituation opens a game
// with it.
constexpr Range16 RANGES16[] = {
    {AT_PERIOD, 1, 5, "PERIOD"},
    {AT_QUARTER, 60, 900, "QUARTER LENGTH"},
    {AT_DOWN, -1, 4, "DOWN"},
    {AT_TOSSEND, 0, 1, "TOSS END"},
    {AT_TOSSKICKER, -1, 1, "TOSS KICKER"},
    {AT_WEATHERKIND, 0, 3, "WEATHER"},
    {AT_NIGHT, 0, 1, "NIGHT"},
    {AT_WEATHER + WX_DIRECTION, 0, 4095, "WIND DIRECTION"},
};
// Field spots (12.20 yards) stay within the end lines.
constexpr int32_t SPOT_LIMIT = 60 << 20;
// Each is a signed 32-bit value with 20 fraction bits, so the limit of 60 yards is 62914560 to
// either side of midfield, both ends allowed.
constexpr uint32_t SPOTS[] = {AT_FIRSTDOWN, AT_BALLSPOTX, AT_LINE, AT_SPOTWORDS, AT_SPOTWORDS + 4};
// A lineup source is 1 (automatic) or a profile's memory slot.
constexpr uint8_t LINEUPSOURCE_LIMIT = 4;

// What an image says beyond its own bytes; the first refusal is reported.
bool checked(ByteSpan span)
{
    // Must come first: every read below uses fixed offsets and relies on the full length being
    // there.
    if (!BYTES_fits(span, 0, SAVEDGAME_BYTES)) {
        APP_report("GAME_checkimage - IMAGE CUT SHORT (%zu BYTES)\n", span.size);
        return false;
    }
    const uint8_t* in = span.data;
    int16_t offence = get16(in, AT_OFFENCE), defence = get16(in, AT_DEFENCE);
    // Leaves just the pairs 0 and 1 or 1 and 0. The sides pick the play lookup in GAME_readimage,
    // which takes any side that is not the offence for the defence.
    if (offence < 0 || offence > 1 || defence < 0 || defence > 1 || offence == defence) {
        APP_report("GAME_checkimage - BAD SIDES %d AND %d\n", offence, defence);
        return false;
    }
    // The list may be shorter than 9 entries; bytes behind its end mark are not looked at. Each
    // entry is later used as an index into the 16 sides, hence the limit.
    for (uint32_t i = 0; i < SAVED_CONTROLLERS && in[AT_CONTROLLERS + i] != LISTEND; ++i)
        if (in[AT_CONTROLLERS + i] >= CONTROLLER_SLOTS) {
            APP_report("GAME_checkimage - BAD CONTROLLER SLOT %u\n", in[AT_CONTROLLERS + i]);
            return false;
        }
    // All 16 sides are tested, also those of slots the list does not name.
    for (uint32_t i = 0; i < CONTROLLER_SLOTS; ++i)
        if (in[AT_SIDES + i] > 1) {
            APP_report("GAME_checkimage - BAD SIDE %u OF CONTROLLER %u\n", in[AT_SIDES + i], i);
            return false;
        }
    for (const Range16& range : RANGES16) {
        int16_t value = get16(in, range.at);
        if (value < range.low || value > range.high) {
            APP_report("GAME_checkimage - %s %d OUT OF RANGE\n", range.name, value);
            return false;
        }
    }
    // The quarter length has passed its own range by now, so it can serve as the upper limit: with
    // quarters of 300 seconds, 0 to 300 is accepted and 301 refused.
    int16_t timeleft = get16(in, AT_TIMELEFT), stadium = get16(in, AT_STADIUM);
    if (timeleft < 0 || timeleft > get16(in, AT_QUARTER)) {
        APP_report("GAME_checkimage - TIME LEFT %d OUT OF RANGE\n", timeleft);
        return false;
    }
    if ((stadium < 0 || stadium >= STADIUMS) && stadium != PRACTICE_STADIUM) {
        APP_report("GAME_checkimage - STADIUM %d OUT OF RANGE\n", stadium);
        return false;
    }
    for (uint32_t at : SPOTS)
        if (get32(in, at) < -SPOT_LIMIT || get32(in, at) > SPOT_LIMIT) {
            APP_report("GAME_checkimage - SPOT %d AT %u OFF THE FIELD\n", get32(in, at), at);
            return false;
        }
    for (uint32_t side = 0; side < 2; ++side) {
        if (in[AT_LINEUPSOURCE + side] > LINEUPSOURCE_LIMIT) {
            APP_report("GAME_checkimage - BAD LINEUP SOURCE %u\n", in[AT_LINEUPSOURCE + side]);
            return false;
        }
        if (!TEAM_check({in + AT_TEAMS + side * TEAM_BYTES, TEAM_BYTES})) return false;
        // The handle is unsigned, so a negative number written there reads as a huge one and is
        // refused as well. The limit itself is still accepted.
        uint32_t handle = BYTES_le32(in + AT_TEAMS + side * TEAM_BYTES + TEAM_PLAYAT);
        if (handle > TEAM_PLAYHANDLES) {
            APP_report("GAME_checkimage - PLAY HANDLE %u OUT OF RANGE\n", handle);
            return false;
        }
    }
    return true;
}

} // namespace

// The caller provides at least SAVEDGAME_BYTES at image. Nothing is tested here, so a value
// outside the ranges of checked is written all the same and the image is refused when it is read.
void GAME_writeimage(uint8_t* image)
{
    // Some bytes have no field, such as the two between the period and the time left; clearing
    // first makes them 0 instead of whatever the buffer held.
    std::memset(image, 0, SAVEDGAME_BYTES);
    image[AT_PRESENT] = 1;
    TEAM_write(GAME_teams[0], image + AT_TEAMS);
    TEAM_write(GAME_teams[1], image + AT_TEAMS + TEAM_BYTES);
    image[AT_LINEUPSOURCE] = GAME_state.lineupsource[0];
    image[AT_LINEUPSOURCE + 1] = GAME_state.lineupsource[1];
    put16(image, AT_OFFENCE, GAME_play.offence);
    put16(image, AT_DEFENCE, GAME_play.defence);
    uint8_t* wx = image + AT_WEATHER;
    // The block kept from the last image goes in first and the live values are laid over it.
    // Reversing the order would overwrite the current wind and precipitation with old ones.
    std::memcpy(wx, GAME_state.weatherspare, WEATHER_BYTES);
    put16(wx, WX_DIRECTION, PHYS_winddirection);
    put16(wx, WX_SPEED, PHYS_windspeed);
    BYTES_putle32(wx + WX_LEVEL, static_cast<uint32_t>(GAME_state.precipitationlevel));
    wx[WX_ON] = GAME_state.precipitationon;
    std::memcpy(wx + WX_COLOUR, GAME_state.precipitationcolour, 4);
    // One signed byte: -5 is stored as 251 and the cast to int8_t in GAME_readimage gives -5
    // again.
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
    // The image has room for 9 of the list's 17 bytes: 8 controllers and the
    // end, so a longer list is never cut without its end.
    std::memset(image + AT_CONTROLLERS, LISTEND, SAVED_CONTROLLERS);
    for (uint32_t i = 0; i < SAVED_CONTROLLERS - 1 && GAME_state.activecontrollers[i] != LISTEND; ++i)
        image[AT_CONTROLLERS + i] = GAME_state.activecontrollers[i];
    // Indexed by controller slot, not by position in the list above, so it needs no reordering
    // when the list changes.
    std::memcpy(image + AT_SIDES, GAME_state.controllerside, CONTROLLER_SLOTS);
}

// Changes nothing in the game. It does not decode the teams, so TEAM_read can still refuse an
// image that passes here.
bool GAME_checkimage(ByteSpan image)
{
    return checked(image);
}

// Looks up the teams' current plays, so the playbooks have to be loaded before the call. The
// controller list and sides are left alone; GAME_readsavedteams takes those.
bool GAME_readimage(ByteSpan image)
{
    if (!checked(image)) return false;
    const uint8_t* in = image.data;
    int16_t offence = get16(in, AT_OFFENCE), defence = get16(in, AT_DEFENCE);
    // Static storage keeps the two records off the stack, at the price that calls must not
    // overlap.
    static InGameTeam teams[2];
    for (int16_t side = 0; side < 2; ++side) {
        // Starts from the live record, so that a field TEAM_read does not set keeps its present
        // value.
        teams[side] = GAME_teams[side];
        ByteSpan record = {in + AT_TEAMS + side * TEAM_BYTES, TEAM_BYTES};
        if (!TEAM_read(teams[side], record, side == offence ? offenceplay : defenceplay)) return false;
        // A replay takes these three from the image instead, as TEAM_read left them.
        if (GAME_setup.kind != KIND_REPLAY) {
            // The playbook and profile chosen in the front end for the
            // continued game stay in force.
            teams[side].bookteam = GAME_teams[side].bookteam;
            teams[side].profileflags = GAME_teams[side].profileflags;
            teams[side].profileslot = GAME_teams[side].profileslot;
        }
    }
    // Nothing below can fail, so from here on the globals change together.
    GAME_teams[0] = teams[0];
    GAME_teams[1] = teams[1];
    // The game state's copy of the scores follows the restored teams': the
    // crowd of a resumed game weighs its own score, not the game before's.
    GAME_state.scores[0] = teams[0].score;
    GAME_state.scores[1] = teams[1].score;
    GAME_state.lineupsource[0] = in[AT_LINEUPSOURCE];
    GAME_state.lineupsource[1] = in[AT_LINEUPSOURCE + 1];
    GAME_play.offence = offence;
    GAME_play.defence = defence;
    const uint8_t* wx = in + AT_WEATHER;
    // Keeps all 36 bytes, also those without a named field (4 and 14, for example), so that the
    // next GAME_writeimage hands them on unchanged.
    std::memcpy(GAME_state.weatherspare, wx, WEATHER_BYTES);
    // GAME_start draws no wind for a resumed game and passes these two on to the game's
    // conditions.
    PHYS_winddirection = get16(wx, WX_DIRECTION);
    PHYS_windspeed = get16(wx, WX_SPEED);
    GAME_state.precipitationlevel = get32(wx, WX_LEVEL);
    GAME_state.precipitationon = wx[WX_ON];
    std::memcpy(GAME_state.precipitationcolour, wx + WX_COLOUR, 4);
    GAME_state.temperature = static_cast<int8_t>(wx[WX_TEMPERATURE]);
    GAME_state.period = get16(in, AT_PERIOD);
    GAME_state.timeleft = get16(in, AT_TIMELEFT);
    GAME_state.gameclockticks = get16(in, AT_CLOCKTICKS);
    GAME_state.quarterlength = get16(in, AT_QUARTER);
    GAME_play.down = get16(in, AT_DOWN);
    GAME_play.firstdown = get32(in, AT_FIRSTDOWN);
    GAME_state.tossend = get16(in, AT_TOSSEND);
    GAME_state.tosskicker = get16(in, AT_TOSSKICKER);
    GAME_state.stadium = get16(in, AT_STADIUM);
    GAME_state.weather = get16(in, AT_WEATHERKIND);
    GAME_state.night = get16(in, AT_NIGHT);
    GAME_state.weathereffect = get16(in, AT_WEATHEREFFECT);
    GAME_play.ballspotx = get32(in, AT_BALLSPOTX);
    GAME_play.line = get32(in, AT_LINE);
    GAME_play.spotwords[0] = get32(in, AT_SPOTWORDS);
    GAME_play.spotwords[1] = get32(in, AT_SPOTWORDS + 4);
    GAME_play.flags = BYTES_le32(in + AT_FLAGS);
    return true;
}

// The front end's part of a resume: enough to show the teams and assign the controllers, without
// the clock, the weather or the spots.
bool GAME_readsavedteams(ByteSpan image)
{
    if (!checked(image)) return false;
    const uint8_t* in = image.data;
    // The current plays are looked up again when the game resumes: the books
    // are not loaded in the front end.
    static uint8_t record[TEAM_BYTES];
    static InGameTeam teams[2];
    for (uint32_t side = 0; side < 2; ++side) {
        std::memcpy(record, in + AT_TEAMS + side * TEAM_BYTES, TEAM_BYTES);
        // Clears the play handle in a copy, as the image is read-only and no lookup is passed to
        // TEAM_read below.
        BYTES_putle32(record + TEAM_PLAYAT, 0);
        teams[side] = GAME_teams[side];
        if (!TEAM_read(teams[side], {record, TEAM_BYTES}, nullptr)) return false;
    }
    // Controllers unplugged since the save are left out; the rest keep their
    // order without gaps.
    uint32_t listed = 0;
    for (uint32_t i = 0; i < SAVED_CONTROLLERS && in[AT_CONTROLLERS + i] != LISTEND; ++i) {
        // The side belongs to the slot number, not to the place in the list; checked has limited
        // listed slots to 0 to 15, which keeps this read within the 16 sides.
        uint8_t slot = in[AT_CONTROLLERS + i], side = in[AT_SIDES + slot];
        if (slot >= CONTROLLER_SLOTS || side > 1 || CTRL_isvalid(slot) != 1) continue;
        GAME_state.activecontrollers[listed++] = slot;
        GAME_state.controllerside[slot] = side;
    }
    // Ends the list and wipes older entries. A saved list of 0, 2, 5 with controller 2 unplugged
    // becomes 0, 5 and then end marks; with none left it is end marks throughout.
    std::memset(GAME_state.activecontrollers + listed, LISTEND, sizeof GAME_state.activecontrollers - listed);
    GAME_teams[0] = teams[0];
    GAME_teams[1] = teams[1];
    GAME_play.offence = get16(in, AT_OFFENCE);
    GAME_play.defence = get16(in, AT_DEFENCE);
    // The set-up now names the saved game's teams, in place of those picked for an earlier game.
    GAME_setup.teams[0] = GAME_teams[0].info[0];
    GAME_setup.teams[1] = GAME_teams[1].info[0];
    return true;
}
