// User profiles: a hostile "USPR" chunk in a PLAYBOOK PROFILE file of the
// save folder, loaded with the others at start-up as the store does, then
// each profile applied as a game applies it: its audibles and its
// substitutions to a team record, its saved plays and custom playbook to the
// demo playbook of the side it owns.
#include "devdata/demoset.h"
#include "frontend/saveslot.h"
#include "fuzzenv.h"
#include "game/state.h"
#include "game/team.h"
#include "platform/archive.h"
#include "plays/playbook.h"
#include "plays/profile.h"
#include "support/profiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    fuzzenv::leagueopen();
    UserProfile hostile{};
    std::memcpy(hostile.bytes, data, std::min<size_t>(size, PROF_BYTES));
    const std::vector<uint8_t> file = support::profile_file(hostile);
    fuzzenv::put("save/HOSTILE.PRO0", file.data(), file.size());
    PROF_loadall();

    static const std::vector<uint8_t> offence = devdata::demo_playbook(false, 0, false);
    static const std::vector<uint8_t> defence = devdata::demo_playbook(true, 0, false);
    for (int32_t slot = 0; slot < PROF_count(); ++slot) {
        for (int16_t style = 0; style < 3; ++style) {
            GAME_state.style = static_cast<uint8_t>(style);
            GAME_state.kind = style == 2 ? 11 : 2;
            InGameTeam team = {};
            team.info[0] = static_cast<uint8_t>(PROF_getteam(slot));
            team.bookteam = -1;
            PROF_applyaudibles(&team, slot);
            PROF_applysubsingame(&team, slot);
            PROF_applysubs(&team);
        }
        GAME_state.style = 0;
        GAME_teams[0].profileflags = 1;
        GAME_teams[0].profileslot = static_cast<uint8_t>(slot);
        PLAY_initbooks(PLAY_OFFENCEBYTES, PLAY_DEFENCEBYTES, ARC_NONE, PLAY_COACHENTRY, PLAY_GLYPHENTRY);
        std::vector<uint8_t> books[2] = {offence, defence};
        for (int32_t side = 0; side < 2; ++side) {
            books[side].resize(side == 0 ? PLAY_OFFENCEBYTES : PLAY_DEFENCEBYTES);
            PLAY_replacebook(books[side].data(), static_cast<uint32_t>(side == 0 ? offence.size() : defence.size()),
                             side, true);
            PROF_applyplaybook(0, side == 0 ? 1 : 0, books[side].data());
        }
        PLAY_replacebook(nullptr, 0, 0, false);
        PLAY_replacebook(nullptr, 0, 1, false);
        PLAY_freebooks();
    }
    GAME_teams[0] = {};
    PROF_resetstore();
    fuzzenv::remove("save/HOSTILE.PRO0");
    fuzzenv::leagueclose();
    return 0;
}
