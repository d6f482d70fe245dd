// The saved form of the game's state records: offsets, handles and refusals.
#include "game/state.h"
#include "game/team.h"
#include "onfield/phys.h"
#include "onfield_fixture.h"
#include "platform/bytes.h"

#include <vector>

namespace {

using onfieldtest::FieldTest;

// Writes the game's state to one byte image, checks single fields at their fixed offsets, and
// reads the image back. Numbers are stored in little-endian order, and a team's current play is
// stored as a handle, which reading turns back into play data. The fixture sets up a play first,
// so that there is a handle to save.
class SavedGameTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        rig->setup(onfieldtest::basic_config());
    }
};

TEST_F(SavedGameTest, TheImageKeepsItsOffsetsAndReadsBack)
{
    GAME_teams[0].score = 21;
    GAME_teams[1].timeouts = 2;
    GAME_teams[1].game[54].fatigue = 33;
    GAME_teams[0].stats[3][53] = 0xBEEF;
    GAME_state.period = 3;
    GAME_state.timeleft = 97;
    GAME_state.temperature = -5;
    GAME_state.weatherspare[30] = 0x5A;
    PHYS_windspeed = 400;
    GAME_play.flags = 0x80004001;
    GAME_play.firstdown = 0x3200000;
    GAME_state.controllerside[15] = 1;
    std::vector<uint8_t> image(SAVEDGAME_BYTES);
    GAME_writeimage(image.data());

    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(BYTES_les16(&image[1 + 11338]), 21);
    // The team records start at byte 1, and the second lies TEAM_BYTES after the first.
    EXPECT_EQ(BYTES_les16(&image[1 + TEAM_BYTES + 11340]), 2);
    EXPECT_EQ(image[1 + TEAM_BYTES + 3213 + 4 * 54], 33);
    // A row holds 54 values of 2 bytes, 108 in all, so row 3, column 53 lies 324 + 106 = 430 bytes
    // into the table.
    EXPECT_EQ(BYTES_le16(&image[1 + 5162 + 108 * 3 + 2 * 53]), 0xBEEF);
    EXPECT_EQ(BYTES_le32(&image[1 + 11428]), 1u); // play 0 as handle 1
    EXPECT_EQ(BYTES_le32(&image[1 + 11424]), 0u);
    EXPECT_EQ(BYTES_les16(&image[23023]), 3);
    EXPECT_EQ(BYTES_les16(&image[23027]), 97);
    EXPECT_EQ(static_cast<int8_t>(image[22987 + 15]), -5);
    EXPECT_EQ(image[22987 + 30], 0x5A);
    EXPECT_EQ(BYTES_les16(&image[22987 + 2]), 400);
    EXPECT_EQ(BYTES_le32(&image[23069]), 0x80004001u);
    EXPECT_EQ(BYTES_le32(&image[23037]), 0x3200000u);
    EXPECT_EQ(image[23082 + 15], 1);

    // The live values are spoiled first, or the checks below would pass without anything being
    // read.
    GAME_teams[0].score = 0;
    GAME_teams[1].game[54].fatigue = 0;
    GAME_teams[0].currentplay = {};
    GAME_state.period = 1;
    PHYS_windspeed = 0;
    GAME_play.flags = 0;
    ASSERT_TRUE(GAME_readimage({image.data(), image.size()}));
    EXPECT_EQ(GAME_teams[0].score, 21);
    EXPECT_EQ(GAME_teams[1].game[54].fatigue, 33);
    EXPECT_EQ(GAME_teams[0].stats[3][53], 0xBEEF);
    EXPECT_NE(GAME_teams[0].currentplay.data, nullptr);
    EXPECT_EQ(GAME_teams[0].playindex, 0);
    EXPECT_EQ(GAME_state.period, 3);
    EXPECT_EQ(PHYS_windspeed, 400);
    EXPECT_EQ(GAME_play.flags, 0x80004001u);
    EXPECT_EQ(GAME_state.weatherspare[30], 0x5A);

    std::vector<uint8_t> again(SAVEDGAME_BYTES);
    GAME_writeimage(again.data());
    // Comparing all bytes also covers the fields not checked one by one.
    EXPECT_EQ(again, image);
    PHYS_windspeed = 0;
}

TEST_F(SavedGameTest, BadImagesChangeNothing)
{
    std::vector<uint8_t> image(SAVEDGAME_BYTES);
    GAME_writeimage(image.data());
    // Set after the image is written, so a refused read that still copied the score would show.
    GAME_teams[0].score = 9;
    struct Case {
        uint32_t at;
        uint8_t value;
        size_t size;
    };
    // The first case is one byte short, the others change one byte. The last sets the third byte
    // of the play handle, turning 1 into 65537.
    for (Case c : {Case{0, 1, SAVEDGAME_BYTES - 1}, Case{22983, 2, SAVEDGAME_BYTES}, Case{23082, 3, SAVEDGAME_BYTES},
                   Case{23073, 20, SAVEDGAME_BYTES}, Case{1 + 11428, 26, SAVEDGAME_BYTES},
                   Case{1 + 11430, 1, SAVEDGAME_BYTES}}) {
        std::vector<uint8_t> bad = image;
        bad[c.at] = c.value;
        EXPECT_FALSE(GAME_readimage({bad.data(), c.size})) << c.at;
        EXPECT_EQ(GAME_teams[0].score, 9) << c.at;
    }
}

} // namespace
