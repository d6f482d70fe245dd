// A user's season game booked into the season when it comes back from the
// field, and the team steps and test the league's team pickers share.
#pragma once

#include <cstdint>

// Books the game the week's play picked from the two game team records: a
// game left without a result (period 7) goes back to unplayed at 0-0; else
// its scores, standings and (before the playoffs) the season statistics and
// injuries count, and a week with nothing left unplayed advances.
void SEAS_recordusergame();

// The next (direction > 0) or previous team of the active league list,
// wrapping; a team outside the list steps from the list's ends.
uint32_t LEAGUE_stepteam(uint32_t team, int32_t direction);
// Whether the roster file holds the team below min(limit, team count) with at
// least LEAGUE_MINPLAYERS players on its record.
constexpr uint32_t LEAGUE_MINPLAYERS = 40;
bool LEAGUE_teamallowed(uint32_t team, uint32_t limit);

// A custom season: SEAS_newseason's steps with the season kind 1 and the
// team list as the set-up arranged it.
void SEAS_customstart();
