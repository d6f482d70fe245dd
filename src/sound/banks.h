// Sample banks and patch programs: banks linked from their images into 24
// slots, and patches played by number with a play request, one voice for every
// layer whose key and velocity ranges hold the request.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/engine.h"

constexpr int32_t SND_BANKSLOTS = 24;

// Results of a link: the bank may move (no sample header in it), or must stay.
enum : int32_t {
    SND_LINKMOVABLE = 7,
    SND_LINKFIXED = 8,
};

// Bank image fields (little-endian).
enum : uint32_t {
    SND_BANK_KIND = 4,    // 4: the entry table starts at SND_BANK_TABLE4
    SND_BANK_ENTRIES = 6, // 16-bit
    SND_BANK_SIZE = 8,    // 32-bit, the bank's bytes
    SND_BANK_TABLE = 12,  // entry offsets, each relative to its own position
    SND_BANK_TABLE4 = 20, // the same in a bank of kind 4
    SND_PATCH_FLAGS = 3,  // bit 1: the tag list starts at 8 instead of 4
    SND_PATCH_LIST = 4,
    SND_PATCH_LIST8 = 8,
    SND_PATCH_LONGHEAD = 2, // the flag bit of SND_PATCH_LIST8
};

// Parameter tags with a meaning of their own in the walk.
enum : int32_t {
    SND_TAG_VOLUMECURVE = 18,
    SND_TAG_PANCURVE = 21,
    SND_TAG_KEYCURVE = 23,
    SND_TAG_ENVELOPE = 25,
    SND_TAG_TREMOLO = 29,
    SND_TAG_VIBRATO = 32,
    SND_TAG_DETUNEALL = 36,
    SND_CURVEBYTES = 128,
};

// A play request, also kept as a template by the effects layer.
struct SoundRequest {
    int32_t patch;
    uint8_t bank;
    uint8_t note;
    uint8_t velocity;
    uint8_t pan;
    uint8_t volume;
    uint8_t bend;
    uint8_t reverb;
    uint8_t placed; // 1: use the placement pair
    uint16_t pitch; // 4096 = 1.0
    int16_t angle;
    int16_t second;
};

// What linking learnt about a bank: the image is never written, so the link's
// results live here.  Offsets are from the bank's start.
struct BankSample {
    uint32_t header;   // the sample header's tag list (after its marker)
    uint32_t data;     // the sample data
    void* buffer;      // the driver buffer of a driver-resident sample, or null
    uint8_t placement; // 3 while the driver buffer exists
};

enum : uint8_t {
    SND_PATCHEMPTY = 0,
    SND_PATCHBAD = 1, // refused at link: playing it gives -8
    SND_PATCHOK = 2,
};

struct BankPatch {
    uint32_t list; // the patch's tag list
    uint8_t state;
    uint8_t linked;       // it held a sample header
    uint32_t firstSample; // its samples in the slot's sample list
    uint32_t samples;
};

struct SoundBankSlot {
    const uint8_t* data; // current data; null = free
    const uint8_t* load; // where it was linked
    uint8_t busy;        // a busy bank refuses unloading
    uint32_t bytes;      // the bank size field, checked against the image
    std::vector<BankPatch> patches;
    std::vector<BankSample> sampleList;
};
extern SoundBankSlot SND_banks[SND_BANKSLOTS];

// Fills a request with its defaults: patch -1, bank 255, note 60, velocity
// 127, pan 64, volume 127, bend 64, reverb 127, no placement, pitch 4096.
void SND_requestinit(SoundRequest* request);

// Links an image of imageBytes into the first free slot: 7 or 8, -8 when its
// header or entry table does not fit (the slot stays free), -9 with every
// slot taken, -10.
int32_t SND_banklink(int32_t* outHandle, const uint8_t* image, uint32_t imageBytes);
int32_t SND_banksize(int32_t handle);
// Copies the bank to destination (SND_banksize bytes) and plays from there.
int32_t SND_bankmove(void* destination, int32_t handle);
// handle -1: every bank.  0, -8, -10 or -18.
int32_t SND_bankunload(int32_t handle);
// The shutdown hook of the engine (called with -1).
int32_t SND_bankunloadall(int32_t argument);
int32_t SND_bankcheck(int32_t handle);
// Unlinks the first count patches.
int32_t SND_bankunlinkall(int32_t handle, int32_t count);
int32_t SND_patchunlink(int32_t handle, int32_t patch);
int32_t SND_patchunload(int32_t handle, int32_t patch);

// The handle of the last voice started, or an error.
int32_t SND_playpatch(const SoundRequest* request);
// With the engine lock held and the bank and patch checked.
int32_t SND_patchplay(int32_t bank, int32_t patch, const SoundRequest* request);
