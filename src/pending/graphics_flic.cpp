// Placeholder until the FLIC player is built: animated pictures stay empty
// and never advance.
#include "graphics/picture.h"
#include "pending/trace.h"

void PIC_makeanimation(DisplayObject*, PictureInstance* instance, const PictureCreate*)
{
    PENDING_note("PIC_makeanimation");
    // Or-ed in, so flags already set on the instance survive.
    instance->flags |= PIC_SELFMARKED;
}

// The picture must not be null, since its motion entries are written before its instance is looked
// up.
PictureInstance* PIC_startanimation(DisplayObject* picture, int32_t period)
{
    picture->motion[0] = period;
    picture->motion[1] = period;
    PictureInstance* instance = PIC_instance(picture);
    instance->shown = 1;
    return instance;
}

void PIC_setplayflags(DisplayObject*, uint8_t) {}

void PIC_uploadimage(const uint8_t*, DisplayObject*, uint32_t) {}

int32_t PIC_passvalue(int32_t value)
{
    return value;
}

// The answer is constant and the object stays untouched, so repeated calls change nothing.
uint32_t FLIC_advance(DisplayObject*)
{
    return 0xFF00;
}

// PIC_makeanimation allocates nothing, so nothing is given back here.
void FLIC_release(PictureInstance*) {}
