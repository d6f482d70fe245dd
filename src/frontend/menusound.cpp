// The menus' clicks: the cursor move on the left, the select on the right.
#include "frontend/helpers.h"
#include "sound/fx.h"

namespace {

constexpr int32_t SOUND_MOVE = 35;
constexpr int32_t SOUND_SELECT = 36;
constexpr int32_t CLICKVOLUME = 70;
constexpr int32_t LEFT = -2048; // placements
constexpr int32_t RIGHT = 2048;
constexpr int32_t HIGHNOTE = 75;
constexpr int32_t CENTRE = 16;

} // namespace

void MENU_soundmove()
{
    SND_playfxat(SOUND_MOVE, CLICKVOLUME, LEFT, 0);
}

void MENU_soundselect()
{
    SND_playfxat(SOUND_SELECT, CLICKVOLUME, RIGHT, 0);
}

void MENU_soundselectnote()
{
    SND_playfxnote(SOUND_SELECT, HIGHNOTE, CLICKVOLUME, CENTRE);
}
