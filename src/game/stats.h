// What the rules hand the per-play statistics after each play.
#pragma once

#include <cstdint>

// Credits the play's log up to its last event, with the dead-ball spot y.
void PSTAT_creditplay(int32_t lastevent, int32_t spoty);
// The drive takes the play's result and resolution flags.
void PSTAT_driveresult(int32_t result, int32_t flags);
// The drive takes a scrimmage play.
void PSTAT_driveplay();
// A safety starts a new drive and records its scoring-summary entry.
void PSTAT_safety();
// Team statistic n of a side grows by one.
void PSTAT_teamstat(int32_t side, int32_t stat);
