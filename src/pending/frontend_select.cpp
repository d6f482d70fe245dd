// Placeholder until team and controller selection, controller configuration
// and the file screens are built: the game start's controller select ends
// the screen machine as a confirmed selection does, and the configuration
// and file screens open nothing (there is no save-and-exit screen).
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "pending/trace.h"

int32_t FE_controllerselect()
{
    PENDING_note("FE_controllerselect");
    return FE_pushnone();
}

void FE_setselectmode(int32_t mode)
{
    PENDING_note("FE_setselectmode(%d)", mode);
}

int32_t FE_configcontroller(int32_t slot)
{
    PENDING_note("FE_configcontroller(%d)", slot);
    return 28;
}

int32_t FE_configkeyboard(int32_t n)
{
    PENDING_note("FE_configkeyboard(%d)", n);
    return 28;
}

int32_t FE_filesgameinfo()
{
    PENDING_note("FE_filesgameinfo");
    return 28;
}

const ScreenDescriptor* FE_saveandexitscreen()
{
    PENDING_note("FE_saveandexitscreen");
    return nullptr;
}
