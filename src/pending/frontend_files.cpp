// Placeholder until the file screens are built: files are told apart by
// their names, a file is loaded into its kind's slot without the league and
// game steps that follow, and the settings file is written without boxes.
#include "frontend/filekinds.h"
#include "frontend/usersettings.h"
#include "pending/trace.h"
#include "platform/save.h"

#include <cstring>

namespace {

constexpr char FE_SETTINGSNAME[] = "KRVK99 SETTINGS";
constexpr int32_t FE_LOADED = 0;
constexpr int32_t FE_REFUSED = 2;
constexpr int32_t FE_LOADFAILED = 4;
// Load flags of the store: the settings store their checksum.
constexpr uint32_t FE_SETTINGSLOAD = 3;
constexpr uint32_t FE_FILELOAD = 2;

// The extensions in the order they are tried, and their kinds.
struct KindTag {
    const char* tag;
    int32_t kind;
};
constexpr KindTag FE_KINDTAGS[] = {{"SEA", 0}, {"FRA", 1}, {"TRN", 3}, {"DFT", 2}, {"STG", 4},
                                   {"PRO", 5}, {"SAV", 7}, {"IRS", 6}, {"TEM", 8}};

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

} // namespace

int32_t FE_filekind(const SaveFileEntry* entry)
{
    if (entry == nullptr) return -1;
    if (std::strncmp(entry->label, FE_SETTINGSNAME, sizeof entry->label) == 0) return FE_KIND_SETTINGS;
    const char* dot = static_cast<const char*>(std::memchr(entry->label, '.', strnlen(entry->label, SAVE_NAMECHARS)));
    if (dot == nullptr) return -1;
    for (const KindTag& k : FE_KINDTAGS) {
        int i = 0;
        while (i < 3 && upper(dot[1 + i]) == k.tag[i])
            i++;
        if (i == 3) return k.kind;
    }
    return -1;
}

int32_t FE_filekindat(DeviceSession* session, int32_t index)
{
    if (!(session->flags & SAVE_SESSIONLIST)) {
        session->filecount = SAVE_listfiles();
        session->flags |= SAVE_SESSIONLIST;
    }
    return FE_filekind(SAVE_fileentry(index));
}

int32_t FE_loadfile(DeviceSession* session, int32_t index)
{
    PENDING_note("FE_loadfile(%d)", index);
    int32_t kind = FE_filekindat(session, index);
    if (kind < 0) return FE_REFUSED;
    int16_t slot = FE_saveslots[kind];
    const SaveFileDescriptor* layout = FE_chunksets[kind];
    uint32_t flags = kind == FE_KIND_SETTINGS ? FE_SETTINGSLOAD : FE_FILELOAD;
    if (SAVE_readfile(SAVE_fileentry(index), slot, layout, flags) != SAVE_DONE) {
        // The game never runs on half-read data: the kind starts afresh.
        SAVE_freeimage(slot);
        int16_t fresh = SAVE_createimage(layout);
        for (int16_t& s : FE_saveslots)
            if (s == slot) s = fresh;
        if (kind == FE_KIND_SETTINGS) SAVE_defaultsettings();
        return FE_LOADFAILED;
    }
    if (kind == FE_KIND_SETTINGS) {
        FE_loadsettings();
        FE_applysettings();
    }
    return FE_LOADED;
}

int32_t FE_savesettingsfile(DeviceSession*, int32_t interactive)
{
    PENDING_note("FE_savesettingsfile(%d)", interactive);
    FE_savesettings();
    SaveWriteRequest request;
    SAVE_initrequest(&request, FE_SETTINGSNAME, FE_saveslots[FE_KIND_SETTINGS]);
    return SAVE_writefile(&request, FE_chunksets[FE_KIND_SETTINGS], 0);
}
