// Values of the game flow's placeholders that tests set.
#pragma once

#include <cstdint>

// What the offence, defence and special-teams ratings (0-100) answer.
extern int32_t PENDING_teamratings[3];
