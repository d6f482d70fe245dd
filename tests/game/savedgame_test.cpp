// The saved game in progress: the checks an image passes before it is used,
// the front end's words it keeps, and the controllers put back.
#include "devdata/demoset.h"
#include "game/injuryint.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "league/pythonreader.h"
#include "onfield/phys.h"
#include "platform/bytes.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a small game in the global state, writes it as a byte image and checks how that image is
// validated, read back and held. The tests share the globals, so SetUp keeps the old values and
// TearDown returns them. image() is taken while the globals hold the values to be saved; a test
// then changes the globals, so that what a read restores can be told from what was there already.
// One test damages bytes at fixed offsets and another has a separate Python reader find the
// values, so the layout itself is held to numbers.
class SavedGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copies of the globals are taken before anything is cleared, since TearDown can return
        // only what was kept here.
        state = GAME_state, play = GAME_play, setup = GAME_setup;
        teams[0] = GAME_teams[0], teams[1] = GAME_teams[1];
        GAME_state = {};
        GAME_play = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        // The values must pass the image check together: the time left lies within the quarter's
        // length, and the two sides below differ. The damaged images rely on this, as each changes
        // one value of an image that is otherwise good.
        GAME_state.period = 2;
        GAME_state.quarterlength = 300;
        GAME_state.timeleft = 120;
        GAME_state.stadium = 7;
        GAME_state.lineupsource[0] = GAME_state.lineupsource[1] = 1;
        GAME_play.offence = 1;
        GAME_play.defence = 0;
        GAME_play.down = 3;
        // Field positions are fixed point with 20 fraction bits, so 20 << 20 is 20 yards; the sign
        // tells the two halves of the field apart.
        GAME_play.line = -(20 << 20);
        GAME_play.firstdown = -(12 << 20);
        GAME_teams[0].info[0] = 19;
        GAME_teams[1].info[0] = 3;
        GAME_teams[1].score = 7;
        // 0xFF marks an empty entry in the controller list. Slot 0 is a real controller, so a
        // zeroed list would name controllers.
        std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
        // Kind 8 is the ordinary case here; the replay test changes it to 9, which makes a read
        // restore more.
        GAME_setup.kind = 8;
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        GAME_state = state, GAME_play = play, GAME_setup = setup;
        GAME_teams[0] = teams[0], GAME_teams[1] = teams[1];
        // The held image is separate from the globals restored above, so it is emptied too and no
        // later test finds a game in it.
        GAME_clearsavedgame();
    }
    std::vector<uint8_t> image()
    {
        std::vector<uint8_t> bytes(SAVEDGAME_BYTES);
        GAME_writeimage(bytes.data());
        return bytes;
    }
    // Counts the log lines that name either checker. A line naming both counts once, so the figure
    // is the number of reports and not of matches.
    static size_t reports()
    {
        size_t n = 0;
        for (const std::string& line : HOST_logtaken())
            n += line.find("GAME_checkimage") != std::string::npos || line.find("TEAM_check") != std::string::npos ? 1
                                                                                                                   : 0;
        return n;
    }
    GameState state;
    PlayState play;
    GameSetup setup;
    InGameTeam teams[2];
};

