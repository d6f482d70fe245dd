// What the placeholders of the pre-snap calls answer: tests set it.
#pragma once

#include <cstdint>

// RULE_cancalltimeout's answer for every side (0 unless a test sets it).
extern int32_t RULE_timeoutanswer;
// GAME_presnapwait's answer (0 unless a test sets it).
extern int32_t PENDING_presnapwait;
