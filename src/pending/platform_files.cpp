// Placeholder until the disc file system, the data archives and the saved-data
// store are built: roots and lists are only counted, no image is made, and
// there is no settings file.
#include "pending/trace.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/save.h"

namespace {

int32_t roots = 0;
int16_t images = 0;

} // namespace

int32_t DISC_init(uint32_t rootcount, uint32_t lists, uint32_t files, uint32_t ops)
{
    PENDING_note("DISC_init(%u,%u,%u,%u)", rootcount, lists, files, ops);
    roots = 0;
    return 0;
}

int32_t DISC_shutdown()
{
    PENDING_note("DISC_shutdown");
    return 0;
}

int32_t DISC_createlist(uint32_t slots)
{
    PENDING_note("DISC_createlist(%u)", slots);
    return 0;
}

int32_t DISC_addroot(const char* path)
{
    PENDING_note("DISC_addroot(%s)", path);
    return roots++;
}

void DISC_listaddroot(int32_t list, int32_t root)
{
    PENDING_note("DISC_listaddroot(%d,%d)", list, root);
}

const char* FILE_programfolder()
{
    return "";
}

void ARC_init(uint32_t requests)
{
    PENDING_note("ARC_init(%u)", requests);
}

int32_t SAVE_openstore(const uint8_t* header)
{
    PENDING_note("SAVE_openstore(%.4s,%u)", reinterpret_cast<const char*>(header), header[5] | header[6] << 8);
    images = 0;
    return 19;
}

int16_t SAVE_createimage(const SaveFileDescriptor* layout)
{
    PENDING_note("SAVE_createimage(%.4s)", layout && layout->chunkcount ? layout->chunks[0].tag : "none");
    return images++;
}

int32_t SAVE_loadsettingsfile()
{
    PENDING_note("SAVE_loadsettingsfile");
    return 0;
}

void SAVE_savesettingsfile()
{
    PENDING_note("SAVE_savesettingsfile");
}
