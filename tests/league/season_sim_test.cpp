// A whole season simulated to the champion on the demo roster: the digest
// of the saved "SEAS", "STAT" and "SINJ" is pinned in season_digest.txt
// beside this file; a change that alters results re-pins it, saying why.
#include "platform/rand.h"
#include "seasonfixture.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace seasontest {
namespace {

constexpr uint32_t PINNEDSEED = 1999;

class SeasonSimTest : public SeasonTest {
protected:
    std::vector<uint8_t> roster() override { return devdata::demo_roster(); }
    // Plays every game of every week from the season start to the final;
    // the digest of the three chunks in hex.
    std::string season(uint32_t seed)
    {
        SEAS_newseason();
        QSIM_testgame = nullptr;
        RAND_setseed(seed);
        uint8_t game[6];
        while (SEAS_week() <= SEAS_FINALWEEK) {
            EXPECT_EQ(SEAS_playweek(game, 0), 0u) << "all computer";
            if (SEAS_week() == SEAS_FINALWEEK) break;
            SEAS_advanceweek();
        }
        for (uint32_t week = 0; week < SEAS_REGULARWEEKS; week++)
            for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
                const uint8_t* slot = SEAS_weekslot(week, s);
                if (slot[SLOT_HOME] == SLOT_NOTEAM) continue;
                EXPECT_EQ(slot[SLOT_STATE] & 0x0F, SLOT_FINAL) << week << " " << s;
            }
        const uint8_t* final = SEAS_weekslot(SEAS_FINALWEEK, 0);
        EXPECT_EQ(final[SLOT_STATE] & 0x0F, SLOT_FINAL);
        EXPECT_NE(final[SLOT_HOMESCORE], final[SLOT_VISITORSCORE]) << "the final has a champion";
        SEAS_save();
        STAT_seal();
        uint64_t hash = 0xCBF29CE484222325ull;
        const struct {
            const char* tag;
            uint32_t size;
        } chunks[] = {{"SEAS", 2944}, {"STAT", 52368}, {"SINJ", 484}};
        for (const auto& [tag, size] : chunks) {
            const uint8_t* chunk = SAVE_chunkdata(tag, league);
            uint32_t bytes = chunk == nullptr ? 0 : size;
            for (uint32_t i = 0; i < bytes; i++)
                hash = (hash ^ chunk[i]) * 0x100000001B3ull;
            hash = (hash ^ bytes) * 0x100000001B3ull;
        }
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }
};

std::string pinned()
{
    std::ifstream in(std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/season_digest.txt");
    std::string line, digest;
    while (std::getline(in, line))
        if (line.rfind("digest ", 0) == 0) digest = line.substr(7);
    return digest;
}

TEST_F(SeasonSimTest, ASeededSeasonPlaysToTheChampionAsPinned)
{
    std::string once = season(PINNEDSEED);
    EXPECT_EQ(once, pinned()) << "re-pin season_digest.txt when a change alters results on purpose";
    EXPECT_EQ(season(PINNEDSEED), once) << "the same seed, the same season";
    EXPECT_NE(season(PINNEDSEED + 1), once);
}

} // namespace
} // namespace seasontest
