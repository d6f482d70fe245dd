// pigskinsw's main menu makes no probe of screen sizes when it is ready: the
// sizes it offers come from the display's mode list.
#include "frontend/mainmenu.h"

int32_t FE_detectresolutions()
{
    return 0;
}
