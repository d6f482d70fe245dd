// The FLIC player: FLC animations decoded frame by frame into a pixel buffer
// that animated pictures upload into their textures, streamed over several
// archive entries for long animations.
#pragma once

#include "graphics/picture.h"
#include "platform/archive.h"

#include <cstdint>

// FLC file header (little-endian).
constexpr uint32_t FLIC_HEADERBYTES = 128;
constexpr uint32_t FLIC_FRAMES = 6;
constexpr uint32_t FLIC_WIDTH = 8;
constexpr uint32_t FLIC_HEIGHT = 10;
constexpr uint32_t FLIC_FRAME1 = 80;
constexpr uint32_t FLIC_FRAME2 = 84;

// Frame header: size, type (not checked), chunk count, then 8 reserved bytes
// that may carry a streaming marker.
constexpr uint32_t FLIC_FRAMEBYTES = 16;
constexpr uint32_t FLIC_FRAMESIZE = 0;
constexpr uint32_t FLIC_FRAMECHUNKS = 6;
constexpr uint32_t FLIC_FRAMEMARKER = 8;
constexpr uint32_t FLIC_MARKERBYTES = 8;

// Chunk header: size (header included), type.
constexpr uint32_t FLIC_CHUNKBYTES = 6;

// Chunk types the player decodes; any other is skipped by its size.
constexpr uint16_t FLIC_COLOUR256 = 4;
constexpr uint16_t FLIC_DELTAFLC = 7;
constexpr uint16_t FLIC_COLOUR64 = 11;
constexpr uint16_t FLIC_DELTAFLI = 12;
constexpr uint16_t FLIC_BLACK = 13;
constexpr uint16_t FLIC_BYTERUN = 15;
constexpr uint16_t FLIC_COPY = 16;

// Player flags.
constexpr uint8_t FLIC_LOOP = 0x01;
constexpr uint8_t FLIC_PIXELSCHANGED = 0x02;
constexpr uint8_t FLIC_PALETTECHANGED = 0x04;
constexpr uint8_t FLIC_LOADNEXT = 0x08; // the last frame decoded ends its entry; the next entry follows
constexpr uint8_t FLIC_LOADLAST = 0x10; // the same, and the entry that follows is the last one
// FLIC_advance's result at the end of an animation that does not loop.
constexpr uint32_t FLIC_ENDED = 0xFF00;

constexpr uint32_t FLIC_PALETTEBYTES = 768;
constexpr uint32_t FLIC_COLOURTABLEBYTES = 512;
// Room a streaming buffer has beyond the first entry's size.
constexpr uint32_t FLIC_STREAMSLACK = 2048;

// The bytes the player decodes from.
struct FlicWindow {
    const uint8_t* data;
    uint32_t size;
    uint32_t position; // just past the last frame decoded
};

// Where the player is in its data.  An in-memory record: the fields after
// nextentry say which entry each streaming buffer holds, so that a buffer is
// given back to the archive before it is reused or freed.
struct FlicStream {
    FlicWindow* window;
    uint32_t lastsize; // bytes of the last frame decoded
    uint32_t offset;   // of the current frame
    uint16_t width, height;
    uint32_t frame1, frame2; // offsets
    int32_t nextentry;       // archive entry to stream next
    ArchiveHandle archive;   // the picture archive the animation streams from
    uint32_t capacity;       // bytes of each streaming buffer
    int32_t bufferentry[2];  // entry in each streaming buffer, -1 none
    uint32_t buffersize[2];  // bytes of that entry
};

struct FlicPlayer {
    uint8_t flags;    // FLIC_LOOP ... FLIC_LOADLAST
    uint8_t* pixels;  // width x height
    uint8_t* palette; // 256 red, green, blue triples
    FlicStream* stream;
    uint16_t framecount;
    int16_t frame; // current frame from 0; -1 once the animation has ended
};

// Reads the header of size bytes of FLC data, allocates the buffers and
// decodes frame 1; the player flags.  Data the player cannot use leave it
// ended (frame -1) with whatever it could allocate.
uint32_t FLIC_open(const uint8_t* data, uint32_t size, FlicPlayer* player);
// Decodes the frame at the stream's offset: FLIC_LOADNEXT, FLIC_LOADLAST or
// 0.  A frame that does not lie inside the window, or whose chunks run past
// it, ends the animation (frame -1).
uint32_t FLIC_decodeframe(FlicPlayer* player);
// Makes the picture's textures from the pixel buffer the first time, and
// uploads the pixels into them afterwards.
void FLIC_maketextures(FlicPlayer* player, PictureInstance* instance);
// Frees the player's buffers, its stream record and the player itself.
void FLIC_freeplayer(FlicPlayer* player);

// Chunk decoders: each reads size bytes of chunk data (after the chunk
// header) and is false when they run out or would write outside the buffer.
bool FLIC_colours(uint8_t* palette, const uint8_t* data, uint32_t size, uint32_t fullcount);
bool FLIC_deltaflc(uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size);
bool FLIC_deltafli(uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size);
bool FLIC_byterun(uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size);
bool FLIC_copy(uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size);
void FLIC_black(uint8_t* pixels, uint32_t width, uint32_t height);
