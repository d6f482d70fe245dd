// Placeholder until the front end's settings and helmets are built: the user
// settings hold a 640 x 480 screen, the backdrop variant is 0 and no helmet
// picture is preloaded.
#include "frontend/helmets.h"
#include "frontend/usersettings.h"
#include "pending/trace.h"

namespace {

UserSettings FE_defaultsettings()
{
    UserSettings settings = {};
    settings.bytes[USET_SCREENWIDTH] = 640 & 0xFF;
    settings.bytes[USET_SCREENWIDTH + 1] = 640 >> 8;
    settings.bytes[USET_SCREENHEIGHT] = 480 & 0xFF;
    settings.bytes[USET_SCREENHEIGHT + 1] = 480 >> 8;
    return settings;
}

} // namespace

UserSettings FE_usersettings = FE_defaultsettings();

int32_t FE_backgroundvariant()
{
    return 0;
}

DisplayObject* FE_teamhelmet(uint32_t team)
{
    PENDING_note("FE_teamhelmet(%u)", team);
    return nullptr;
}
