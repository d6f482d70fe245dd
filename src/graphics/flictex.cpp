// The small setters of animated pictures: the animation timer and the
// player's flags.
#include "graphics/flic.h"

PictureInstance* PIC_startanimation(DisplayObject* picture, int32_t period)
{
    picture->motion[0] = period;
    picture->motion[1] = period;
    PictureInstance* instance = PIC_instance(picture);
    instance->shown = 1;
    return instance;
}

void PIC_setplayflags(DisplayObject* picture, uint8_t flags)
{
    PictureInstance* instance = PIC_instance(picture);
    // The streaming markers stay: they say where the frame just decoded ends.
    if (FlicPlayer* player = instance->player)
        player->flags = static_cast<uint8_t>(flags | (player->flags & (FLIC_LOADNEXT | FLIC_LOADLAST)));
}

int32_t PIC_passvalue(int32_t value)
{
    return value;
}
