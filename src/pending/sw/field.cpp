// Placeholder until issue S3 (pigskinsw's field surface): no field corner
// is projected, so the field lies below the screen and nothing is filled.
#include "softbuild/field.h"
#include "graphics/display.h"

int32_t FIELD_groundtop()
{
    return DISP_height() + 20;
}
