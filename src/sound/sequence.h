// The sequence player: up to 32 registered sequences of note events, up to 16
// songs at once, each on its own block of 16 channel states, notes played as
// patches (channel 10 from a drum bank whose patch is the note).
#pragma once

#include <cstdint>

#include "sound/engine.h"

constexpr int32_t SEQ_SEQUENCES = 32;
constexpr int32_t SEQ_SONGS = 16;
constexpr int32_t SEQ_BLOCKS = 16;
constexpr int32_t SEQ_CHANNELS = 16; // per block
constexpr int32_t SEQ_VOICES = 16;
constexpr int32_t SEQ_DRUMCHANNEL = 9;

// Event status kinds (high nibble) and the controllers read.
enum : uint8_t {
    SEQ_NOTEOFF = 0x80,
    SEQ_NOTEON = 0x90,
    SEQ_CONTROL = 0xB0,
    SEQ_PROGRAM = 0xC0,
    SEQ_BEND = 0xE0,
    SEQ_META = 0xF0,
    SEQ_ENDOFSONG = 0x2F, // the byte after a 0xFn status
    SEQ_CC_VOLUME = 7,
    SEQ_CC_PAN = 10,
    SEQ_CC_LOOPSTART = 20,
    SEQ_CC_LOOPEND = 30,
};

enum : uint8_t {
    SEQ_STOPPED = 2,
    SEQ_PLAYING = 3,
};

struct SequenceEntry {
    uint8_t bank;
    uint8_t drumBank; // 255 = none
    uint8_t users;    // 255 = entry free
    const uint8_t* data;
    uint32_t bytes;
    uint32_t events; // where the events start
};

struct SequenceSong {
    uint32_t cursor;
    uint32_t loopPoint;
    int32_t entry; // -1 = slot free
    int32_t handle;
    int32_t volume, fadeStep, fadeTarget; // 16.16
    uint8_t panOffset, bendOffset;        // 64 = none
    uint8_t channelBase;                  // block * 16
    uint8_t state;
    uint8_t loopCounter; // 255 = unset
    int32_t wait;
};

struct SequenceChannel {
    uint8_t pan, volume, bend, program;
};

struct SequenceVoice {
    uint8_t channel; // 255 = free
    uint8_t note;
    uint8_t velocity;
    VoiceHandle handle;
};

struct SequencePlayer {
    SequenceEntry entries[SEQ_SEQUENCES];
    SequenceSong songs[SEQ_SONGS];
    SequenceChannel channels[SEQ_BLOCKS * SEQ_CHANNELS];
    uint8_t blocks[SEQ_BLOCKS];
    SequenceVoice voices[SEQ_VOICES];
    int32_t serial;
};
extern SequencePlayer SEQ_player;

int32_t SEQ_start();
int32_t SEQ_stop();
void SEQ_stopall();
// data holds bytes of sequence: the sequence handle, -8, -10 or -13.
int32_t SEQ_register(int32_t bank, int32_t drumBank, const uint8_t* data, uint32_t bytes);
int32_t SEQ_unregister(int32_t sequence);
// The song handle, -8, -9 or -10.
int32_t SEQ_play(int32_t sequence, int32_t panOffset, int32_t volume, int32_t bendOffset);
// The sequence handle of the stopped song, -8 or -10.
int32_t SEQ_stopsong(int32_t song);
int32_t SEQ_state(int32_t song);
// 0 while a voice of the song's channels plays, 1 otherwise, -8.
int32_t SEQ_songalive(int32_t song);
// The tick function.
int32_t SEQ_tick(int32_t unused);
