// One overall rating per player from his position's attributes, and the
// team rating bars of the team-choice screen.
#pragma once

#include <cstdint>

constexpr uint32_t ROSTER_OVERALL = 255; // the index that asks for the overall rating
// Index 0-22: attribute byte 15 + index of the record at slot (index 0 the
// weight in pounds); 255 the overall rating.  records: 54-byte records.
uint16_t ROSTER_overallrating(const uint8_t* records, uint32_t slot, uint32_t index);
// The same, with the overall rating weighed with IMP: (7 x overall + IMP) / 8.
uint16_t ROSTER_ratingwithimportance(const uint8_t* records, uint32_t slot, uint32_t index);
// A raw position average scaled into 0-255 by the position's window.
uint16_t ROSTER_scalerating(uint32_t position, int32_t raw);
// Kind 0 overall, 1 offence, 2 defence, 3 special teams of a game side: 0-77.
uint32_t TEAM_ratingbar(int32_t side, int32_t kind);

// A rating bar's rectangle on the screen (a record of four words: left, top,
// right, bottom).
struct BarRect {
    int32_t left, top, right, bottom;
};
// Gives the bar its length: a bar drawn from the right moves its left edge,
// one from the left its right edge.
void TEAM_setbarlength(BarRect* bar, int32_t length, int32_t fromright);
