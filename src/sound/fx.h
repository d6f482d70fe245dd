// The game's sound effects as the menus and the game play them: the engine
// started on the sound archive in the user's output mode and rate, the sound
// sets of the front end and of a game, 66 numbered sounds played with volume,
// pan or placement, bank swaps, sequences and the music-track wrappers.
#pragma once

#include <cstdint>

#include "sound/banks.h"
#include "sound/engine.h"

constexpr int32_t FX_SOUNDS = 66;
constexpr int32_t FX_BANKS = 8; // bank indexes of the sound table
constexpr int32_t FX_SWAPS = 8; // one swap record per bank index
constexpr int32_t FX_SEQUENCES = 8;
constexpr uint8_t FX_NOPATCH = 255;
constexpr int32_t FX_SETENTRIES = 7; // the longest set and its end word

// One entry of a sound set: an entry of the sound archive and what it holds.
struct SoundSetEntry {
    int32_t entry; // -1 ends the set
    int32_t kind;  // FX_SETBANK, FX_SETSEQUENCE or FX_SETTRACK
    int32_t a, b;  // bank indexes (a sequence's bank and drum bank, a track's bank)
};
enum : int32_t {
    FX_SETBANK = 0,
    FX_SETSEQUENCE = 1,
    FX_SETTRACK = 2,
};
enum : int32_t {
    FX_GAMESET = 0,
    FX_FRONTENDSET = 1,
    FX_SETS = 2,
};
// The two sets; the crowd writes the game set's choice of entries before it loads.
extern SoundSetEntry SND_sets[FX_SETS][FX_SETENTRIES];
// Where the game set keeps the entry of each chosen bank index.
enum : int32_t {
    FX_GAMESET_BANK1 = 1,
    FX_GAMESET_BANK2 = 3,
    FX_GAMESET_BANK3 = 4,
    FX_GAMESET_BANK4 = 5,
};

// A sound's bank index and patch (FX_NOPATCH: the sound plays nothing).
struct SoundTableEntry {
    uint8_t bank;
    uint8_t patch;
};
extern const SoundTableEntry SND_soundtable[FX_SOUNDS];

struct SoundSwap {
    int32_t entry; // the replacement's archive entry
    uint8_t done;
    const uint8_t* data; // the replacement while it loads
};

// What the layer keeps between calls.
struct SoundFxState {
    SoundRequest request; // the template of every play
    VoiceHandle handles[FX_SOUNDS];
    int32_t banks[FX_BANKS];   // bank slots by bank index, -1 none
    int32_t entries[FX_BANKS]; // the archive entry each came from, -1 none
    void* copies[FX_BANKS];    // the moved copy, or null when it plays from archive memory
    int32_t bankCount;
    int32_t sequences[FX_SEQUENCES];
    int32_t sequenceCount;
    int32_t song; // the playing sequence's song, -1
    SoundSwap swaps[FX_SWAPS];
};
extern SoundFxState SND_fx;

// The calls below, from SND_shutdown on, do nothing (and answer their first
// argument) unless sound is enabled.
bool SND_enabled();

void SND_setoutputmode(int32_t mode);
int32_t SND_getoutputmode();
// 0 none, 1 11025, 2 22050, 3 44100 Hz, 255 the default; others leave the rate.
void SND_setratecode(int32_t code);
int32_t SND_getratecode();
// The code of the rate the default rate word stands for (the probe's), 0 before the probe.
int32_t SND_defaultratecode();
void SND_setfxvolume(int32_t volume);
int32_t SND_getfxvolume();

// Starts the engine and opens the sound archive; 0 or the engine's error.
int32_t SND_start(const char* archive, uint32_t directorybytes);
void SND_shutdown();
void SND_loadset(int32_t set);

// Plays game sound `sound` at volume 0..127 and pan 0..31 (16 the centre),
// releasing its previous voice first; the voice handle or a negative code.
int32_t SND_playfx(int32_t sound, int32_t volume, int32_t pan);
int32_t SND_playfxnote(int32_t sound, int32_t note, int32_t volume, int32_t pan);
// Plays placed at (angle, second), leaving a previous voice of the sound playing.
int32_t SND_playfxat(int32_t sound, int32_t volume, int32_t angle, int32_t second);
int32_t SND_stopfx(int32_t sound);
int32_t SND_fxplaying(int32_t sound);
int32_t SND_placefx(int32_t sound, int32_t angle, int32_t second);

int32_t SND_swapbank(int32_t index, int32_t entry);
void SND_reloadset();
void SND_resetswaps();

int32_t SND_seqplay(int32_t n);
int32_t SND_seqstop();

int32_t SND_trackplay(int32_t volume);
int32_t SND_trackstop();
int32_t SND_tracklevel(int32_t level);
int32_t SND_trackmarker(int32_t n);
int32_t SND_trackfadeout(int32_t ticks);
int32_t SND_trackfadein(int32_t ticks);
