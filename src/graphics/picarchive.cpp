// The current picture archive: the one selection pictures load their entries from.
#include "graphics/picture.h"

namespace {
ArchiveHandle PIC_current = 0;
}

ArchiveHandle PIC_setarchive(ArchiveHandle handle)
{
    PIC_current = handle;
    return handle;
}

ArchiveHandle PIC_getarchive()
{
    return PIC_current;
}
