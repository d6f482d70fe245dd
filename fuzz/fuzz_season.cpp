// The season file: a hostile "SEAS" chunk (season, tournament or fantasy
// magic) in the league slot, taken through SEAS_load with the demo roster
// open; a record that is accepted is resumed and played on for a few weeks
// as the season screens would: the record's own week says where, so an input
// reaches the playoffs by standing near them, and each one takes a fraction
// of a second instead of a whole season's games.
#include "fuzzenv.h"
#include "league/season.h"
#include "league/tour.h"
#include "platform/save.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t FUZZWEEKS = 2; // the weeks an accepted season plays on

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    int16_t league = fuzzenv::leagueopen();

    uint8_t chunk[SEAS_RECORDBYTES_ALL] = {};
    std::memcpy(chunk, data, size < sizeof chunk ? size : sizeof chunk);
    SAVE_writechunk("SEAS", chunk, league);
    if (SEAS_load(league) && SEAS_activeleague() == SEAS_MARKTOURNAMENT) {
        // A tournament: its queries, and every game booked to the champion.
        for (uint32_t s = 0; s < TOUR_SLOTS; s++)
            TOUR_entrytotal(TOUR_entryteam(s), TOUR_WINS);
        for (uint32_t n = 0; n < TOUR_SLOTS; n++) {
            TOUR_winner(TOUR_currentgame());
            TOUR_recordgame();
        }
        TOUR_champion();
        SEAS_save();
    } else if (SEAS_activeleague() == SEAS_MARKSEASON) {
        for (uint16_t p = 0; p < SEAS_POSITIONS; p++) {
            SEAS_gamedate(SEAS_week(), p % SEAS_WEEKSLOTS);
            SEAS_gametime(SEAS_week(), p % SEAS_WEEKSLOTS);
        }
        for (int32_t week = 0; week < FUZZWEEKS; week++) {
            uint8_t game[6];
            SEAS_playweek(game, 0);
            SEAS_advanceweek();
        }
        uint16_t teams[SEAS_POSITIONS];
        for (uint16_t p = 0; p < SEAS_POSITIONS; p++)
            teams[p] = p;
        SEAS_sortteams(teams, SEAS_POSITIONS);
        SEAS_save();
    }
    fuzzenv::leagueclose();
    return 0;
}
