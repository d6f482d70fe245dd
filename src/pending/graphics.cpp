// Placeholder until the archives are opened by the pictures themselves.
#include "graphics/picture.h"
#include "pending/trace.h"

ArchiveHandle PIC_openarchive(uint32_t, const char* name, uint32_t directorybytes)
{
    PENDING_note("PIC_openarchive(%s,%u)", name, directorybytes);
    return PIC_setarchive(1);
}

int32_t PIC_closearchive()
{
    PENDING_note("PIC_closearchive");
    PIC_setarchive(0);
    return 0;
}
