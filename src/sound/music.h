// Background music: "pcbgm.asf" streamed through one stream slot, queued
// again whenever it has played to its end.
#pragma once

#include <cstdint>

constexpr int32_t MUS_ITEMS = 1;
constexpr int32_t MUS_ENTRIES = 90;
constexpr uint32_t MUS_BUFFERBYTES = 264600; // the STREAM_ data area
constexpr int32_t MUS_PREBUFFERMS = 75;
constexpr int32_t MUS_PATHCHARS = 260;

// The music's stream slot, -1 when none.
extern int32_t MUS_streamhandle;

// Writes the music file's path into buffer (MUS_PATHCHARS): the program's
// folder, else the disc's "korvak99\sound\" folder.  1 when found, else 0
// with the buffer emptied.
int32_t MUS_findfile(char* buffer);
void MUS_start();
// Queues the music again when it has ended; every frame.
void MUS_restart();
void MUS_stop();
void MUS_setvolume(int32_t volume);
int32_t MUS_getvolume();
// The item handle of the queued music (tests), -1 when none.
int32_t MUS_itemhandle();