TEST_F(SavedGame, HostileImagesAreRefusedWithOneReportAndChangeNothing)
{
    std::vector<uint8_t> good = image();
    struct Case {
        const char* what;
        uint32_t at;
        int32_t value;
        uint32_t width; // bytes written; 0 cuts the image short by value bytes
    };
    // A team record is 11490 bytes: side 0's starts at 1, after the present byte, side 1's at
    // 11491, and the game's own values follow from 22981. Charts take 22 bytes, with the players
    // from byte 11. The 50 offensive charts start at 3433, so the defensive ones start at 3433 +
    // 50 * 22 = 4533, and the last entry of the 25th is 4533 + 22 * 24 + 21 = 5082, just before
    // the two formation counts. "Same sides" writes 0 as the offence, which clashes with the
    // defence already saved as 0.
    const Case cases[] = {
        {"short", 0, 1, 0},
        {"controller slot 200", 23073, 200, 1},
        {"side 7", 23082 + 4, 7, 1},
        {"period 8", 23023, 8, 2},
        {"period 0", 23023, 0, 2},
        {"same sides", 22983, 0, 2},
        {"offence 2", 22983, 2, 2},
        {"down 5", 23035, 5, 2},
        {"down -2", 23035, -2, 2},
        {"quarter 59", 23031, 59, 2},
        {"quarter 901", 23031, 901, 2},
        {"time beyond the quarter", 23027, 301, 2},
        {"time -1", 23027, -1, 2},
        {"line 61 yards", 23057, 61 << 20, 4},
        {"first down -61 yards", 23037, -(61 << 20), 4},
        {"ball spot x off", 23053, 0x7FFFFFFF, 4},
        {"stadium 40", 23045, 40, 2},
        {"weather 4", 23047, 4, 2},
        {"night 2", 23049, 2, 2},
        {"toss end 2", 23041, 2, 2},
        {"toss kicker 2", 23043, 2, 2},
        {"lineup source 200", 22981, 200, 1},
        {"wind direction 4096", 22987, 4096, 2},
        {"play handle 0x2001", 1 + 11428, 0x2001, 4},
        // Each team record's own ranges (side 1's record from 11491).
        {"51 offensive formations", 1 + 5083, 51, 1},
        {"26 defensive formations", 11491 + 5084, 26, 1},
        {"roster slot 55 in an offensive chart", 1 + 3433 + 22 * 8 + 11 + 5, 55, 1},
        {"roster slot 90 in the last defensive chart", 11491 + 4533 + 22 * 24 + 11 + 10, 90, 1},
        {"depth rank 55", 11491 + 5085 + 48, 55, 1},
        {"31 pending play statistics", 1 + 11102, 31, 2},
        {"4 timeouts", 1 + 11340, 4, 2},
        {"-1 timeouts", 11491 + 11340, -1, 2},
        {"a damaged copy's timeouts", 11491 + 11341, 0x5A, 1},
    };
    for (const Case& c : cases) {
        // Damage goes into a fresh copy, so each refusal has one cause.
        std::vector<uint8_t> bad = good;
        size_t size = SAVEDGAME_BYTES;
        if (c.width == 0) size -= static_cast<size_t>(c.value);
        if (c.width == 1) bad[c.at] = static_cast<uint8_t>(c.value);
        if (c.width == 2) BYTES_putle16(&bad[c.at], static_cast<uint16_t>(c.value));
        if (c.width == 4) BYTES_putle32(&bad[c.at], static_cast<uint32_t>(c.value));
        // Stopping and starting the capture drops the last case's lines; without it the count of
        // three would grow from case to case.
        HOST_logcapture(false);
        HOST_logcapture(true);
        // These differ from the image's 7 and 2, so a read that stored anything before refusing
        // would show.
        GAME_teams[1].score = 9;
        GAME_state.period = 4;
        EXPECT_FALSE(GAME_checkimage({bad.data(), size})) << c.what;
        EXPECT_FALSE(GAME_readimage({bad.data(), size})) << c.what;
        EXPECT_FALSE(GAME_readsavedteams({bad.data(), size})) << c.what;
        // The check and the two reads each validate the image on their own, hence three reports
        // for three calls.
        EXPECT_EQ(reports(), 3u) << c.what << ": one report a refusal";
        EXPECT_EQ(GAME_teams[1].score, 9) << c.what;
        EXPECT_EQ(GAME_state.period, 4) << c.what;
    }
    EXPECT_TRUE(GAME_checkimage({good.data(), good.size()}));
    // The ranges' ends pass: no player in a chart slot (255), a rank a
    // profile's lineup left empty (255), every formation row in use, a full
    // list of pending statistics, three timeouts.
    std::vector<uint8_t> ends = good;
    // The two starting offsets of the team records, so both sides are tried at their limits. The
    // counts 50, 25, 30 and 3 are each one below a value refused above.
    for (uint32_t team : {1u, 11491u}) {
        ends[team + 3433 + 11] = 255;
        ends[team + 5085] = 255;
        ends[team + 5083] = 50;
        ends[team + 5084] = 25;
        BYTES_putle16(&ends[team + 11102], 30);
        BYTES_putle16(&ends[team + 11340], 3);
    }
    EXPECT_TRUE(GAME_checkimage({ends.data(), ends.size()}));
}

