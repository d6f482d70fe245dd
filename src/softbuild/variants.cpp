// This program's parts of the shared routines' build variant: the ball as a
// near model, and the end of a paired action unlinking the two figures.
#include "softbuild/variants.h"

#include "graphics/object.h"
#include "softbuild/model.h"
#include "softbuild/uniform.h"

void SW_nearmodel(DisplayObject* ball)
{
    if (ball && ball->instance) MODEL_soft(ball)->flags |= SWMODEL_NEAR;
}

void SW_unpairfigure(DisplayObject* figure)
{
    DisplayObject* partner = figure ? SW_getpartner(figure) : nullptr;
    if (partner) SW_unlinkfigures(figure, partner);
}
