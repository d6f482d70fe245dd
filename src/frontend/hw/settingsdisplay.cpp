// pigskin3d's display checks of the loaded settings: a display other than
// the one the settings were made on forgets the screen sizes found, and a
// screen size larger than the display's is set back to 640 x 480.
#include "frontend/settingsdisplay.h"
#include "frontend/usersettings.h"
#include "graphics/display.h"
#include "platform/bytes.h"

#include <cstring>

void FE_checkdisplaysettings(uint8_t* live)
{
    DisplayGuid guid;
    DISP_getdeviceguid(&guid);
    if (std::memcmp(guid.bytes, live + USET_DISPLAYID, USET_DISPLAYIDBYTES) != 0) {
        std::memcpy(live + USET_DISPLAYID, guid.bytes, USET_DISPLAYIDBYTES);
        BYTES_putle16(live + USET_SCREENSIZE, 0xFFFF);
    }
    int16_t largest = BYTES_les16(live + USET_SCREENSIZE);
    if (largest == -1 || BYTES_le16(live + USET_SCREENWIDTH) > largest) {
        BYTES_putle16(live + USET_SCREENWIDTH, 640);
        BYTES_putle16(live + USET_SCREENHEIGHT, 480);
    }
}
