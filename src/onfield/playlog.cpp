// The play log: 530 events of 16 bytes and the staging record behind them.
#include "onfield/playlog.h"
#include "game/state.h"
#include "platform/report.h"

PlayLogEvent PLOG_staging = {};

namespace {
PlayLogEvent events[PLOG_CAPACITY];
uint16_t count = 0;
bool reported = false; // one report of a full log per play
} // namespace

int32_t PLOG_clear(int32_t word)
{
    count = 0;
    reported = false;
    return word;
}

int32_t PLOG_clear2(int32_t word)
{
    return PLOG_clear(word);
}

int32_t PLOG_add()
{
    PLOG_staging.clock = GAME_state.timeleft;
    if (count >= PLOG_CAPACITY) {
        if (!reported) APP_report("PLOG_add - LOG FULL, EVENT %u REFUSED\n", PLOG_staging.code);
        reported = true;
        return 0;
    }
    events[count++] = PLOG_staging;
    return 16;
}

uint32_t PSTAT_eventcount()
{
    return count;
}

const PlayLogEvent* PLOG_get(uint32_t index)
{
    return index < count ? &events[index] : nullptr;
}
