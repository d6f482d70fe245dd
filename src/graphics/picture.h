// Pictures (display type 0) and the picture-archive selection.
#pragma once

#include "graphics/object.h"
#include "platform/archive.h"

#include <cstdint>
#include <vector>

constexpr uint32_t PIC_TYPE = 0; // display-object type of a picture

struct FlicPlayer;
struct Texture;

// The create record of a picture object (display type 0).
struct PictureCreate {
    int32_t picture = 0; // entry of the current picture archive (or, under PIC_FROMMEMORY, see data)
    int16_t depth = 0;   // ordering-table bucket
    int16_t x = 0, y = 0;
    uint16_t flags = 0;
    uint8_t options = 0; // PIC_OPT16BITFALLBACK, PIC_OPTSCALED
    uint8_t spare = 0;
    int32_t spareword = 0;
    const uint8_t* data = nullptr;              // picture bytes in the entry format (PIC_FROMMEMORY)
    uint32_t datasize = 0;                      // bytes at data; 0 reads the header's own size
    DisplayObject* source = nullptr;            // picture to copy (PIC_COPY)
    uint16_t* const* colourholder = nullptr;    // word holding a colour-table pointer (PIC_SHAREDCOLOURS)
    const char* text = nullptr;                 // text picture (PIC_TEXT)
    int16_t font = 0;                           // font slot of a text picture
    int32_t flicword = 0;                       // passed on to the FLIC player
    int32_t xscale = 0x10000, yscale = 0x10000; // 16.16, read under PIC_OPTSCALED
};

// Picture flags.
constexpr uint16_t PIC_CHECKPACKED = 0x0001;
constexpr uint16_t PIC_SELFMARKED = 0x0002; // set by text and animated pictures
constexpr uint16_t PIC_TEXT = 0x0004;
constexpr uint16_t PIC_SHAREDCOLOURS = 0x0008;
constexpr uint16_t PIC_KEEPENTRY = 0x0010;
constexpr uint16_t PIC_COPY = 0x0020;
constexpr uint16_t PIC_NEVERPACKED = 0x0040;
constexpr uint16_t PIC_KEEPTEXTURES = 0x0080;
constexpr uint16_t PIC_ANIMATED = 0x0100;
constexpr uint16_t PIC_STREAMED = 0x0200;
constexpr uint16_t PIC_PACKETFLAG = 0x1000;
constexpr uint16_t PIC_FROMMEMORY = 0x2000;
constexpr uint16_t PIC_KEEPCOLOURS = 0x4000;

// Picture options.
constexpr uint8_t PIC_OPTUPSIDEDOWN = 0x01;
constexpr uint8_t PIC_OPTOWNSPALETTE = 0x04;
constexpr uint8_t PIC_OPT16BITFALLBACK = 0x08;
constexpr uint8_t PIC_OPTSCALED = 0x10;

// One texture of a picture.
struct ImagePiece {
    Texture* texture; // null when the texture could not be made: the piece draws nothing
    int16_t x, y;     // offset in the image
    uint16_t width, height;
    ImagePiece* next;
};

// The instance data of a picture object.  An in-memory record only, so it
// keeps its field order but takes the host's pointer size.
struct PictureInstance {
    uint16_t* colours; // colour table: the font's, a FLIC picture's own, or a shared one
    ImagePiece* pieces;
    uint16_t bits; // 4, 8 or 16
    uint16_t width, height;
    uint16_t cutwidth, cutheight;
    int16_t x, y;
    int16_t rowlength; // pixels per source row (text and FLIC pictures)
    uint8_t* flicbuffers[2];
    FlicPlayer* player;
    int32_t entry;
    uint16_t flags;
    uint8_t options;
    uint8_t spare;
    intptr_t copylink; // the last copy made of this picture; -1 in a copy
    uint16_t shown;
    int16_t depth;
    uint16_t colourset; // first colour-table entry in use / 16
    uint16_t flicframe; // which streaming buffer plays
    int32_t palette;    // PaletteHandle, -1 when none
    char* text;
    int32_t font;
    uint8_t* textimage;     // the rendered 4-bit image a text picture keeps (pigskinsw); null otherwise
    int32_t xscale, yscale; // 16.16
};

inline PictureInstance* PIC_instance(DisplayObject* object)
{
    return static_cast<PictureInstance*>(object->instance);
}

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

// ---- picture objects ------------------------------------------------------------------

// The position PIC_getposition hands back.
struct PicturePosition {
    int16_t x, y;
};

PictureInstance* PIC_show(DisplayObject* picture);
PictureInstance* PIC_hide(DisplayObject* picture);
PictureInstance* PIC_setposition(DisplayObject* picture, int16_t x, int16_t y);
// One static pair, overwritten by the next call.
const PicturePosition* PIC_getposition(DisplayObject* picture);
PictureInstance* PIC_setdepth(DisplayObject* picture, int16_t depth);
int16_t PIC_getdepth(DisplayObject* picture);
PictureInstance* PIC_flipvertical(DisplayObject* picture);
PictureInstance* PIC_unflipvertical(DisplayObject* picture);
void PIC_setpalettebank(DisplayObject* picture, uint32_t bank);
// Loads the 16 colour-table entries from first into the picture's palette (a
// text picture is rendered again in them).
void PIC_setpaletteoffset(DisplayObject* picture, uint32_t first);
DisplayObject* PIC_hook(DisplayObject* picture);
uint32_t PIC_reservecount(uint32_t count);

// The image branch of PIC_create: the picture from its archive entry or, under
// PIC_FROMMEMORY, from the create record's data.  A picture that cannot be read
// is left without pieces.
void PIC_load(DisplayObject* picture, PictureInstance* instance, const PictureCreate* create);
// Makes the textures of an image from its pixels (pitch bytes a row) and its
// 1-5-5-5 palette (16 or 256 entries; null at 16 bits), cut into pieces.
void PIC_maketextures(PictureInstance* instance, const uint8_t* pixels, uint32_t pitch, const uint8_t* palette);
// Frees what the picture owns (pieces, colour table, palette) by its flags.
void PIC_release(PictureInstance* instance);
// Emits the picture's packets; registered on layer 2 of the ordering table by PIC_draw.
void PIC_drawcallback(DisplayObject* picture);

// ---- animated pictures ------------------------------------------------------------------

// The animated branch of PIC_create.
void PIC_makeanimation(DisplayObject* picture, PictureInstance* instance, const PictureCreate* create);
// Sets the animation timer and shows the picture.
PictureInstance* PIC_startanimation(DisplayObject* picture, int32_t period);
// Stores the FLIC player flags (1 = loop).
void PIC_setplayflags(DisplayObject* picture, uint8_t flags);
// Uploads frame n of a strip of equal frames into the picture's first piece.
void PIC_uploadimage(const uint8_t* pixels, DisplayObject* picture, uint32_t frame);
int32_t PIC_passvalue(int32_t value);
// One animation step of the picture; player flags, with 0xFF in the next byte at the end.
uint32_t FLIC_advance(DisplayObject* picture);
// Runs an animated picture on by the time of this frame.
void PIC_animate(DisplayObject* object);
// Frees an animated picture's player, its buffers and (streamed) the entry buffers.
void FLIC_release(PictureInstance* instance);
