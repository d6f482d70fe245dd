// DirectSound as a small built-in stand-in: the sound object, its cooperative
// level, a primary buffer that only takes the output format, and secondary
// buffers of 16-bit samples whose play position moves with the host clock.
// What a playing secondary buffer passes over goes to the sound driver's
// output (PIGSKIN_AUDIO: the WAV file, the sound device) while the driver
// itself is stopped.
#pragma once

#include <cstdint>

struct HostDSound;
struct HostDSBuffer;

constexpr int32_t HOST_DS_OK = 0;
constexpr int32_t HOST_DSERR_INVALIDPARAM = static_cast<int32_t>(0x80070057u);
constexpr int32_t HOST_DSERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t HOST_DSERR_UNSUPPORTED = static_cast<int32_t>(0x80004001u);

constexpr uint32_t HOST_DSSCL_PRIORITY = 2;
constexpr uint32_t HOST_DSBCAPS_PRIMARYBUFFER = 1;
constexpr uint32_t HOST_DSBPLAY_LOOPING = 1;

struct HostWaveFormat {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
};

struct HostDSBufferDesc {
    uint32_t flags;
    uint32_t bytes; // 0 for the primary buffer
    HostWaveFormat format;
};

int32_t HOST_DirectSoundCreate(HostDSound** out);
int32_t HOST_dssetcooperativelevel(HostDSound* ds, void* window, uint32_t level);
int32_t HOST_dscreatebuffer(HostDSound* ds, const HostDSBufferDesc* desc, HostDSBuffer** out);
// Only for the primary buffer: the format the output takes.
int32_t HOST_dssetformat(HostDSBuffer* buffer, const HostWaveFormat* format);
int32_t HOST_dsplay(HostDSBuffer* buffer, uint32_t flags);
int32_t HOST_dsstop(HostDSBuffer* buffer);
// Byte offsets of the play cursor and of the first byte that is safe to write.
int32_t HOST_dsgetposition(HostDSBuffer* buffer, uint32_t* play, uint32_t* write);
int32_t HOST_dslock(HostDSBuffer* buffer, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes,
                    void** second, uint32_t* secondBytes);
int32_t HOST_dsunlock(HostDSBuffer* buffer, void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);
// The references left (0: gone).
uint32_t HOST_dsbufferrelease(HostDSBuffer* buffer);
uint32_t HOST_dsrelease(HostDSound* ds);

// ---- controls and inspection (tests) -------------------------------------------

// From now on secondary buffers are refused (true) or made (false).
void HOST_dsrefusesecondary(bool refuse);
struct HostDSInfo {
    int32_t objects; // sound objects alive
    int32_t buffers; // buffers alive
    uint64_t played; // frames the secondary buffers have played
};
HostDSInfo HOST_dsinfo();
