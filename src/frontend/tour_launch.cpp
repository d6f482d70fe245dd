// Starting and continuing a tournament from the front end, the question the
// two set-up screens share, leaving the tournament's screens, and what the
// front end shows again after a bracket game.
#include "frontend/controls.h"
#include "frontend/detail.h"
#include "frontend/femode.h"
#include "frontend/filekinds.h"
#include "frontend/mainmenu.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/saveslot.h"
#include "frontend/screen.h"
#include "frontend/tour.h"
#include "game/records/state.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/stats.h"
#include "league/tour.h"
#include "platform/bytes.h"
#include "platform/report.h"

#include <cstdio>
#include <cstring>

namespace {

// The tournament's statistics: mode 2 on the league slot.
void tournamentstats()
{
    // Statistics of an earlier mode are released before FE_saveslot changes, and the slot is set
    // before the new mode is chosen.
    if (STAT_leaguemode() != STATMODE_RELEASED) STAT_release();
    FE_saveslot = FE_saveslots[FE_KIND_SEASON];
    STAT_setleaguemode(STATMODE_TOURNAMENT);
}

} // namespace

int32_t TOUR_confirmentries(const char* word)
{
    char first[32];
    // The word is cut to four characters and gets an S: "NAME" gives "ARE ALL NAMES". The box
    // answers 0 for its first choice, and any other answer counts as NO.
    std::snprintf(first, sizeof first, "ARE ALL %.4sS", word);
    // NO selected first.
    return FE_detailbox(first, "ENTERED CORRECTLY?", nullptr, "YES", "NO", 1) == 0 ? 1 : 0;
}

void TOUR_start()
{
    if (!FE_confirmerase()) return;
    SEAS_clearmarkers();
    // Quarter length and style are copied into the record before the size is asked, so cancelling
    // that question leaves them written.
    BYTES_putle16(TOUR_record + TOUR_QUARTERAT, static_cast<uint16_t>(GAME_state.quarterlength));
    TOUR_record[TOUR_STYLEAT] = GAME_state.style;
    int32_t answer = FE_detailbox("HOW MANY PLAYERS ARE", "IN THIS TOURNAMENT?", nullptr, "8", "16", 0);
    // Answer 0 is "8" and 1 is "16"; anything else cancels before the statistics are touched.
    if (answer != 0 && answer != 1) {
        // A game-mode list of eight entries loses its last.
        constexpr uint8_t FULLMODES = 8;
        if (ChoiceSet* modes = FE_mainmodes(); modes->count == FULLMODES) modes->count = FULLMODES - 1;
        UI_expireevents();
        APP_report("TOURNAMENT START CANCELLED\n");
        return;
    }
    tournamentstats();
    // The size has to be in the record before TOUR_newtournament and TOUR_entrycount run.
    TOUR_record[TOUR_COUNTAT] = answer == 0 ? TOUR_SMALL : TOUR_LARGE;
    TOUR_newtournament();
    // Every entry is reset, also those beyond a small tournament's size. Each name becomes a lone
    // "A" followed by zeros, which the name editor treats as empty.
    for (uint32_t i = 0; i < TOUR_ENTRIES; i++) {
        std::memset(TOUR_entry(i), 0, TOUR_NAMEBYTES);
        TOUR_entry(i)[0] = 'A';
    }
    TOUR_namesaccepted = TOUR_teamsaccepted = 0;
    APP_report("TOURNAMENT START %u\n", TOUR_entrycount());
    SCREEN_push(&FE_tourneynamesscreen);
}

void TOUR_continue()
{
    ROSTER_selectbydate(FE_saveslot, 0);
    TOUR_syncteams();
    tournamentstats();
    SCREEN_push(TOUR_resumescreen());
}

const ScreenDescriptor* TOUR_resumescreen()
{
    // Names are tested first: while they are not accepted, the teams flag has no effect.
    if (!TOUR_namesaccepted) return &FE_tourneynamesscreen;
    return TOUR_teamsaccepted ? &FE_tournamentmenuscreen : &FE_tourneyteamsscreen;
}

void TOUR_launch()
{
    if (SEAS_activeleague() == SEAS_MARKTOURNAMENT)
        TOUR_continue();
    else
        TOUR_start();
}

void TOUR_leavescreens()
{
    // The check lets this be called with the statistics already released.
    if (STAT_leaguemode() != STATMODE_RELEASED) STAT_release();
    if (ROSTER_editsloaded()) ROSTER_useedits(0, FE_saveslot);
}

const ScreenDescriptor* TOUR_treescreen()
{
    // Any count other than TOUR_LARGE gets the 8-entry form.
    return TOUR_entrycount() == TOUR_LARGE ? &FE_tourneytree16screen : &FE_tourneytree8screen;
}
