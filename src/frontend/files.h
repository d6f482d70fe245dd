// The file screens: the launchers of the one file-screen descriptor, its
// handlers, the command rows' states and the list cells.
#pragma once

#include <cstdint>

struct Control;
struct DeviceSession;
struct ScreenDescriptor;

// Modes of the file screen, by launcher.
constexpr int32_t FE_FILESCONTINUE = 0;
constexpr int32_t FE_FILESGAMEINFO = 1;
constexpr int32_t FE_FILESREPLAY = 2;
constexpr int32_t FE_FILESSAVEANDEXIT = 3;
constexpr int32_t FE_FILESCUSTOMTEAM = 4;

// The list's cells: FE_FILESCELLS string slots of the list prim from slot
// FE_FILESFIRSTCELL, column by column; the free space and the data size in
// two slots of the command prim.
constexpr uint32_t FE_FILESCELLS = 32;
constexpr uint8_t FE_FILESFIRSTCELL = 1;
constexpr uint32_t FE_FILESCELLCHARS = 32;
constexpr int32_t FE_FILESFREESLOT = 40;
constexpr int32_t FE_FILESSIZESLOT = 41;

// The launchers: set the descriptor's enter handler and title and push it; 28.
int32_t FE_filescustomteam();
int32_t FE_filescontinuegame();
int32_t FE_filesinstantreplay();
int32_t FE_filessaveandexit();
const ScreenDescriptor* FE_filesscreen();

void FE_filesopen(void* work);
int32_t FE_filesrun(void* work, Control* focus, int32_t event);
void FE_filesexit(void* work);
// The enabled state of the command rows.
void FE_filesbuttons(void* work);
// The command rows' states (kind, SAVE NEW, OVERWRITE, LOAD, DELETE) for a
// chosen kind with that many files, a device in trouble, a settings file
// present, and the front end running.
void FE_filesenabled(int32_t kind, int32_t count, bool problem, bool settings, bool frontend, bool* enable);
// The text of one list cell (FE_FILESCELLCHARS bytes).
void FE_filescell(int32_t row, int32_t column, char* out, void* work);
// "%u KB" up to 9999, then MB up to 9,999,999 KB, then GB.
void FE_freespacetext(uint32_t kb, char* out, uint32_t size);
// For inspection: the screen's session, its chosen kind and whether a command
// row is enabled.
DeviceSession* FE_filessession();
int32_t FE_fileschosenkind();
int32_t FE_filescommandenabled(int32_t row);
