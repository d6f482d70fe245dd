// Writes roster archives for the tests and the demo set: three stored
// entries (team records, player records, the header with the date and the
// counts), with every field at its offset in the roster format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devdata {

constexpr uint32_t kRosterTeamBytes = 221;
constexpr uint32_t kRosterPlayerBytes = 54;
constexpr uint32_t kRosterSlots = 55;
constexpr uint16_t kNoKey = 0xFFFF;

struct RosterTeam {
    std::string name; // up to 95 characters (95 leave no terminator)
    uint8_t conference = 0;
    uint8_t division = 0;
    std::vector<uint16_t> keys; // up to 55; the slots after them are empty
    uint8_t offencebook = 0;    // byte 109: the offensive playbook's number (0-30)
    uint8_t defencebook = 0;    // byte 110: the defensive playbook's number (0-1)
    // The bytes the league reads (written after the name, whose field they end).
    uint8_t runcover = 0;    // byte 94: the quick simulator's run-defence adjustment
    uint8_t passcover = 0;   // byte 95: its pass-defence adjustment
    uint8_t stadium = 0;     // byte 98
    uint8_t weather[3] = {}; // bytes 100-102: chances out of 255 of weather states 2, 1 and 3
    uint8_t defenceadd = 0;  // byte 103: the defensive tendency and composite addition
    uint8_t offenceadd = 0;  // byte 104: the offensive tendency and composite addition
    uint8_t fourthdown = 0;  // byte 105: fourth-down aggression
    uint8_t runtendency = 0; // byte 106
    uint8_t spare[2] = {};   // bytes 107-108
};

struct RosterPlayer {
    std::string name; // up to 13 characters (13 leave no terminator)
    uint8_t jersey = 1;
    uint8_t position = 0; // with the returner bits when wanted
    uint16_t identity = 0;
    uint8_t wgt = 55;         // pounds above 145
    uint8_t hgt = 72;         // inches
    uint8_t ratings[21] = {}; // STR .. YR, the ratings after HGT in their order
    uint16_t portrait = 0;
};

// A 221-byte team record and a 54-byte player record.
std::vector<uint8_t> roster_team(const RosterTeam& team);
std::vector<uint8_t> roster_player(const RosterPlayer& player);

struct RosterArchive {
    uint32_t date = 0;
    std::vector<RosterTeam> teams;
    std::vector<RosterPlayer> players;
    uint16_t freeagents = 0;
    uint32_t firstfreeagent = 0;
    std::optional<uint32_t> playercount; // the header's M when it should not be players.size()
    uint32_t headerbytes = 24;           // the header entry's size (at least 24 in a sound file)
};

// The archive bytes: a 36-byte directory, then the team, player and header
// entries in that order.
std::vector<uint8_t> make_roster(const RosterArchive& archive);

// A league of teams x perteam players at the usual positions, with numbers
// in each position's range that are unique within the team, followed by the
// free agents (who are on no team).  Player i has identity 1000 + i.
RosterArchive roster_league(uint32_t date, uint32_t teams = 30, uint32_t perteam = 45, uint16_t freeagents = 10);

// The pieces of roster_league: fills a team's roster slots up to count (at
// most 55) with new players at the usual positions and numbers not yet worn
// in the team, appended to the players; appends the free agents.
void roster_addplayers(RosterArchive& archive, uint32_t team, uint32_t count);
void roster_addfreeagents(RosterArchive& archive, uint16_t freeagents);

// Gives teams 0-29 the conferences and divisions that the schedule
// generator's fixed per-team tables fit (each division holds every slot of
// each of its three slot tables once).
void schedule_divisions(RosterArchive& archive);

} // namespace devdata
