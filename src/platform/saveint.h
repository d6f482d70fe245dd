// The saved-data store's own state and the helpers its files share: the
// slots, the kept store header, the current device and file list, the
// little-endian fields of images, and the name checks of the save folder.
#pragma once

#include "host/hostfs.h"
#include "platform/bytes.h"
#include "platform/save.h"

#include <cstdint>
#include <string>

// Image header fields.
constexpr uint32_t SAVE_MAGICAT = 0;
constexpr uint32_t SAVE_LENGTHAT = 4;
constexpr uint32_t SAVE_SUMAT = 8;
// Chunk header fields.
constexpr uint32_t SAVE_TAGAT = 0;
constexpr uint32_t SAVE_CHUNKLENGTHAT = 4;
constexpr uint32_t SAVE_CHUNKSUMAT = 8;

constexpr char SAVE_FREETAG[] = "FREE";
constexpr char SAVE_GAMECODE[] = "XT4W";
constexpr char SAVE_PUBLISHERCODE[] = "KV";
// The name a file is written under before it replaces the old one; the
// listing never shows it and no save may take it.
constexpr char SAVE_TEMPNAME[] = "~SAVING.TMP";

struct SaveSlot {
    const SaveFileDescriptor* layout; // null: the slot is free
    uint8_t* image;                   // heap 0
    uint32_t size;
    uint8_t changed;
};

struct SaveStore {
    uint8_t header[SAVE_HEADERBYTES];
    SaveSlot slots[SAVE_SLOTS];
    int16_t device;
    SaveFileEntry* list; // heap 0
    int32_t count;
    uint32_t freekb; // read with the list
    std::string folder;
};

extern SaveStore SAVE_store;

// The held slot, or null for a free slot or a number outside 0..5.
SaveSlot* SAVE_slot(int16_t slot);

// Whether an image's chunks, walked as the chunk lookup walks them, all lie
// inside its first length bytes (every chunk at least its header long).
bool SAVE_validchunks(const uint8_t* image, uint32_t length);
// Whether the image (already walked by SAVE_validchunks) holds every chunk
// of the layout at the layout's exact length.
bool SAVE_layoutchunks(const uint8_t* image, const SaveFileDescriptor* layout);
// Whether a caller's file name keeps the file inside the save folder.
bool SAVE_validname(const char* name);
// The save folder + name; false (nothing to open) for a refused name.
bool SAVE_folderpath(const char* name, std::string* path);
// The free space of the save folder's drive in KB; false when it cannot be
// queried.
bool SAVE_freekb(uint32_t* kb);

// Writes a file's bytes; tests put a failing writer here.
using SaveWriteRoutine = bool (*)(HostFile* file, const void* data, uint32_t count, uint32_t* written);
extern SaveWriteRoutine SAVE_writeroutine;