TEST_F(SavedGame, TheFrontEndsBookAndProfileStayUnlessAReplayIsShown)
{
    GAME_teams[0].bookteam = 12;
    GAME_teams[0].profileflags = 1;
    GAME_teams[0].profileslot = 2;
    std::vector<uint8_t> saved = image();
    // Byte 127 of side 0's record holds the book team. Looking at the image itself shows that the
    // value was saved, so keeping the newer one below is the read's choice.
    EXPECT_EQ(BYTES_le16(&saved[1 + 127]), 12);
    GAME_teams[0].bookteam = 30;
    GAME_teams[0].profileflags = 0;
    GAME_teams[0].profileslot = 3;
    // Changed as well, so that the 7 found afterwards can only have come from the image.
    GAME_teams[1].score = 0;
    ASSERT_TRUE(GAME_readimage({saved.data(), saved.size()}));
    EXPECT_EQ(GAME_teams[1].score, 7) << "everything else as saved";
    EXPECT_EQ(GAME_teams[0].bookteam, 30);
    EXPECT_EQ(GAME_teams[0].profileflags, 0);
    EXPECT_EQ(GAME_teams[0].profileslot, 3);

    // The same image is read again under kind 9, and now the three values kept above are
    // overwritten too.
    GAME_setup.kind = 9;
    ASSERT_TRUE(GAME_readimage({saved.data(), saved.size()}));
    EXPECT_EQ(GAME_teams[0].bookteam, 12) << "a replay restores the records whole";
    EXPECT_EQ(GAME_teams[0].profileflags, 1);
    EXPECT_EQ(GAME_teams[0].profileslot, 2);
}

TEST_F(SavedGame, EightControllersAreSavedAndUnpluggedOnesAreLeftOut)
{
    // Ten controllers, slots 1 to 10, are two more than the image has room for. Odd and even slots
    // go to different sides; slot 4 comes from i = 3 and so gets side 1.
    for (uint8_t i = 0; i < 10; ++i) {
        GAME_state.activecontrollers[i] = static_cast<uint8_t>(i + 1);
        GAME_state.controllerside[i + 1] = i & 1;
    }
    std::vector<uint8_t> saved = image();
    // Nine bytes are stored: eight slots and the 0xFF that ends the list. Slots 9 and 10 are
    // dropped.
    EXPECT_EQ(std::vector<uint8_t>(&saved[23073], &saved[23073 + 9]),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 0xFF}));

    // Only slots 2, 4 and 5 hold a live device now.
    uint16_t slotcount = CTRL_slotcount;
    // The input tables are not among the globals the fixture keeps, so this test saves them itself
    // and puts them back at its end.
    std::vector<ControllerSlot> slots(CTRL_slots, CTRL_slots + 16);
    struct Kept {
        int32_t acquired;
        uint8_t kind;
    } kept[3];
    for (uint16_t device = 0; device < 3; ++device)
        kept[device] = {CTRL_devices[device].acquired, CTRL_devices[device].kind};
    CTRL_slotcount = 16;
    for (uint32_t slot = 0; slot < 16; ++slot)
        CTRL_slots[slot].device = 15;
    // Devices 0, 1 and 2 are made live and go to slots 2, 4 and 5; the other slots point at device
    // 15. Of the saved slots 1 to 8 these three should remain, in their saved order and closed up.
    for (uint16_t device = 0; device < 3; ++device) {
        CTRL_devices[device].acquired = 1;
        CTRL_devices[device].kind = CTRL_KINDGAMEPAD;
        CTRL_slots[device == 0 ? 2 : device + 3].device = device;
    }
    // The list, the team numbers and the sides are all set to something other than the saved
    // values, so the read has to supply them.
    std::memset(GAME_state.activecontrollers, 0, sizeof GAME_state.activecontrollers);
    GAME_setup.teams[0] = GAME_setup.teams[1] = 0;
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    ASSERT_TRUE(GAME_readsavedteams({saved.data(), saved.size()}));
    EXPECT_EQ(std::vector<uint8_t>(GAME_state.activecontrollers, GAME_state.activecontrollers + 4),
              (std::vector<uint8_t>{2, 4, 5, 0xFF}));
    EXPECT_EQ(GAME_state.controllerside[4], 1);
    EXPECT_EQ(GAME_setup.teams[0], 19);
    EXPECT_EQ(GAME_setup.teams[1], 3);
    EXPECT_EQ(GAME_play.offence, 1);
    EXPECT_EQ(GAME_play.defence, 0);
    CTRL_slotcount = slotcount;
    std::copy(slots.begin(), slots.end(), CTRL_slots);
    for (uint16_t device = 0; device < 3; ++device)
        CTRL_devices[device].acquired = kept[device].acquired, CTRL_devices[device].kind = kept[device].kind;
}

