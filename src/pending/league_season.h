// What the placeholders of the season answer: a team's wins in a range of
// weeks, by team; the active league record's marker (0 none) and whether a
// custom team is being edited.
#pragma once

#include <cstdint>

extern uint8_t PENDING_weekwins[256];
extern uint16_t PENDING_activeleague;
extern int32_t PENDING_customteam;
