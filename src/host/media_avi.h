// Uncompressed AVI files as the media stand-in's source reads them: the
// headers of the first video stream and the list of its frame chunks.  Every
// size and offset read from the file is checked against its enclosing chunk
// and the file; a file cut short plays the whole frames it still holds.
#pragma once

#include "host/media.h"

#include <cstdint>

// Limits that keep a damaged file from asking for huge buffers.
constexpr uint32_t HOST_AVI_MAXFRAMEBYTES = 64u << 20;
constexpr uint32_t HOST_AVI_MAXFRAMES = 1u << 22;
constexpr int32_t HOST_AVI_MAXDIMENSION = 16384;

struct HostAviInfo {
    HostMediaType type;     // of the first video stream
    uint32_t frames;        // its frame chunks in the movie list
    uint32_t largest;       // bytes of the largest of them
    uint32_t other_streams; // streams the source does not play
};

struct HostAviFile; // opaque

// Opens a file by its name (host file-system rules).  Failures: the file
// system's error as a result, HOST_VFW_E_UNKNOWN_FILE_TYPE for a file that is
// not an AVI file, HOST_VFW_E_INVALID_FILE_FORMAT for damaged headers,
// HOST_VFW_E_CANNOT_RENDER without a video stream, and
// HOST_VFW_E_UNSUPPORTED_STREAM for video that is compressed or of a pixel
// layout other than 1, 4, 8 (palettised), 16 (5-5-5 or 5-6-5), 24 or 32 bits.
HostResult HOST_aviopen(const char* name, HostAviFile** out);
void HOST_aviclose(HostAviFile* file);

// What a file's first video stream says of itself, read also when the
// source cannot play it, so that a program can tell why.
struct HostAviVideoHeader {
    int32_t width;
    int32_t height;
    uint16_t bitcount;
    uint32_t compression; // HOST_BI_*, or the four characters of a codec
};

// HOST_S_OK with the video stream's header, else the failure HOST_aviopen
// gives for a file whose headers or video stream cannot be read.
HostResult HOST_aviprobe(const char* name, HostAviVideoHeader* out);

const HostAviInfo& HOST_aviinfo(const HostAviFile* file);
// Reads frame chunk number frame into buffer; *length is its size (at most
// capacity).  False when the frame does not exist or the file cannot be read.
bool HOST_avireadframe(HostAviFile* file, uint32_t frame, uint8_t* buffer, uint32_t capacity, uint32_t* length);