TEST_F(SavedGame, OnlyAPresentImageThatPassesIsAHeldGame)
{
    std::vector<uint8_t> saved = image();
    // The buffer is filled directly, as if an image had been loaded, and byte 0 of a written image
    // already says that a game is present.
    std::memcpy(GAME_savedgamebuffer(), saved.data(), SAVEDGAME_BYTES);
    EXPECT_EQ(GAME_savedgamestate(), 1);
    EXPECT_EQ(GAME_checksavedgame(), 1);
    // This is the low byte of the period, so the period becomes 9 and the image is refused
    // although its present byte is still 1.
    GAME_savedgamebuffer()[23023] = 9;
    EXPECT_EQ(GAME_checksavedgame(), 0);
    // Dropping the game hands back the number it was given and clears the present byte; the state
    // then reads -1.
    EXPECT_EQ(GAME_dropsavedgame(5), 5);
    EXPECT_EQ(GAME_savedgamepresent(), 0);
    EXPECT_EQ(GAME_savedgamestate(), -1);
    // The period is good again, so the cleared present byte is the one reason left to refuse.
    GAME_savedgamebuffer()[23023] = 2;
    EXPECT_EQ(GAME_checksavedgame(), 0) << "present 0 holds no game";
}

TEST_F(SavedGame, AnOutsideReaderFindsEveryValueAtItsOffset)
{
    GAME_teams[0].bookteam = -1;
    GAME_teams[0].profileflags = 1;
    GAME_teams[0].profileslot = 2;
    GAME_teams[0].offencebook = 91;
    GAME_teams[1].defencebook = 104;
    GAME_teams[1].timeouts = 2;
    GAME_state.lineupsource[1] = 3;
    PHYS_winddirection = 512;
    PHYS_windspeed = 400;
    // 70000 does not fit in 16 bits, so a field written or read too narrow would show. The
    // negative values around it test the sign in the same way.
    GAME_state.precipitationlevel = 70000;
    GAME_state.precipitationon = 1;
    GAME_state.temperature = -5;
    GAME_state.gameclockticks = 33;
    GAME_play.ballspotx = -(2 << 20);
    GAME_play.spotwords[1] = 5 << 20;
    // The top bit is set, so a reader that took the word as signed would give a negative number.
    GAME_play.flags = 0x80000201u;
    GAME_state.tossend = 1;
    GAME_state.tosskicker = -1;
    GAME_state.weather = 3;
    GAME_state.night = 1;
    GAME_state.weathereffect = 450;
    GAME_state.activecontrollers[0] = 4;
    GAME_state.activecontrollers[1] = 0;
    GAME_state.controllerside[4] = 1;
    std::vector<uint8_t> saved = image();
    // The wind lies outside what TearDown restores and is cleared as soon as the image is taken.
    PHYS_winddirection = PHYS_windspeed = 0;
    std::filesystem::path dir = support::make_temp_dir("svgm");
    support::write_file(dir / "svgm.bin", saved);
    leaguetest::Lines lines = leaguetest::readwithpython("savedgame.py", dir / "svgm.bin");
    std::filesystem::remove_all(dir);
    // No lines at all is taken to mean that Python could not be run, and the test is skipped
    // instead of failing on each value.
    if (lines.empty()) GTEST_SKIP() << "python3 is not there";
    using V = std::vector<long>;
    EXPECT_EQ(lines["present -"], V{1});
    // In order: team number, offence book, defence book, book team, profile flags, profile slot,
    // score and timeouts.
    EXPECT_EQ(lines["team0 -"], (V{19, 91, 0, -1, 1, 2, 0, 0}));
    EXPECT_EQ(lines["team1 -"], (V{3, 0, 104, 0, 0, 0, 7, 2}));
    EXPECT_EQ(lines["lineup -"], (V{1, 3}));
    EXPECT_EQ(lines["sides -"], (V{1, 0}));
    EXPECT_EQ(lines["weather -"], (V{512, 400, 70000, 1, -5}));
    EXPECT_EQ(lines["clock -"], (V{2, 120, 33, 300, 0, 0})) << "the two unwritten words stay 0";
    EXPECT_EQ(lines["down -"], (V{3, -(12 << 20)}));
    EXPECT_EQ(lines["toss -"], (V{1, -1}));
    EXPECT_EQ(lines["place -"], (V{7, 3, 1, 450}));
    EXPECT_EQ(lines["spots -"], (V{-(2 << 20), -(20 << 20), 0, 5 << 20}));
    EXPECT_EQ(lines["flags -"], V{0x80000201L});
    EXPECT_EQ(lines["controllers -"], (V{4, 0, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(lines["controllersides -"], (V{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SavedGame, TheDemoDefaultImageReadsBackAtTheKickOff)
{
    std::vector<uint8_t> demo = devdata::demo_savedgame();
    ASSERT_EQ(demo.size(), SAVEDGAME_BYTES);
    EXPECT_EQ(demo[0], 0) << "no game in progress";
    // The image reads although its present byte is 0: that byte decides whether a game is held,
    // not whether the contents are valid.
    ASSERT_TRUE(GAME_readimage({demo.data(), demo.size()}));
    EXPECT_EQ(GAME_teams[0].info[0], 19);
    EXPECT_EQ(GAME_teams[1].info[0], 3);
    EXPECT_EQ(GAME_teams[0].offencebook, 72u + 19);
    EXPECT_EQ(GAME_teams[1].defencebook, 103u + 1);
    // 0xFFFF is the key of an empty roster slot, so this shows that side 1 has a player in its
    // first.
    EXPECT_NE(GAME_teams[1].keys[0], 0xFFFF);
    EXPECT_EQ(GAME_state.period, 1);
    // 60 is the shortest quarter accepted, as 59 is refused above; likewise -1, the kick-off, is
    // the lowest down.
    EXPECT_EQ(GAME_state.quarterlength, 60);
    EXPECT_EQ(GAME_state.timeleft, 60);
    EXPECT_EQ(GAME_play.down, -1);
    EXPECT_EQ(GAME_play.line, 20 << 20);
    EXPECT_EQ(GAME_play.offence, 0);
    EXPECT_EQ(GAME_state.weather, 0);
    // Nobody is hurt, and each side's list has its four entries free: a list
    // of zeros is full, and no injury of the game could be recorded.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < static_cast<int32_t>(INJ_PERSIDE); ++n)
            EXPECT_EQ(INJ_gameentry(side, n).key, INJ_FREEKEY) << side << " " << n;
    ASSERT_TRUE(GAME_readsavedteams({demo.data(), demo.size()}));
    EXPECT_EQ(GAME_state.activecontrollers[0], 0xFF);
    EXPECT_EQ(GAME_setup.teams[0], 19);
}

} // namespace
