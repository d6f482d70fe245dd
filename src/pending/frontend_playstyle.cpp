// Placeholder until the options screen keeps the GAME STYLE option: the
// style is "TRADITIONAL".
#include "frontend/usersettings.h"

uint8_t OPT_playstyle()
{
    return 0;
}
