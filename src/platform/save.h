// Save images and the saved-data store: images of tagged chunks held in six
// slots, their files in the save folder, the folder's listing and free space
// (kept in the shape of a two-device memory-card store), the device sessions
// of the file screens, and the settings file at start-up and shutdown.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t SAVE_HEADERBYTES = 19; // the store header: "KV98", 0, u16, 12 unused bytes
constexpr uint32_t SAVE_IMAGEHEADER = 12; // magic, length, checksum
constexpr uint32_t SAVE_CHUNKHEADER = 12; // tag, length, checksum
constexpr int16_t SAVE_SLOTS = 6;
constexpr uint32_t SAVE_BLOCKBYTES = 8192; // one block of the memory-card vocabulary
constexpr uint32_t SAVE_NAMECHARS = 256;   // each text of a file entry, terminator included
constexpr uint32_t SAVE_REQUESTCHARS = 512;

// Results of the file operations.
constexpr int32_t SAVE_DONE = 0;
constexpr int32_t SAVE_FAILED = 2;

// Layout flags.
constexpr uint32_t SAVE_PACKED = 0x20; // chunks are stored packed through pack and unpack routines

// Flags of SAVE_readfile.
constexpr uint32_t SAVE_KEEPONFAIL = 0x02; // accepted; a failed load never touches the slot anyway
constexpr uint32_t SAVE_STORESUM = 0x04;   // store the whole-image checksum instead of checking it
constexpr uint32_t SAVE_NOCHECKS = 0x08;   // neither the magic nor the checksum is checked
constexpr uint32_t SAVE_ANYMAGIC = 0x10;   // the magic is not checked

// Device statuses.
constexpr uint8_t SAVE_USABLE = 0;
constexpr uint8_t SAVE_NODEVICE = 2; // the folder's drive cannot be queried
constexpr uint8_t SAVE_DAMAGED = 3;  // never arises from the save folder
constexpr uint8_t SAVE_FULL = 4;     // less than 8 KB free

struct SaveChunkSpec {
    const char* tag; // four characters
    uint32_t size;   // bytes of the chunk's data
    uint32_t packedsize;
    void (*init)(const SaveChunkSpec* desc); // called once the chunk exists in a new image
    void (*pack)(const void* data, void* destination);
    void (*unpack)(void* destination, const void* source);
    uint32_t reserved;
};

// The layout of one kind of save file.
struct SaveFileDescriptor {
    uint32_t flags; // SAVE_PACKED
    uint32_t chunkcount;
    int32_t (*afterload)(uint8_t* image);  // after a file read; 0 accepts the file
    int32_t (*beforesave)(uint8_t* image); // before a packed write
    const SaveChunkSpec* chunks;
};

// The six layouts the game opens.
extern const SaveFileDescriptor SAVE_settingslayout;   // 19384 bytes
extern const SaveFileDescriptor SAVE_seasonlayout;     // 68004 bytes
extern const SaveFileDescriptor SAVE_profilelayout;    // 3996 bytes
extern const SaveFileDescriptor SAVE_customteamlayout; // 5295 bytes
extern const SaveFileDescriptor SAVE_savedgamelayout;  // 23138 bytes
extern const SaveFileDescriptor SAVE_replaylayout;     // 117942 bytes

// One file of the save folder's listing.
struct SaveFileEntry {
    char gamecode[4]; // "XT4W"
    char publisher[2];
    char name[SAVE_NAMECHARS];      // up to the first '.'
    char extension[SAVE_NAMECHARS]; // after the first '.'
    char namecopy[SAVE_NAMECHARS];
    char extensioncopy[SAVE_NAMECHARS];
    uint32_t position;          // in the list, from 0
    uint32_t size;              // bytes (the low 32 bits)
    char label[SAVE_NAMECHARS]; // name, then '.' and the extension when there is one
};

// What a file write is told: the slot and the file's name.
struct SaveWriteRequest {
    uint32_t zero;
    uint16_t slot;
    uint32_t bytes;               // the slot's image size
    const uint8_t* storedata;     // the store header from its byte 5 on
    char name[SAVE_REQUESTCHARS]; // name, '.', extension
    char publisher[2];
    char gamecode[4];
};

// The record a load or save screen keeps while it looks at a save device;
// callers zero it before the first open.
struct DeviceSession {
    uint16_t polls; // SAVE_pollchange calls; 15 after every (re)open
    uint8_t flags;  // SAVE_SESSION*
    int16_t device;
    uint8_t status; // SAVE_USABLE, SAVE_NODEVICE, SAVE_DAMAGED, SAVE_FULL
    uint8_t stamp;
    int32_t filecount;
};

constexpr uint8_t SAVE_SESSIONOPEN = 0x01;
constexpr uint8_t SAVE_SESSIONLIST = 0x02;        // the session holds the store's file list
constexpr uint8_t SAVE_SESSIONREINSERTED = 0x04;  // the damaged-device question was answered YES
constexpr uint8_t SAVE_SESSIONINTERACTIVE = 0x08; // busy screens and message boxes may be shown

// ---- the store and its images ------------------------------------------------------

