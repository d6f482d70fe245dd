// pigskinsw's display checks of the loaded settings: a screen size the
// display cannot run at both depths becomes 640 x 480, and the players detail
// has two levels here (a pigskin3d record's 2 or 3 loads as HIGH).  No
// display identifier is compared.
#include "frontend/settingsdisplay.h"
#include "frontend/usersettings.h"
#include "platform/bytes.h"
#include "softbuild/display.h"

void FE_checkdisplaysettings(uint8_t* live)
{
    uint16_t width = BYTES_le16(live + USET_SCREENWIDTH);
    uint16_t height = BYTES_le16(live + USET_SCREENHEIGHT);
    if (!SW_modeavailable(width, height, 8)) {
        BYTES_putle16(live + USET_SCREENWIDTH, 640);
        BYTES_putle16(live + USET_SCREENHEIGHT, 480);
    }
    if (live[USET_PLAYERS] > 1) live[USET_PLAYERS] = 1;
}
