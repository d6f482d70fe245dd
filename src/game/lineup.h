// Lineups on the field as the on-field simulation calls them.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

// Places the side's players in its current formation.
void LINEUP_putformationonfield(int32_t side);
// The team ratings 0-100 of a side's 55 player records.
int32_t LINEUP_offenserating(const uint8_t* records);
int32_t LINEUP_defenserating(const uint8_t* records, int32_t threefour);
int32_t LINEUP_specialteamsrating(const uint8_t* records);

// The side's spot table from a formation record: its first spot set, or
// with alternate the mirrored set.
const uint32_t* LINEUP_setformationspots(int32_t side, int32_t formation, int32_t alternate);
// Fills the side's queues with the walk to its spot table's spots.
void LINEUP_queuelineup(int32_t side);
// The two called plays applied to the teams (formations, spots, receivers).
void LINEUP_applyplay();
// The side's players' queues from the play's scripts.
void LINEUP_loadassignments(int32_t side, ByteSpan play);
// Roster slots 0-10 on the side's field positions.
void LINEUP_resetplayers(int32_t side);
void LINEUP_builddepthcharts(int32_t side);
void LINEUP_defaultsources();
// Non-zero for the teams whose home side wears uniform set 1.
int32_t LINEUP_swapsuniforms(int32_t team);
void LINEUP_createteampictures();
void LINEUP_freeteampictures();
