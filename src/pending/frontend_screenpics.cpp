// Placeholder until the front-end mode is built: there are no shared screen
// pictures, so the toolkit fills no object slot from them.
#include "frontend/screenpics.h"

DisplayObject* FE_screenpicture(uint32_t)
{
    return nullptr;
}
