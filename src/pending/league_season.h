// What the placeholder of a team's wins in a range of weeks answers, by team.
#pragma once

#include <cstdint>

extern uint8_t PENDING_weekwins[256];