// Keeps a copy of the header (only its magic is used) and empties the six
// slots without freeing them; 19.
int32_t SAVE_openstore(const uint8_t* header);
// The slot of a new image of that layout: every chunk in layout order, the
// rest of the image one "FREE" chunk; -1 when no slot is free or the heap
// has no room.
int16_t SAVE_createimage(const SaveFileDescriptor* layout);
void SAVE_freeimage(int16_t slot);
void SAVE_freeall();
// Chunk sizes + 12 per chunk + 12; the packed size uses each packed size
// (or the size when that is 0).
uint32_t SAVE_imagesize(const SaveFileDescriptor* layout);
uint32_t SAVE_packedsize(const SaveFileDescriptor* layout);
// The slot's image and its size; null and 0 for a free slot.
uint8_t* SAVE_image(int16_t slot);
uint32_t SAVE_slotsize(int16_t slot);
// Set by every chunk write, cleared by a file write.
uint8_t SAVE_changed(int16_t slot);
// The byte sum.
uint32_t SAVE_checksum(const void* data, uint32_t count);

// ---- chunks (tag: four characters) ----------------------------------------------------
// -1 when the chunk exists, 0 when it does not (nothing changes then).

// Copies the chunk's data out into a destination of capacity bytes; a chunk
// whose checksum fails reads (and stays) zeros.  A chunk larger than the
// destination is not read (0).
int32_t SAVE_readchunk(const char* tag, void* destination, int16_t slot, uint32_t capacity);
// Copies the data in, seals it and marks the slot changed.
int32_t SAVE_writechunk(const char* tag, const void* source, int16_t slot);
// The chunk's data inside the image; null when absent, for a free slot, for
// "FREE" and for a chunk shorter than its layout gives it.
uint8_t* SAVE_chunkdata(const char* tag, int16_t slot);
// Reseals data changed in place and marks the slot changed.
int32_t SAVE_sealchunk(const char* tag, int16_t slot);
// Zeros the data, seals it and marks the slot changed: the slot, or -1 when
// the chunk does not exist.
int32_t SAVE_clearchunk(const char* tag, int16_t slot);
// Carves a chunk of that data size out of the first "FREE" chunk.
int32_t SAVE_addchunk(const char* tag, uint32_t size, int16_t slot);
// Writes a chunk header (checksum of the data that follows it).
void SAVE_makechunk(uint8_t* chunk, const char* tag, uint32_t length);
// The chunk's offset in the image, or 0 when the image has no such chunk.
uint32_t SAVE_findchunk(const uint8_t* image, const char* tag);

// ---- files in the save folder ---------------------------------------------------------
// Names stay inside the save folder: a name with a path separator, a drive
// colon, "..", or a control character fails.

// Loads the entry's file into the slot; the slot changes only when the whole
// file is valid.  SAVE_DONE or SAVE_FAILED.
int32_t SAVE_readfile(const SaveFileEntry* entry, int16_t slot, const SaveFileDescriptor* layout, uint32_t flags);
void SAVE_initrequest(SaveWriteRequest* request, const char* name, int16_t slot);
// Writes the slot's image under the request's name through a temporary file
// that replaces the old one, so a failed write keeps the old file.
int32_t SAVE_writefile(const SaveWriteRequest* request, const SaveFileDescriptor* layout, uint32_t flags);
int32_t SAVE_deletefile(const SaveFileEntry* entry);
// The number of files in the save folder (0 also on failure); the list
// lives until the next listing or SAVE_freelist.
int32_t SAVE_listfiles();
const SaveFileEntry* SAVE_fileentry(int32_t index);
void SAVE_freelist();
// The save folder: the program's folder and "save\".
const char* save_folder();
// The same, worked out afresh (the crash log's folder, before the store is set up).
std::string SAVE_foldername();

// ---- devices and space -------------------------------------------------------------------

uint8_t SAVE_devicestatus(int16_t device);
uint8_t SAVE_devicestamp(int16_t device);
// The status of the device switched to.
uint8_t SAVE_prevdevice();
uint8_t SAVE_nextdevice();
int16_t SAVE_currentdevice();
int32_t SAVE_refreshdevice();
// Free 8 KB blocks of the save folder's drive.
uint32_t SAVE_freeblocks();
// 8 KB blocks needed for that many bytes, and for the slot's image.
uint32_t SAVE_blocks(uint32_t bytes);
uint32_t SAVE_imageblocks(int16_t slot);

// ---- device sessions ------------------------------------------------------------------

void SAVE_opendevice(DeviceSession* session, int32_t interactive);
void SAVE_checkdevice(DeviceSession* session);
void SAVE_switchdevice(DeviceSession* session, int16_t device);
// Direction 0: the next device, 1: the previous one.
void SAVE_stepdevice(DeviceSession* session, int32_t direction);
void SAVE_closedevice(DeviceSession* session);
void SAVE_resetsession(DeviceSession* session);
uint8_t SAVE_updatestatus(DeviceSession* session);
uint8_t SAVE_updatestamp(DeviceSession* session);
// 1 when the device's stamp changed; it is read again every 15th call.
int32_t SAVE_pollchange(DeviceSession* session);
// 0 for YES, 1 for NO.
int32_t SAVE_damagedprompt(DeviceSession* session);
// "CONTROLLER PAK 1" .. "CONTROLLER PAK 4" into a buffer of at least 17 bytes.
void SAVE_devicename(int32_t index, char* buffer);
// Kind 9 counts every file.
int32_t SAVE_countfiles(DeviceSession* session, int32_t kind);
int32_t SAVE_hassettings(DeviceSession* session);
int32_t SAVE_issettings(DeviceSession* session, int32_t index);
// Set when a session has been opened; chooses the text of the no-device box.
extern uint8_t SAVE_openedbefore;

// ---- the settings file ------------------------------------------------------------------

// Loads the first settings file of the save folder, or applies the default
// settings when there is none; 0.
int32_t SAVE_loadsettingsfile();
// Writes the settings file when the save folder is usable.
void SAVE_savesettingsfile();
void SAVE_defaultsettings();
