// Placeholder until issue S2 (pigskinsw's loading screen): the loading screen
// starts no thread and draws nothing; its captures and matchup pass their
// value on.
#include "platform/app/loading.h"
#include "pending/trace.h"

void LOAD_start()
{
    PENDING_note("LOAD_start");
}

void LOAD_stop()
{
    PENDING_note("LOAD_stop");
}

void LOAD_draw() {}

void LOAD_suspend() {}

void LOAD_resume() {}

int32_t LOAD_matchup(int32_t value)
{
    PENDING_note("LOAD_matchup(%d)", value);
    return value;
}

int32_t LOAD_capture(int32_t value)
{
    PENDING_note("LOAD_capture(%d)", value);
    return value;
}
