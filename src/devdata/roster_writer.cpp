// Writes roster archives for the tests and the demo set.
#include "devdata/roster_writer.h"

#include "devdata/archive_writer.h"
#include "devdata/putle.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace devdata {

namespace {

// Byte offsets within a team record, then within a player record. Gaps between them, such as byte
// 99 of a team, are left at 0.
constexpr uint32_t kTeamName = 1;
constexpr uint32_t kTeamRunCover = 94;
constexpr uint32_t kTeamPassCover = 95;
constexpr uint32_t kTeamConference = 96;
constexpr uint32_t kTeamDivision = 97;
constexpr uint32_t kTeamStadium = 98;
constexpr uint32_t kTeamWeather = 100;
constexpr uint32_t kTeamDefenceAdd = 103;
constexpr uint32_t kTeamOffenceAdd = 104;
constexpr uint32_t kTeamFourthDown = 105;
constexpr uint32_t kTeamRunTendency = 106;
constexpr uint32_t kTeamSpare = 107;
constexpr uint32_t kTeamOffenceBook = 109;
constexpr uint32_t kTeamDefenceBook = 110;
constexpr uint32_t kTeamKeys = 111;
constexpr uint32_t kPlayerJersey = 13;
constexpr uint32_t kPlayerPosition = 14;
constexpr uint32_t kPlayerWgt = 15;
constexpr uint32_t kPlayerHgt = 16;
constexpr uint32_t kPlayerRatings = 17;
constexpr uint32_t kPlayerPortrait = 44;
constexpr uint32_t kPlayerIdentity = 50;

// Positions of a team in roster order; a team of n players takes the first n.
constexpr uint8_t kTeamPositions[] = {0,  1,  3,  3,  4,  5, 6, 7, 8, 9,  10, 11, 12, 13, 14, 16, 17, 18, 19,
                                      20, 21, 22, 0,  1,  2, 3, 3, 4, 5,  6,  7,  8,  9,  10, 11, 12, 15, 13,
                                      16, 17, 18, 19, 20, 0, 1, 2, 3, 12, 14, 4,  17, 18, 20, 19, 3};
// The table is indexed by roster slot, so it must have an entry for each one.
static_assert(sizeof kTeamPositions == kRosterSlots);

// The low end of each position's first number range.
constexpr uint8_t kFirstNumber[] = {1,  20, 20, 80, 80, 60, 60, 60, 60, 60, 90, 90,
                                    90, 50, 50, 50, 50, 20, 20, 20, 20, 1,  1};

// Writes neither a length nor a terminator. Shorter texts are followed by the zeros already in the
// record, and longer ones are cut at room, which the caller must keep inside the record.
void put_text(std::vector<uint8_t>& record, uint32_t at, const std::string& text, size_t room)
{
    std::copy_n(text.begin(), std::min(text.size(), room), record.begin() + at);
}

} // namespace

std::vector<uint8_t> roster_team(const RosterTeam& team)
{
    std::vector<uint8_t> record(kRosterTeamBytes, 0);
    // Room for 95 characters covers bytes 1-95, which includes the two cover bytes at 94 and 95.
    // The name therefore goes in before the fields around it.
    put_text(record, kTeamName, team.name, 95);
    record[kTeamConference] = team.conference;
    record[kTeamDivision] = team.division;
    record[kTeamOffenceBook] = team.offencebook;
    record[kTeamDefenceBook] = team.defencebook;
    // A name of 93 characters or more fills the two cover bytes itself.
    if (team.name.size() < kTeamRunCover - kTeamName) {
        record[kTeamRunCover] = team.runcover;
        record[kTeamPassCover] = team.passcover;
    }
    record[kTeamStadium] = team.stadium;
    std::copy(std::begin(team.weather), std::end(team.weather), record.begin() + kTeamWeather);
    record[kTeamDefenceAdd] = team.defenceadd;
    record[kTeamOffenceAdd] = team.offenceadd;
    record[kTeamFourthDown] = team.fourthdown;
    record[kTeamRunTendency] = team.runtendency;
    std::copy(std::begin(team.spare), std::end(team.spare), record.begin() + kTeamSpare);
    for (uint32_t slot = 0; slot < kRosterSlots; slot++) {
        // Slots beyond the team's keys are marked empty, and keys beyond the last slot are not
        // written.
        uint16_t key = slot < team.keys.size() ? team.keys[slot] : kNoKey;
        record[kTeamKeys + 2 * slot] = static_cast<uint8_t>(key);
        record[kTeamKeys + 2 * slot + 1] = static_cast<uint8_t>(key >> 8);
    }
    return record;
}

