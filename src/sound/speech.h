// Speech and commentary: the phrase list and sentence queue that game flow
// fills, the speech archive, the loading of one phrase clip and its playback
// through a callback-fed mixer channel, and the 9-byte ADPCM block decoder the
// clips are stored in.
#pragma once

#include <cstdint>

#include "platform/archive.h"

constexpr int32_t SPCH_MAXPHRASES = 10;    // phrase numbers of a sentence, the end mark included
constexpr int32_t SPCH_SENTENCES = 3;      // sentences that may wait
constexpr int32_t SPCH_SENTENCEWORDS = 11; // phrase numbers, then the delay
constexpr int32_t SPCH_CLIPHEADER = 4;     // bytes in front of a clip's first block
constexpr int32_t SPCH_CLIPRATE = 22050;   // Hz
constexpr int32_t SPCH_FEEDBYTES = 2048;   // decoded per refill
constexpr int32_t SPCH_VOICEPRIORITY = 99;
constexpr int32_t SPCH_PLAYPRIORITY = 100;
constexpr int32_t SPCH_LEVEL = 57; // left and right level of the speech channel

// Playback kinds.
enum : int32_t {
    SPCH_KIND_NONE = 0,
    SPCH_KIND_CLIP = 1,
    SPCH_KIND_LOADING = 2,
    SPCH_KIND_VOICE = 3,
    SPCH_KIND_VOICE2 = 4,
};
// Clip states.
enum : int32_t {
    SPCH_CLIP_IDLE = 0,
    SPCH_CLIP_LOADING = 1,
    SPCH_CLIP_PLAYING = 2,
};

// ---- the block decoder -------------------------------------------------------------

constexpr int32_t ADPCM9_BLOCKBYTES = 9;
constexpr int32_t ADPCM9_BLOCKSAMPLES = 16;
constexpr int32_t ADPCM9_OUTBYTES = 32; // bytes of 16-bit samples one block gives

// Decodes 9-byte blocks from *cursor (never at or past end) into destination
// until bytes bytes have been produced or a block with end flags, or the
// source's last whole block, has been decoded; the rest of destination up to
// bytes is then zeroed.  first != 0 resets the prediction first.  The bytes
// decoded (a multiple of 32).
int32_t SND_decodeadpcm(const uint8_t** cursor, const uint8_t* end, int16_t* destination, int32_t bytes, int32_t first);
// The decoder's carried prediction (s1 the newest), for inspection and tests.
void SND_adpcmstate(int32_t* s1, int32_t* s2);
void SND_setadpcmstate(int32_t s1, int32_t s2);

// ---- sentences ----------------------------------------------------------------------

void SPCH_phrasebegin();
void SPCH_phraseadd(int32_t phrase);
void SPCH_phraseend();
void SPCH_queuesentence(int32_t delay);
// 1 when no sentence waits.
int32_t SPCH_queueempty();
// Sentences waiting, and one of them (11 words: phrases ended by -1, the delay; tests).
int32_t SPCH_queuedcount();
const int32_t* SPCH_sentence(int32_t index);
// Empties the queue and clears the cue (the queue's part of a stop).
void SPCH_clearqueue();
void SPCH_setcue(int32_t cue);
int32_t SPCH_cue();
void SPCH_enable(int32_t flag);
int32_t SPCH_enabled();

// Game start hands the archive's name here; nothing is done with it.
const char* SPCH_start(const char* name);

// ---- clips ------------------------------------------------------------------------------

void SPCH_openarchive(const char* name, uint32_t directorybytes);
ArchiveHandle SPCH_archive();
void SPCH_loadclip(int32_t entry);
// Starts a pending streamed clip when no archive read is pending, and follows
// a playing clip to its end.
void SPCH_update();
void SPCH_stop();
void SPCH_stopclip();
void SPCH_closearchive();

// Inspection (tests): the clip state, the playback kind, the clip buffer
// (null when none) and the mixer slot of a playing clip (-1 when none).
int32_t SPCH_clipstate();
int32_t SPCH_playbackkind();
const void* SPCH_clipbuffer();
int32_t SPCH_clipslot();
