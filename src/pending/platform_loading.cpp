// Placeholder until the loading screen is built: there is no loading thread
// to suspend or resume, and no screen to capture.
#include "pending/trace.h"
#include "platform/loading.h"

void LOAD_suspend()
{
    PENDING_note("LOAD_suspend");
}

void LOAD_resume()
{
    PENDING_note("LOAD_resume");
}

int32_t LOAD_capture(int32_t value)
{
    PENDING_note("LOAD_capture(%d)", value);
    return value;
}
