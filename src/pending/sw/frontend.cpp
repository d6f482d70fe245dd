// Placeholder until issue S2 (pigskinsw's screen sizes) and the software
// DETAILsetting forms: no display look-up is made and the detail screens are
// not opened.
#include "frontend/detail.h"
#include "frontend/mainmenu.h"
#include "pending/trace.h"

int32_t FE_detectresolutions()
{
    PENDING_note("FE_detectresolutions");
    return 640;
}

int32_t FE_detailsettings()
{
    PENDING_note("FE_detailsettings");
    return 0;
}

int32_t FE_detailingame()
{
    PENDING_note("FE_detailingame");
    return 0;
}

int32_t FE_machinetestframe()
{
    return 0;
}
