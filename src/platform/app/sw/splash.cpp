// pigskinsw's splash screens: the same eight pictures and four frames as
// pigskin3d's, drawn by the software display.
#include "platform/app/gamemain.h"
#include "platform/app/sw/swmain.h"

void APP_splash(int32_t first, int32_t ignored, int32_t flag)
{
    GAME_splash(first, ignored, flag);
}
