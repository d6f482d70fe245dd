// The set-up of the roster-edit tests: a league of three teams (two full
// with 55 players, one of 40) and 130 free agents in the roster file, a
// season image as the current save slot with its edits rebuilt from the
// file and loaded, and the season statistics mapped with every player
// record tagged by its number.
#pragma once

#include "league/rostereditsint.h"
#include "statfixture.h"

#include <cstring>
#include <vector>

namespace editstest {

constexpr uint32_t EDITS_DATE = 300;
constexpr uint32_t TEAMSIZE = 40; // team 2's players
constexpr uint16_t FIRSTAGENT = 165;
constexpr uint32_t TAGAT = 20; // a record byte that no kind's set-up writes

inline devdata::RosterArchive edits_league(uint32_t date = EDITS_DATE)
{
    devdata::RosterArchive a = devdata::roster_league(date, 3, 55, 130);
    a.teams[2].keys.resize(TEAMSIZE);
    return a;
}

class EditsTest : public rostertest::RosterTest {
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        if (HasFatalFailure()) return;
        put("rostdata.dat", edits_league());
        setdate(EDITS_DATE);
        ASSERT_EQ(ROSTER_open(), 1);
        season = SAVE_createimage(&SAVE_seasonlayout);
        ASSERT_GE(season, 0);
        FE_saveslot = season;
        putdate(season, EDITS_DATE);
        SEAS_leagueteams = {3, {0, 1, 2}};
        ROSTER_initedits(season, EDITS_SEASON);
        ROSTER_useedits(1, season);
        STAT_setleaguemode(STATMODE_SEASON);
        ASSERT_NE(STAT_chunk(), nullptr);
        for (uint32_t r = 0; r < STAT_PLAYERRECORDS; r++)
            BYTES_putle16(STAT_chunk() + 28 * r + TAGAT, static_cast<uint16_t>(r));
        STAT_seal();
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        forgetlogs();
    }
    void TearDown() override
    {
        STAT_release();
        ROSTER_freekeymaps();
        SEAS_leagueteams = {};
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        FE_saveslot = slot;
        RosterTest::TearDown();
    }

    static void putdate(int16_t image, uint32_t date)
    {
        uint8_t bytes[4];
        BYTES_putle32(bytes, date);
        ASSERT_EQ(SAVE_writechunk("DATE", bytes, image), -1);
    }
    // The tag a player record carries: the record number it started at.
    static uint16_t tag(uint32_t record) { return BYTES_le16(STAT_chunk() + 28 * record + TAGAT); }
    static uint16_t rowkey(uint32_t row, uint32_t slot)
    {
        return ROSTER_editkey(ROSTER_editsdata(), row * ROSTER_SLOTS + slot);
    }
    static uint8_t rowposition(uint32_t row, uint32_t slot)
    {
        return ROSTER_editsdata()[EDITS_POSITIONS + row * ROSTER_SLOTS + slot];
    }
    // Everything a refused operation may not change.
    static std::vector<uint8_t> state()
    {
        std::vector<uint8_t> all(ROSTER_editsdata(), ROSTER_editsdata() + ROSTER_EDITBYTES);
        all.insert(all.end(), ROSTER_createddata(), ROSTER_createddata() + ROSTER_CREATEDBYTES);
        all.insert(all.end(), STAT_chunk(), STAT_chunk() + STAT_CHUNKBYTES);
        for (const InGameTeam& team : GAME_teams) {
            const uint8_t* keys = reinterpret_cast<const uint8_t*>(team.keys);
            all.insert(all.end(), keys, keys + sizeof team.keys);
            all.insert(all.end(), &team.players[0][0], &team.players[0][0] + sizeof team.players);
        }
        return all;
    }

    int16_t season = -1;
};

} // namespace editstest
