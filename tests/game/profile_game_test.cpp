// A profile bound to a side at game start: its audible set goes into the
// side's team record (not with the ARCADE style), and a side without one keeps
// its own.  The whole program runs in the test process on the demo set.
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "platform/bytes.h"
#include "plays/profile.h"
#include "support/game_entry.h"
#include "support/profiles.h"

#include <gtest/gtest.h>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 40; // the start runs whole; the game quits at its first frames
constexpr int16_t KEPT = 0x55;

// The profile's audible entry n, half k: play 10 n + k, formation k.
int16_t profileplay(uint32_t n, uint32_t k)
{
    return static_cast<int16_t>(10 * n + k);
}

TEST_F(GameEntry, AProfilesAudiblesComeIntoTheGameUnlessArcade)
{
    struct Case {
        const char* what;
        uint8_t style;
        bool bound;
        bool applied;
    };
    const Case cases[] = {
        {"bound, normal style", 0, true, true},
        {"bound, ARCADE", 1, true, false},
        {"no profile", 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startgame(FRAMES,
                            [c](GameSetup& setup) {
                                setup.kind = 8;
                                setup.teams[0] = 19;
                                setup.teams[1] = 3;
                                GAME_state.style = c.style;
                                support::make_profiles({"ALICE"});
                                UserProfile* alice = PROF_get(0);
                                for (uint32_t n = 0; n < 9; ++n)
                                    for (uint32_t k = 0; k < 2; ++k) {
                                        BYTES_putle16(alice->bytes + PROF_AUDIBLEPLAYSAT + 4 * n + 2 * k,
                                                      static_cast<uint16_t>(profileplay(n, k)));
                                        BYTES_putle16(alice->bytes + PROF_AUDIBLEFORMATIONSAT + 4 * n + 2 * k, k);
                                    }
                                for (InGameTeam& team : GAME_teams) {
                                    team.profileflags = 0;
                                    for (auto& pair : team.audibleplays)
                                        pair[0] = pair[1] = KEPT;
                                }
                                GAME_teams[1].profileflags = c.bound ? 1 : 0;
                                GAME_teams[1].profileslot = 0;
                            }),
                  0)
            << c.what;
        EXPECT_EQ(logged("GAME START 8 resume 0"), 1u) << c.what;
        // Slots 3-8 are the buttons' (the first three are the game's own).
        for (uint32_t n = 3; n < 9; ++n)
            for (uint32_t k = 0; k < 2; ++k) {
                EXPECT_EQ(GAME_teams[1].audibleplays[n][k], c.applied ? profileplay(n, k) : KEPT)
                    << c.what << " slot " << n << " half " << k;
                if (c.applied) EXPECT_EQ(GAME_teams[1].audibleformations[n][k], static_cast<int16_t>(k));
                EXPECT_EQ(GAME_teams[0].audibleplays[n][k], KEPT) << c.what << ": the other side";
            }
    }
}

} // namespace