std::vector<uint8_t> roster_player(const RosterPlayer& player)
{
    std::vector<uint8_t> record(kRosterPlayerBytes, 0);
    // Thirteen characters fill bytes 0-12 and end just before the jersey number.
    put_text(record, 0, player.name, 13);
    record[kPlayerJersey] = player.jersey;
    record[kPlayerPosition] = player.position;
    record[kPlayerWgt] = player.wgt;
    record[kPlayerHgt] = player.hgt;
    std::copy(std::begin(player.ratings), std::end(player.ratings), record.begin() + kPlayerRatings);
    record[kPlayerPortrait] = static_cast<uint8_t>(player.portrait >> 8); // high byte first
    record[kPlayerPortrait + 1] = static_cast<uint8_t>(player.portrait);
    // Low byte first, unlike the portrait above: identity 1000 (0x03E8) is stored as E8 03.
    record[kPlayerIdentity] = static_cast<uint8_t>(player.identity);
    record[kPlayerIdentity + 1] = static_cast<uint8_t>(player.identity >> 8);
    return record;
}

// Concatenates the fixed-size records without any separators, so a player's position in the list
// is also his position in the file, which is what the team keys refer to.
std::vector<uint8_t> make_roster(const RosterArchive& archive)
{
    std::vector<uint8_t> teams;
    for (const RosterTeam& team : archive.teams) {
        std::vector<uint8_t> record = roster_team(team);
        teams.insert(teams.end(), record.begin(), record.end());
    }
    std::vector<uint8_t> players;
    for (const RosterPlayer& player : archive.players) {
        std::vector<uint8_t> record = roster_player(player);
        players.insert(players.end(), record.begin(), record.end());
    }
    std::vector<uint8_t> header;
    put_le32(header, archive.date);
    put_le32(header, 0);
    // An explicit player count replaces the real one in the header and leaves the records as they
    // are.
    put_le32(header, archive.playercount.value_or(static_cast<uint32_t>(archive.players.size())));
    put_le16(header, archive.freeagents);
    put_le16(header, 0);
    put_le32(header, archive.firstfreeagent);
    // The fields above take 20 bytes. A larger headerbytes pads them with zeros, and a smaller one
    // cuts them off.
    header.resize(archive.headerbytes, 0);

    // The order of the members is fixed: teams, players, header.
    return make_archive({stored_member(teams), stored_member(players), stored_member(header)}).bytes;
}

