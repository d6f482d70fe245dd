// The state of the play in progress that other layers read.
#pragma once

#include <cstdint>

// 1 while the ball is dead (between plays), else 0.
int32_t GAME_balldead();
// The pre-snap wait: positive while the offence waits at the line to snap.
int32_t GAME_presnapwait();
// The weighted count of offence players still walking to their spots (0 =
// every one is set).
int32_t GAME_playersnotset();
// The officials not yet standing at their spots (0 in practice), and 1 when
// the referee is not.
int32_t GAME_officialsnotset();
int32_t GAME_refereenotset();
