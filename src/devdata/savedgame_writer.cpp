// The saved game in progress, written from its description.
#include "devdata/savedgame_writer.h"

#include <algorithm>
#include <cstring>

namespace devdata {

namespace {

// Builds the whole image in one zero-filled buffer of fixed size and stores each value at an
// absolute offset, so bytes that no statement touches stay 0. write_savedgame calls team once per
// side, and team reuses roster_team and roster_player for the parts that share the roster format.
// Numbers go through put16 and put32, low byte first. The order of calls matters only where one
// write replaces part of an earlier one, as with the team id and the controller list.
constexpr uint32_t AT_TEAMS = 1, AT_LINEUPSOURCE = 22981, AT_OFFENCE = 22983, AT_DEFENCE = 22985;
constexpr uint32_t AT_WEATHER = 22987, AT_PERIOD = kSavedGamePeriodAt, AT_TIMELEFT = kSavedGameTimeLeftAt;
constexpr uint32_t AT_QUARTER = 23031;
constexpr uint32_t AT_DOWN = 23035, AT_FIRSTDOWN = 23037, AT_TOSSEND = 23041, AT_TOSSKICKER = 23043;
constexpr uint32_t AT_STADIUM = 23045, AT_WEATHERKIND = 23047, AT_NIGHT = 23049, AT_BALLSPOTX = 23053;
// The nine controller bytes end where the 16 side bytes begin (23073 + 9 = 23082), and those end
// the image (23082 + 16 = 23098).
constexpr uint32_t AT_LINE = 23057, AT_FLAGS = 23069, AT_CONTROLLERS = 23073, AT_SIDES = 23082;
// Within a team record.
constexpr uint32_t T_INFO = 0, T_INFOBYTES = 111, T_OFFBOOK = 111, T_DEFBOOK = 115, T_BOOKTEAM = 127;
// The 55 two-byte keys fill the gap up to the players exactly: 133 + 2 * 55 = 243.
constexpr uint32_t T_KEYS = 133, T_PLAYERS = 243, T_DEPTHRANK = 5085, T_SCORE = 11338, T_TIMEOUTS = 11340;
constexpr uint32_t T_INJURIES = 11322, T_INJURYBYTES = 16, T_UNIFORM = 11488;
constexpr uint32_t CONTROLLERS = 8;

// Keeps the low 16 bits, so negative values come out in two's complement: -1 is stored as FF FF.
void put16(std::vector<uint8_t>& out, uint32_t at, int32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    put16(out, at, static_cast<int32_t>(value & 0xFFFF));
    put16(out, at + 2, static_cast<int32_t>(value >> 16));
}

void team(std::vector<uint8_t>& out, uint32_t at, const SavedSide& side, uint16_t uniform)
{
    std::vector<uint8_t> head = roster_team(side.roster);
    // Only the first 111 of the 221 record bytes are taken. The remaining 110 are the roster's
    // keys, which have their own place at T_KEYS here.
    std::copy_n(head.begin(), T_INFOBYTES, out.begin() + at + T_INFO);
    // Must follow the copy, because the team id replaces the first byte of the copied head.
    out[at + T_INFO] = side.team;
    put32(out, at + T_OFFBOOK, side.offencebook);
    put32(out, at + T_DEFBOOK, side.defencebook);
    put16(out, at + T_BOOKTEAM, -1);
    for (uint32_t slot = 0; slot < kRosterSlots; ++slot) {
        // Slots past the end of the key list get kNoKey, since a 0 left there would read as a key.
        uint16_t key = slot < side.roster.keys.size() ? side.roster.keys[slot] : kNoKey;
        put16(out, at + T_KEYS + 2 * slot, key);
        if (slot < side.players.size()) {
            std::vector<uint8_t> record = roster_player(side.players[slot]);
            std::copy(record.begin(), record.end(), out.begin() + at + T_PLAYERS + kRosterPlayerBytes * slot);
        }
        // Each slot starts with its own number as its rank, including slots without a player.
        out[at + T_DEPTHRANK + slot] = static_cast<uint8_t>(slot);
    }
    // Four free entries (key 0xFFFF): nobody is hurt when the game begins.
    std::fill_n(out.begin() + at + T_INJURIES, T_INJURYBYTES, 0xFF);
    put16(out, at + T_SCORE, side.score);
    put16(out, at + T_TIMEOUTS, side.timeouts);
    put16(out, at + T_UNIFORM, uniform);
}

} // namespace

std::vector<uint8_t> write_savedgame(const SavedGameDesc& desc)
{
    std::vector<uint8_t> out(kSavedGameBytes, 0);
    out[0] = desc.present;
    for (uint16_t side = 0; side < 2; ++side)
        team(out, AT_TEAMS + side * kSavedTeamBytes, desc.sides[side], side);
    out[AT_LINEUPSOURCE] = desc.lineupsource[0];
    out[AT_LINEUPSOURCE + 1] = desc.lineupsource[1];
    put16(out, AT_OFFENCE, desc.offence);
    put16(out, AT_DEFENCE, desc.defence);
    put16(out, AT_WEATHER, desc.winddirection);
    put16(out, AT_WEATHER + 2, desc.windspeed);
    put16(out, AT_PERIOD, desc.period);
    put16(out, AT_TIMELEFT, desc.timeleft);
    put16(out, AT_QUARTER, desc.quarterlength);
    put16(out, AT_DOWN, desc.down);
    put32(out, AT_FIRSTDOWN, static_cast<uint32_t>(desc.firstdown));
    put16(out, AT_TOSSEND, desc.tossend);
    put16(out, AT_TOSSKICKER, desc.tosskicker);
    put16(out, AT_STADIUM, desc.stadium);
    put16(out, AT_WEATHERKIND, desc.weather);
    put16(out, AT_NIGHT, desc.night);
    put32(out, AT_BALLSPOTX, static_cast<uint32_t>(desc.ballspotx));
    put32(out, AT_LINE, static_cast<uint32_t>(desc.line));
    put32(out, AT_FLAGS, desc.flags);
    // Fills one byte more than there are controllers, so that the list keeps its closing 0xFF even
    // when all eight are given. Two controllers 0 and 3 give 00 03 followed by seven FF.
    std::memset(&out[AT_CONTROLLERS], 0xFF, CONTROLLERS + 1);
    for (uint32_t i = 0; i < desc.controllers.size() && i < CONTROLLERS; ++i)
        out[AT_CONTROLLERS + i] = desc.controllers[i];
    std::copy_n(desc.sides16, 16, out.begin() + AT_SIDES);
    return out;
}

} // namespace devdata