// Fills a team up to count players in total, so a team of 10 with count 12 gains two. A team that
// already has that many is left unchanged.
void roster_addplayers(RosterArchive& archive, uint32_t team, uint32_t count)
{
    // This reference stays valid in the loop because just the player list grows, not the team
    // list.
    RosterTeam& to = archive.teams.at(team);
    count = std::min(count, kRosterSlots);
    bool worn[100] = {};
    // Numbers already on the team are marked first, so the new players avoid them. A key without a
    // player throws here, and the remainder keeps the index inside the array.
    for (uint16_t key : to.keys)
        worn[archive.players.at(key).jersey % 100] = true;
    for (uint32_t slot = static_cast<uint32_t>(to.keys.size()); slot < count; slot++) {
        RosterPlayer player;
        uint32_t index = static_cast<uint32_t>(archive.players.size());
        char name[16];
        std::snprintf(name, sizeof name, "PLAYER %04u", index);
        player.name = name;
        player.position = kTeamPositions[slot];
        uint32_t number = kFirstNumber[player.position];
        // Tries the next higher number and goes from 99 back to 1, so 0 is not given out. The loop
        // ends because at most 54 numbers can be taken at this point. If 20 and 21 are worn, a
        // player starting at 20 gets 22.
        while (worn[number])
            number = number >= 99 ? 1 : number + 1;
        worn[number] = true;
        player.jersey = static_cast<uint8_t>(number);
        // Derived from the index over the whole archive, so identities differ between teams as
        // well, as long as 1000 + index fits in 16 bits.
        player.identity = static_cast<uint16_t>(1000 + index);
        // The key is the player's index in the archive, so players may be appended later but not
        // reordered or removed.
        to.keys.push_back(static_cast<uint16_t>(index));
        archive.players.push_back(player);
    }
}

void roster_addfreeagents(RosterArchive& archive, uint16_t freeagents)
{
    // Taken before the loop, so it names the first player added here. The free agents form one
    // unbroken run from this index, and a second call would describe just its own run.
    archive.firstfreeagent = static_cast<uint32_t>(archive.players.size());
    archive.freeagents = freeagents;
    for (uint32_t f = 0; f < freeagents; f++) {
        RosterPlayer player;
        uint32_t index = static_cast<uint32_t>(archive.players.size());
        char name[16];
        std::snprintf(name, sizeof name, "FREE %04u", index);
        player.name = name;
        // Walks through the roster positions and starts over after the last slot, so free agent 55
        // has the same position as free agent 0.
        player.position = kTeamPositions[f % kRosterSlots];
        // No check for duplicates: free agents of the same position all share its first number.
        player.jersey = kFirstNumber[player.position];
        player.identity = static_cast<uint16_t>(1000 + index);
        archive.players.push_back(player);
    }
}

RosterArchive roster_league(uint32_t date, uint32_t teams, uint32_t perteam, uint16_t freeagents)
{
    RosterArchive archive;
    archive.date = date;
    for (uint32_t t = 0; t < teams; t++) {
        RosterTeam team;
        char name[16];
        std::snprintf(name, sizeof name, "TEAM %02u", t);
        team.name = name;
        // Fifteen teams in a row form a conference and five in a row a division. Team 22 gets
        // conference 22 / 15 % 2 = 1 and division 7 / 5 = 1.
        team.conference = static_cast<uint8_t>(t / 15 % 2);
        team.division = static_cast<uint8_t>(t % 15 / 5);
        archive.teams.push_back(team);
        // The team must already be in the archive, because it is looked up by its index.
        roster_addplayers(archive, t, perteam);
    }
    // Runs after the last team, so all team players come before the free agents in the list.
    roster_addfreeagents(archive, freeagents);
    return archive;
}

void schedule_divisions(RosterArchive& archive)
{
    // Together with the table below, this gives each of the six conference and division pairs five
    // teams, as roster_league does for 30 teams, but spread over the team numbers instead of in
    // runs.
    constexpr uint8_t CONFERENCES[30] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1,
                                         1, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1};
    constexpr uint8_t DIVISIONS[30] = {0, 1, 1, 2, 0, 2, 2, 2, 0, 0, 1, 1, 2, 0, 0,
                                       0, 2, 0, 0, 2, 1, 0, 1, 2, 1, 1, 1, 2, 1, 2};
    // Overwrites what the teams had before. A smaller archive ends the loop early, and teams from
    // 30 on keep their values.
    for (uint32_t t = 0; t < 30 && t < archive.teams.size(); t++) {
        archive.teams[t].conference = CONFERENCES[t];
        archive.teams[t].division = DIVISIONS[t];
    }
}

} // namespace devdata
