// What the placeholders of the pre-snap calls answer: tests set it.
#pragma once

#include <cstdint>

// GAME_presnapwait's answer (0 unless a test sets it).
extern int32_t PENDING_presnapwait;
