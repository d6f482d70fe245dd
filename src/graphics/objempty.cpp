// The empty operations of the display-object types, which both programs'
// type tables name.
#include "graphics/objtypes.h"

void OBJ_nocreate(DisplayObject*, const void*) {}

void OBJ_nodestroy(DisplayObject*) {}

int32_t OBJ_noupdate(DisplayObject*)
{
    return 0;
}

void OBJ_nodraw(DisplayObject*, OrderingTable*) {}
