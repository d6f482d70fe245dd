// The save slot the file screens work on: the image whose chunks the league
// code reads and writes (roster edits, roster date, statistics).
#pragma once

#include <cstdint>

// -1 while the file screens have chosen none.
extern int16_t FE_saveslot;
