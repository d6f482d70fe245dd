// Save images and the saved-data store; the settings file at start-up and
// shutdown.
#pragma once

#include <cstdint>

constexpr uint32_t SAVE_HEADERBYTES = 19; // the store header: "KV98", 0, u16, 12 unused bytes

struct SaveChunkSpec {
    const char* tag; // four characters
    uint32_t size;   // bytes of the chunk's data
    uint32_t packedsize;
    void (*init)(const SaveChunkSpec* spec);
    void (*pack)(const void* data, void* destination);
    void (*unpack)(void* destination, const void* source);
    uint32_t reserved;
};

// The layout of one kind of save file.
struct SaveFileDescriptor {
    uint32_t flags; // 0x20: chunks are stored packed
    uint32_t chunkcount;
    int32_t (*afterload)(uint8_t* image);
    int32_t (*beforesave)(uint8_t* image);
    const SaveChunkSpec* chunks;
};

// Takes a copy of the header (the caller frees it) and empties the six image
// slots; 19.
int32_t SAVE_openstore(const uint8_t* header);
// The slot of a new image of that layout.
int16_t SAVE_createimage(const SaveFileDescriptor* layout);

// Loads the settings file, or applies the default settings when there is none.
int32_t SAVE_loadsettingsfile();
// Writes the settings file back.
void SAVE_savesettingsfile();
