// Pictures (display type 0) and the picture-archive selection.
#pragma once

#include "platform/archive.h"

#include <cstdint>
#include <vector>

constexpr uint32_t PIC_TYPE = 0; // display-object type of a picture

// The create record of a picture object.
struct PictureCreate {
    int32_t picture; // entry of the current picture archive
    uint16_t flags;
    int16_t x, y;
    int32_t zero[2];
};

// Picture flags that decide how an entry is read.
constexpr uint16_t PIC_CHECKPACKED = 0x0001;
constexpr uint16_t PIC_KEEPENTRY = 0x0010;
constexpr uint16_t PIC_NEVERPACKED = 0x0040;
constexpr uint16_t PIC_FROMMEMORY = 0x2000;

// Picture entry layout (little-endian).
constexpr uint32_t PIC_MARKER = 0; // 0: an LZ stream from PIC_PACKEDSTART expands to a plain entry
constexpr uint32_t PIC_PACKEDSTART = 2;
constexpr uint32_t PIC_WIDTH = 4;
constexpr uint32_t PIC_HEIGHT = 6;
constexpr uint32_t PIC_BITS = 8;
constexpr uint32_t PIC_PIXELS = 10;

// Largest side of one texture piece.
constexpr uint32_t PIC_PIECESIDE = 256;

// A plain picture entry checked against its size; pixels and palette point into the entry.
struct PictureEntry {
    uint16_t width = 0, height = 0, bits = 0;
    const uint8_t* pixels = nullptr;
    uint32_t pitch = 0;               // bytes per row of pixels
    const uint8_t* palette = nullptr; // 16-bit 1-5-5-5 entries, null for 16 bits per pixel
    uint32_t palettecount = 0;        // 16, 256 or 0
};

// One texture-sized rectangle of a picture.
struct PicturePiece {
    int16_t x, y;
    uint16_t width, height;
};

// Opens a data archive and selects it; the pool count is not used.
ArchiveHandle PIC_openarchive(uint32_t poolcount, const char* name, uint32_t directorybytes);
// Closes the selected archive and selects handle 0.
int32_t PIC_closearchive();
// Selects the archive pictures load from; returns it.
ArchiveHandle PIC_setarchive(ArchiveHandle handle);
ArchiveHandle PIC_getarchive();

// Whether a picture with these flags honours a packing marker of 0.
bool PIC_checkpacking(uint16_t flags);
// Bytes of a plain entry of this size and depth (header, pixels, palette); 0 for a depth other than 4, 8 or 16
// and for an odd width at 4 bits, whose rows would not fill whole bytes.
uint64_t PIC_entrybytes(uint32_t width, uint32_t height, uint32_t bits);
// Reads a plain entry of size bytes; false when the depth is not 4, 8 or 16 or the entry is too short.
bool PIC_readentry(const uint8_t* data, uint32_t size, PictureEntry* entry);
// Expands a packed entry (marker 0) into expanded; false when the stream is corrupt or does not
// expand to exactly the plain entry its own header describes.
bool PIC_expand(const uint8_t* data, uint32_t size, std::vector<uint8_t>* expanded);
// A picture entry ready for making textures: entry points into the given bytes
// or, for a packed entry, into expanded.  Not copyable once read (entry may
// point into expanded).
struct PictureImage {
    PictureEntry entry;
    std::vector<uint8_t> expanded;
    PictureImage() = default;
    PictureImage(const PictureImage&) = delete;
    PictureImage& operator=(const PictureImage&) = delete;
};
// Reads the size bytes of a picture entry as a picture with these flags would:
// a packing marker of 0 is expanded only when the flags ask for the check.
// False for an entry that cannot be read whole.
bool PIC_loadimage(const uint8_t* data, uint32_t size, uint16_t flags, PictureImage* image);
// Cuts an image into pieces: bands of 256 rows, each cut into columns of 256.
std::vector<PicturePiece> PIC_cut(uint32_t width, uint32_t height);
// Width that a text picture measured this wide is cut and drawn at.
uint32_t PIC_textwidth(uint32_t measured);
