// The current picture archive: the one selection pictures load their entries
// from, and opening and closing the archive it names.
#include "graphics/picture.h"

namespace {
ArchiveHandle PIC_current = 0;
}

ArchiveHandle PIC_openarchive(uint32_t, const char* name, uint32_t directorybytes)
{
    return PIC_setarchive(ARC_open(name, directorybytes));
}

// An archive that failed to open (ARC_NONE) has nothing to close.
int32_t PIC_closearchive()
{
    int32_t result = PIC_current != ARC_NONE ? ARC_close(PIC_current) : 0;
    PIC_setarchive(0);
    return result;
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
