// The kinds of save file: their chunk layouts and the image slot each loads into.
#pragma once

#include "platform/save.h"

#include <cstdint>

enum : uint32_t {
    FE_KIND_SEASON = 0,
    FE_KIND_FRANCHISE = 1,
    FE_KIND_DRAFT = 2,
    FE_KIND_TOURNAMENT = 3,
    FE_KIND_SETTINGS = 4,
    FE_KIND_PROFILE = 5,
    FE_KIND_REPLAY = 6,
    FE_KIND_SAVEDGAME = 7,
    FE_KIND_CUSTOMTEAM = 8,
    FE_FILEKINDS = 9,
};

// The layout of each kind (seasons, drafts and tournaments share one).
extern const SaveFileDescriptor* const FE_chunksets[FE_FILEKINDS];
// The image slot of each kind, -1 while it has none; seasons, drafts and
// tournaments share the league slot.
extern int16_t FE_saveslots[FE_FILEKINDS];

// The kind of a listed file: 4 for "KRVK99 SETTINGS", otherwise by the first
// three characters after the '.'; -1 for anything else.
int32_t FE_filekind(const SaveFileEntry* entry);
// The kind of the session's list entry, reading the list first when needed.
int32_t FE_filekindat(DeviceSession* session, int32_t index);
// Loads that entry as a file of its kind into the kind's slot: 0 loaded,
// 2 refused, 4 failed (the slot then holds a fresh image).
int32_t FE_loadfile(DeviceSession* session, int32_t index);
// Stores the live settings into the settings image and writes it as the file
// "KRVK99 SETTINGS" (boxes only when interactive); the result is not relied on.
int32_t FE_savesettingsfile(DeviceSession* session, int32_t interactive);
