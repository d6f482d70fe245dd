// Placeholder until the pictures are built.
#include "graphics/picture.h"
#include "pending/trace.h"

ArchiveHandle PIC_openarchive(uint32_t, const char* name, uint32_t directorybytes)
{
    PENDING_note("PIC_openarchive(%s,%u)", name, directorybytes);
    return 1;
}

int32_t PIC_closearchive()
{
    PENDING_note("PIC_closearchive");
    return 0;
}
