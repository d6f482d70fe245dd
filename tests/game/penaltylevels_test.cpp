// PENALTYlevels opened from the front end's game options edits the user's
// levels: it starts from them and writes the levels back when it closes.
#include "frontend/records/screen.h"
#include "frontend/records/usersettings.h"
#include "frontend/usersettings.h"
#include "game/gamesettings.h"
#include "game/options.h"
#include "game/penalty.h"

#include <gtest/gtest.h>

namespace {

TEST(PenaltyLevels, FromTheFrontEndTheScreenEditsTheUsersLevels)
{
    constexpr int32_t KIND = 4;
    const uint8_t kept = USET_u8(USET_PENALTIES + KIND);
    USET_setu8(USET_PENALTIES + KIND, 3);
    PEN_setlevel(KIND, 8);
    GAME_penaltylevels();
    PAUSE_penaltyscreen.enter(nullptr);
    EXPECT_EQ(PEN_getlevel(KIND), 3) << "the levels start from the user's";
    PEN_setlevel(KIND, 6);
    PAUSE_penaltyscreen.exit(nullptr);
    EXPECT_EQ(USET_u8(USET_PENALTIES + KIND), 6) << "and are written back";
    USET_setu8(USET_PENALTIES + KIND, kept);
    PEN_defaultlevels();
}

} // namespace
