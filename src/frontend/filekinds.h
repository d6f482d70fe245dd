// The kinds of save file: their chunk layouts, the image slot each loads
// into, how a file's kind is told from its name, how new files are named,
// and the load and save flows with their boxes; the quit request.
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
constexpr int32_t FE_KIND_ANY = 9; // every kind, in searches

// Results of the load and save flows.
constexpr int32_t FE_FILEDONE = 0;
constexpr int32_t FE_FILEREFUSED = 2;
constexpr int32_t FE_FILEWRITEFAILED = 3;
constexpr int32_t FE_FILEFAILED = 4;
constexpr int32_t FE_FILENOSPACE = 6;
constexpr int32_t FE_NOFILE = -7; // FE_findfile: no such file

constexpr char FE_SETTINGSNAME[] = "KRVK99 SETTINGS";
// The longest name a new file gets before its '.' and four-letter tag, so that
// the whole text fits a listed entry.
constexpr uint32_t FE_NAMECHARS = SAVE_NAMECHARS - 1 - 5;

// The layout of each kind (seasons, drafts and tournaments share one).
extern const SaveFileDescriptor* const FE_chunksets[FE_FILEKINDS];
// The image slot of each kind, -1 while it has none; seasons, drafts and
// tournaments share the league slot.
extern int16_t FE_saveslots[FE_FILEKINDS];

// The kind of a listed file: 4 for "KRVK99 SETTINGS", otherwise by the first
// three characters after the '.' (any case); -1 for anything else.
int32_t FE_filekind(const SaveFileEntry* entry);
// The kind's name text ("SEASON" .. "CUSTOM TEAM"), "DATA FILE" for others.
const char* FE_kindname(int32_t kind);
// The name text of the entry's kind, copied and terminated within size bytes.
void FE_filekindname(const SaveFileEntry* entry, char* buffer, uint32_t size);
// The entry's name without its extension, and its whole "name.ext" label,
// into buffers of SAVE_NAMECHARS bytes.
void FE_filebasename(const SaveFileEntry* entry, char* buffer);
void FE_filelabel(const SaveFileEntry* entry, char* buffer);
// The list index of the n-th (from 0) file of the kind (FE_KIND_ANY: any
// file), or FE_NOFILE.
int32_t FE_findfile(DeviceSession* session, int32_t kind, int32_t n);
// Reads the session's file list when asked and not read yet; whether it had
// been read before.
int32_t FE_devicefilecount(DeviceSession* session, int32_t read);
// The kind of the session's list entry, reading the list first when needed.
int32_t FE_filekindat(DeviceSession* session, int32_t index);
// Loads that entry into its kind's slot: 0 loaded, 2 refused or cancelled,
// 4 failed (the slot then holds a fresh empty image).
int32_t FE_loadfile(DeviceSession* session, int32_t index);
// Saves a kind as a new file (target < 0; the caller's name, or the default
// name when null) or over the list entry target: 0 saved, 2 refused or
// cancelled, 3 or 4 failed, 6 no space.
int32_t FE_savefile(DeviceSession* session, int32_t kind, const char* name, int32_t target);
// Stores the live settings and writes them as "KRVK99 SETTINGS" (boxes only
// when interactive): 0 saved, 3 or 4 failed.
int32_t FE_savesettingsfile(DeviceSession* session, int32_t interactive);
// Releases the session's list and clears its list, open and re-inserted
// flags and the device-busy flag.
void FE_closedevice(DeviceSession* session);
// A new file's name of the kind: the default text, '.', and the kind's tag.
void FE_defaultfilename(char* buffer, int32_t kind);
// The kind's four-letter tag ("SEA0" .. "TEM0"); empty for others.
void FE_kindtag(char* buffer, int32_t kind);
// The longest name before the '.' and tag: FE_NAMECHARS, less when the save
// folder's path leaves less room.
uint32_t FE_namelimit();
// The outside text made fit for a file name: upper case, only A-Z, 0-9,
// blank, '.', ',', apostrophe and '-' (others '-'), no leading or trailing
// '.', no "..", at most FE_namelimit() characters.
void FE_filtername(const char* text, char* out);
// The name made unique against the session's list: the counter character
// (the tag's '0', or the name's last) steps 0-9, A-Z while the name is taken;
// false when every name is taken.
bool FE_uniquename(DeviceSession* session, char* name);
// 1 when the session's list holds that "name.ext" (any case).
int32_t FE_fileexists(DeviceSession* session, const char* name);
// 0 when the kind has data to save, 2 when not.
int32_t FE_hasunsaveddata(int32_t kind);
// The save result box: 0 saved; 3 when the write said 5, else 4.
int32_t FE_saveresultbox(const char* name, int32_t kind, int32_t written);
// The image of a slot.
uint8_t* FE_saveimage(int16_t slot);

// The quit request: asks "QUIT THE GAME?" (or about unsaved data); true when
// the game must stop (the app state is then 3).
int32_t FE_quitrequest();
// The quit box of the unsaved kind (9 several, -1 none) and whether profile
// data is unsaved: 0 QUIT, 1 CANCEL.
int32_t FE_quitbox(int32_t kind, int32_t profile);
// The kinds with unsaved data that the last quit request found, in kind
// order, ending with -1.
extern int8_t FE_unsavedkinds[5];
