// The on-field game's entries run in the whole program on the demo set: a
// saved game that fails its checks is refused with one report and the front
// end takes the frame back; one that passes starts the game.
#include "platform/bytes.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 40;

std::vector<uint8_t> demoimage()
{
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    return image;
}

TEST_F(GameEntry, HostileSavedGamesAreRefusedWithOneReportEach)
{
    struct Case {
        const char* what;
        uint32_t at;
        uint8_t value;
        size_t size;
    };
    const Case cases[] = {
        {"controller slot 200", 23073, 200, SAVEDGAME_BYTES},
        {"side 7", 23082 + 2, 7, SAVEDGAME_BYTES},
        {"period 8", 23023, 8, SAVEDGAME_BYTES},
        {"short", 0, 1, 23000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = demoimage();
        image[c.at] = c.value;
        image.resize(c.size);
        EXPECT_EQ(resume(FRAMES, image), 0) << c.what;
        EXPECT_EQ(logged("GAME_checkimage"), 1u) << c.what;
        EXPECT_EQ(logged("GAME START"), 0u) << c.what << ": no game begins";
    }
}

TEST_F(GameEntry, TheDemoSavedGameResumes)
{
    EXPECT_EQ(resume(FRAMES, demoimage()), 0);
    EXPECT_EQ(logged("GAME_checkimage"), 0u);
    EXPECT_EQ(logged("GAME START 8 resume 1"), 1u);
}

} // namespace
