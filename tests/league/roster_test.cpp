// Tests of the roster files: the newest file wins, a save made with another
// roster date is reset, switching to a save's file and back, refusing a date
// no file has, and damaged roster files skipped without harm.
#include "rosterfixture.h"

#include "devdata/archive_writer.h"
#include "frontend/mainmenu.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "scene/uniform.h"
#include "support/save_writer.h"

#include <functional>

namespace {

using rostertest::RosterTest;
using rostertest::small_league;

TEST_F(RosterTest, NewestFileWinsAcrossBothFolders)
{
    put("rostdata.dat", small_league(19980801, "OLD"));
    put("rost9901.dat", small_league(19990115, "NEW"), true);
    put("rost9812.dat", small_league(19981201, "MID"), true);
    put("other.dat", small_league(20990101, "NOT A ROSTER"));

    EXPECT_EQ(ROSTER_newestdate(), 19990115u);
    ASSERT_EQ(ROSTER_open(), 1);
    EXPECT_STREQ(ROSTER_filename(), "rost9901.dat");
    EXPECT_EQ(ROSTER_currentdate(), 19990115u);
    EXPECT_EQ(ROSTER_teamcount(), 2u);
    // The uniforms ask the open file how many teams have colours of their own.
    ASSERT_NE(UNI_teamcount, nullptr);
    EXPECT_EQ(UNI_teamcount(), 2u);
    EXPECT_STREQ(ROSTER_teamname(1), "NEW B");
    ASSERT_NE(ROSTER_fileheader(), nullptr);
    EXPECT_EQ(ROSTER_fileheader()->players, 8u);
    EXPECT_EQ(ROSTER_fileheader()->freeagents, 2u);
    EXPECT_EQ(ROSTER_fileheader()->firstfreeagent, 6u);

    // The open file counts with the current date; finding by date gives the name.
    EXPECT_EQ(ROSTER_newestdate(), 19990115u);
    char name[ROSTER_NAMEBYTES] = "unchanged";
    EXPECT_EQ(ROSTER_findbydate(19981201, name), 1);
    EXPECT_STREQ(name, "rost9812.dat");
    EXPECT_EQ(ROSTER_findbydate(12345, name), 0);
    EXPECT_STREQ(name, "rost9812.dat");

    ROSTER_close(slot);
    EXPECT_EQ(ROSTER_currentdate(), 0u);
    EXPECT_EQ(ROSTER_teamcount(), 0u);
    EXPECT_EQ(ROSTER_fileheader(), nullptr);
}

// Opening compares the current save's "DATE" with the open file's and
// rebuilds that save's roster edits from the file when they differ.
TEST_F(RosterTest, SaveWithAnotherDateIsReset)
{
    put("rostdata.dat", small_league(100));
    put("rost0200.dat", small_league(200), true);
    SEAS_leagueteams = {2, {0, 1}};

    struct Case {
        const char* what;
        uint32_t savedate;
        bool reset;
    };
    for (Case c : {Case{"older save", 100, true}, Case{"fresh save", 0, true}, Case{"newer save", 300, true},
                   Case{"same date", 200, false}}) {
        SCOPED_TRACE(c.what);
        forgetlogs();
        setdate(c.savedate);
        std::vector<uint8_t> edits(ROSTER_EDITBYTES, 0x5A);
        std::vector<uint8_t> created(ROSTER_CREATEDBYTES, 0x5A);
        ASSERT_EQ(SAVE_writechunk("ROST", edits.data(), slot), -1);
        ASSERT_EQ(SAVE_writechunk("CREA", created.data(), slot), -1);

        ASSERT_EQ(ROSTER_open(), 1);
        EXPECT_EQ(ROSTER_currentdate(), 200u);
        EXPECT_EQ(reported("Resetting Rosters!!"), c.reset);
        EXPECT_FALSE(mentioned("EDITS CLEARED")) << "edits of another date are rebuilt, not checked";
        EXPECT_EQ(savedate(), c.reset ? 200u : c.savedate);
        EXPECT_EQ(ROSTER_editsloaded(), 0);
        ASSERT_EQ(SAVE_readchunk("ROST", edits.data(), slot, static_cast<uint32_t>(edits.size())), -1);
        ASSERT_EQ(SAVE_readchunk("CREA", created.data(), slot, static_cast<uint32_t>(created.size())), -1);
        if (c.reset) {
            // Rows from the file with each player's position, the file's
            // free agents, every created player unused.
            EXPECT_EQ(BYTES_le16(&edits[EDITS_KEYS + 2 * 56]), 4u);
            EXPECT_EQ(BYTES_le16(&edits[EDITS_KEYS + 2 * 3]), ROSTER_NOKEY);
            EXPECT_EQ(edits[EDITS_POSITIONS + 2], POS_WR);
            EXPECT_EQ(edits[EDITS_POSITIONS + 3], PLAYER_NOPOSITION);
            EXPECT_EQ(BYTES_le16(&edits[EDITS_KEYS + 2 * 110]), ROSTER_NOKEY) << "a row of no team";
            EXPECT_EQ(BYTES_le16(&edits[EDITS_FREEAGENTS]), 6u);
            EXPECT_EQ(BYTES_le16(&edits[EDITS_FREEAGENTS + 4]), ROSTER_NOKEY);
            for (uint32_t n = 0; n < ROSTER_CREATEDPLAYERS; n++)
                EXPECT_EQ(created[n * ROSTER_PLAYERBYTES + PLAYER_JERSEY], PLAYER_NOJERSEY);
            EXPECT_EQ(ROSTER_savedpositionson(), 1);
        } else {
            EXPECT_EQ(edits, std::vector<uint8_t>(ROSTER_EDITBYTES, 0x5A));
        }
        EXPECT_EQ(STAT_keymapsbuilt(), 0) << "the key maps are built only around the rebuild";
        ROSTER_close(slot);
        ROSTER_usesavedpositions(0);
    }
    SEAS_leagueteams = {};
}

// A save image without a "DATE" chunk (or no save slot at all) is left alone.
TEST_F(RosterTest, SlotWithoutDateChunkIsLeftAlone)
{
    put("rostdata.dat", small_league(100));
    int16_t profiles = SAVE_createimage(&SAVE_profilelayout);
    ASSERT_GE(profiles, 0);
    for (int16_t current : {profiles, int16_t(-1)}) {
        FE_saveslot = current;
        ASSERT_EQ(ROSTER_open(), 1);
        EXPECT_FALSE(reported("Resetting Rosters!!"));
        EXPECT_EQ(ROSTER_savedate(current), 0);
    }
    FE_saveslot = slot;
    EXPECT_EQ(ROSTER_savedate(slot), 1);
    EXPECT_EQ(savedate(), 100u);
}

TEST_F(RosterTest, SelectionByDateSwitchesToTheSavesFileAndBack)
{
    put("rostdata.dat", small_league(100, "OLD"));
    put("rost0200.dat", small_league(200, "NEW"), true);
    setdate(200);
    ASSERT_EQ(ROSTER_open(), 1);
    setdate(100);

    // Check only: the dates differ, nothing switches.
    EXPECT_EQ(ROSTER_selectbydate(slot, 1), 1);
    EXPECT_EQ(ROSTER_currentdate(), 200u);
    EXPECT_STREQ(ROSTER_teamname(0), "NEW A");
    EXPECT_FALSE(reported("Switching Rosters!!"));

    EXPECT_EQ(ROSTER_selectbydate(slot, 0), 1);
    EXPECT_TRUE(reported("Switching Rosters!!"));
    EXPECT_EQ(ROSTER_currentdate(), 100u);
    EXPECT_STREQ(ROSTER_filename(), "rostdata.dat");
    EXPECT_STREQ(ROSTER_teamname(0), "OLD A");
    EXPECT_EQ(ROSTER_selectbydate(slot, 0), 0); // already there
    EXPECT_EQ(ROSTER_selectbydate(slot, 1), 0);

    // Slot 6 stands for the newest file.
    EXPECT_EQ(ROSTER_selectbydate(ROSTER_NEWESTSLOT, 1), 1);
    EXPECT_EQ(ROSTER_selectbydate(ROSTER_NEWESTSLOT, 0), 1);
    EXPECT_EQ(ROSTER_currentdate(), 200u);
    EXPECT_STREQ(ROSTER_teamname(0), "NEW A");
    EXPECT_EQ(ROSTER_selectbydate(ROSTER_NEWESTSLOT, 0), 0);
    ROSTER_savedate(slot);
    EXPECT_EQ(savedate(), 200u);
}

// Entering the main menu selects the newest roster file again after a
// league's game switched to its save's own.
TEST_F(RosterTest, TheMainMenuSelectsTheNewestFileAgain)
{
    put("rostdata.dat", small_league(100, "OLD"));
    put("rost0200.dat", small_league(200, "NEW"), true);
    setdate(200);
    ASSERT_EQ(ROSTER_open(), 1);
    setdate(100);
    ASSERT_EQ(ROSTER_selectbydate(slot, 0), 1);
    ASSERT_STREQ(ROSTER_teamname(0), "OLD A");
    FE_mainrosters();
    EXPECT_EQ(ROSTER_currentdate(), 200u);
    EXPECT_STREQ(ROSTER_teamname(0), "NEW A");
    forgetlogs();
    FE_mainrosters();
    EXPECT_FALSE(reported("Switching Rosters!!")) << "the newest file stays";
    ROSTER_close(slot);
}

// No file has the save's date: the open roster stays and the caller is told.
TEST_F(RosterTest, UnknownDateIsRefused)
{
    put("rostdata.dat", small_league(100, "OLD"));
    put("rost0200.dat", small_league(200, "NEW"), true);
    ASSERT_EQ(ROSTER_open(), 1);
    const uint8_t* team = ROSTER_teamrecord(1);

    setdate(150);
    EXPECT_EQ(ROSTER_selectbydate(slot, 1), 1);
    EXPECT_EQ(ROSTER_selectbydate(slot, 0), -1);
    EXPECT_TRUE(reported("ROSTER_selectbydate - NO ROSTER FILE DATED 150"));
    EXPECT_FALSE(reported("Switching Rosters!!"));
    EXPECT_EQ(ROSTER_currentdate(), 200u);
    EXPECT_STREQ(ROSTER_filename(), "rost0200.dat");
    EXPECT_EQ(ROSTER_teamrecord(1), team);
    EXPECT_STREQ(ROSTER_teamname(1), "NEW B");

    // A missing or zero date asks for nothing.
    setdate(0);
    EXPECT_EQ(ROSTER_selectbydate(slot, 0), 0);
    int16_t profiles = SAVE_createimage(&SAVE_profilelayout);
    EXPECT_EQ(ROSTER_selectbydate(profiles, 0), 0);
    EXPECT_EQ(ROSTER_selectbydate(-1, 0), 0);
    EXPECT_EQ(ROSTER_currentdate(), 200u);
}

// Damaged files are skipped with a report, as if absent; the sound file with
// the older date is chosen, and nothing asks the user.
TEST_F(RosterTest, HostileFilesAreSkipped)
{
    using devdata::RosterArchive;
    struct Case {
        const char* what;
        std::function<void(RosterArchive&)> archive;
        std::function<void(std::vector<uint8_t>&)> bytes;
        const char* problem;
    };
    auto none = [](std::vector<uint8_t>&) {};
    auto keep = [](RosterArchive&) {};
    const Case cases[] = {
        {"players past the entry", [](RosterArchive& a) { a.playercount = 9; }, none, "PLAYERS PAST ENTRY"},
        {"player count overflows", [](RosterArchive& a) { a.playercount = 0xFFFFFFFF; }, none, "PLAYERS PAST ENTRY"},
        {"free agents past the players", [](RosterArchive& a) { a.freeagents = 3; }, none, "FREE AGENTS PAST PLAYERS"},
        {"first free agent overflows",
         [](RosterArchive& a) {
             a.firstfreeagent = 0xFFFFFFF0;
             a.freeagents = 0x20;
         },
         none, "FREE AGENTS PAST PLAYERS"},
        {"key past the players", [](RosterArchive& a) { a.teams[1].keys[2] = 8; }, none, "KEY PAST PLAYERS"},
        {"created key past the table", [](RosterArchive& a) { a.teams[0].keys.push_back(0x8080); }, none,
         "KEY PAST PLAYERS"},
        {"truncated header", [](RosterArchive& a) { a.headerbytes = 20; }, none, "SHORT HEADER"},
        {"empty header", [](RosterArchive& a) { a.headerbytes = 0; }, none, "SHORT HEADER"},
        {"no teams", [](RosterArchive& a) { a.teams.clear(); }, none, "NO TEAMS"},
        {"truncated file", keep, [](std::vector<uint8_t>& b) { b.resize(b.size() - 10); }, "ENTRY PAST THE END"},
        {"entry past the end", keep,
         [](std::vector<uint8_t>& b) {
             devdata::ArchiveImage image{b, 36, {}, {}};
             devdata::set_archive_field(image, 1, 0, 0xFFFFFFF0);
             b = image.bytes;
         },
         "ENTRY PAST THE END"},
        {"packed teams that expand short", keep,
         [](std::vector<uint8_t>& b) {
             // The team entry packed, its size claiming one team more than
             // the packed data hold: the archive layer's read fails.
             auto entry = [&](uint32_t i) {
                 uint32_t at = support::get_le32_at(b, 12 * i), size = support::get_le32_at(b, 12 * i + 4);
                 return std::vector<uint8_t>(b.begin() + at, b.begin() + at + size);
             };
             devdata::ArchiveImage image =
                 devdata::make_archive({devdata::packed_member(entry(0)), devdata::stored_member(entry(1)),
                                        devdata::stored_member(entry(2))});
             ASSERT_NE(image.packedbytes[0], 0u);
             devdata::set_archive_field(image, 0, 4, support::get_le32_at(b, 4) + devdata::kRosterTeamBytes);
             b = image.bytes;
         },
         "UNREADABLE TEAMS"},
        {"short directory", keep, [](std::vector<uint8_t>& b) { b.resize(30); }, "SHORT DIRECTORY"},
        {"empty file", keep, [](std::vector<uint8_t>& b) { b.clear(); }, "SHORT DIRECTORY"},
    };
    put("rostdata.dat", small_league(100, "GOOD"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetlogs();
        RosterArchive hostile = small_league(900, "BAD");
        c.archive(hostile);
        std::vector<uint8_t> bytes = devdata::make_roster(hostile);
        c.bytes(bytes);
        put("rost0900.dat", bytes, true);

        EXPECT_EQ(ROSTER_newestdate(), 100u);
        EXPECT_TRUE(reported(std::string("ROSTER_readfile - ") + c.problem + " (rost0900.dat)"));
        ASSERT_EQ(ROSTER_open(), 1);
        EXPECT_STREQ(ROSTER_teamname(0), "GOOD A");
        setdate(900);
        EXPECT_EQ(ROSTER_selectbydate(slot, 0), -1);
        EXPECT_EQ(ROSTER_currentdate(), 100u);
        ROSTER_close(slot);
    }
}

// With no usable roster file anywhere (the title disc holds none either) the
// roster stays closed and every look-up answers empty.
TEST_F(RosterTest, NoUsableFileLeavesTheRosterClosed)
{
    std::filesystem::path disc = support::make_temp_dir("rosterdisc");
    HostDriveInfo cd;
    cd.letter = 'F';
    cd.type = HOST_DRIVE_CDROM;
    cd.root = disc.string();
    cd.label = "KORVAK99";
    ASSERT_TRUE(HOST_fsadddrive(cd));
    devdata::RosterArchive bad = small_league(100);
    bad.headerbytes = 8;
    put("rostdata.dat", bad);

    EXPECT_EQ(ROSTER_newestdate(), 0u);
    EXPECT_EQ(ROSTER_open(), 0);
    EXPECT_TRUE(reported("ROSTER_open - NO USABLE ROSTER FILE"));
    EXPECT_EQ(ROSTER_currentdate(), 0u);
    EXPECT_EQ(ROSTER_teamcount(), 0u);
    EXPECT_EQ(ROSTER_teamrecord(0), nullptr);
    EXPECT_STREQ(ROSTER_teamname(0), "");
    uint16_t keys[ROSTER_SLOTS] = {};
    EXPECT_EQ(ROSTER_getteamplayers(0, keys), 0u);
    EXPECT_EQ(keys[0], ROSTER_NOKEY);
    const PlayerRecord* player = ROSTER_getplayer(0);
    EXPECT_EQ(player->bytes[PLAYER_JERSEY], PLAYER_NOJERSEY);
    EXPECT_EQ(player->bytes[PLAYER_POSITION], PLAYER_NOPOSITION);
    std::filesystem::remove_all(disc);
}

} // namespace
