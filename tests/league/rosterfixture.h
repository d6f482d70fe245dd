// The set-up of the roster tests: a program folder on drive T: with its
// "rosters" folder as the two search roots, the file and archive layers, a
// save store with one settings image as the current save slot, and the
// diagnostic reports captured.
#pragma once

#include "devdata/roster_writer.h"
#include "frontend/saveslot.h"
#include "host/cmdline.h"
#include "host/hostfs.h"
#include "host/log.h"
#include "host/window.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "platform/save.h"
#include "support/heap_fixture.h"
#include "support/support.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace rostertest {

class RosterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HOST_fsreset();
        dir = support::make_temp_dir("roster");
        std::filesystem::create_directories(dir / "game" / "rosters");
        HostDriveInfo t;
        t.letter = 'T';
        t.root = dir.string();
        t.label = "TESTVOL";
        ASSERT_TRUE(HOST_fsadddrive(t));
        ASSERT_TRUE(HOST_fssetcurrentdir("T:\\"));
        support::heap_start(8 << 20, 2048);
        ASSERT_EQ(FILE_init(0, 0), 1);
        HOST_setcommandline("\"T:\\game\\pigskin3d.exe\"");
        ASSERT_EQ(DISC_init(30, 1, 12, 12), 0);
        int32_t list = DISC_createlist(30);
        DISC_listaddroot(list, DISC_addroot("T:\\game\\"));
        DISC_listaddroot(list, DISC_addroot("T:\\game\\rosters\\"));
        ARC_init(32);

        uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
        SAVE_openstore(header);
        slot = SAVE_createimage(&SAVE_settingslayout);
        ASSERT_GE(slot, 0);
        FE_saveslot = slot;
        HOST_msgboxtaken();
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        ROSTER_close(slot);
        ROSTER_usesavedpositions(0);
        HOST_logcapture(false);
        PENDING_taken();
        FE_saveslot = -1;
        SAVE_freeall();
        filetest::stoparchives();
        support::heap_stop(false);
        EXPECT_TRUE(HOST_msgboxtaken().empty()); // nothing in here may ask the user
        HOST_fsreset();
        std::filesystem::remove_all(dir);
    }

    // A roster file in the program folder, or with rosters set in its "rosters" folder.
    void put(const std::string& name, const std::vector<uint8_t>& bytes, bool rosters = false) const
    {
        support::write_file(dir / "game" / (rosters ? "rosters/" + name : name), bytes);
    }
    void put(const std::string& name, const devdata::RosterArchive& archive, bool rosters = false) const
    {
        put(name, devdata::make_roster(archive), rosters);
    }

    void setdate(uint32_t date) const
    {
        uint8_t bytes[4] = {uint8_t(date), uint8_t(date >> 8), uint8_t(date >> 16), uint8_t(date >> 24)};
        ASSERT_EQ(SAVE_writechunk("DATE", bytes, slot), -1);
    }
    uint32_t savedate() const
    {
        uint8_t bytes[4] = {};
        EXPECT_EQ(SAVE_readchunk("DATE", bytes, slot, sizeof bytes), -1);
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24;
    }

    // Whether a captured report begins with the text (the captured list is kept).
    bool reported(const std::string& text)
    {
        std::vector<std::string> taken = HOST_logtaken();
        logs.insert(logs.end(), taken.begin(), taken.end());
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& s) { return s.rfind(text, 0) == 0; });
    }
    // Whether any captured report holds the text.
    bool mentioned(const std::string& text)
    {
        reported("");
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& s) { return s.find(text) != s.npos; });
    }
    void forgetlogs()
    {
        HOST_logtaken();
        logs.clear();
    }

    std::filesystem::path dir;
    int16_t slot = -1;
    std::vector<std::string> logs;
};

// A small league: two teams of players 0-2 and 3-5, then two free agents.
inline devdata::RosterArchive small_league(uint32_t date, const std::string& prefix = "TEAM")
{
    devdata::RosterArchive a;
    a.date = date;
    for (uint32_t i = 0; i < 8; i++)
        a.players.push_back(
            {"P" + std::to_string(i), static_cast<uint8_t>(10 + i), POS_WR, static_cast<uint16_t>(500 + i)});
    a.teams.push_back({prefix + " A", 0, 1, {0, 1, 2}});
    a.teams.push_back({prefix + " B", 1, 2, {3, 4, 5}});
    a.freeagents = 2;
    a.firstfreeagent = 6;
    return a;
}

inline std::vector<uint8_t> recordbytes(const PlayerRecord* record)
{
    return std::vector<uint8_t>(record->bytes, record->bytes + ROSTER_PLAYERBYTES);
}

} // namespace rostertest
