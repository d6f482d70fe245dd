// The game's sound-effect layer: the engine's start on the sound archive, the
// sound sets, the numbered sounds, bank swaps, sequences and the music-track
// wrappers.
#include "sound/fx.h"

#include "platform/archive.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "sound/driver.h"
#include "sound/sequence.h"
#include "sound/track.h"

#include <algorithm>

// Plays numbered game sounds from banks held in a sound archive. SND_start starts the engine and
// opens the archive, SND_loadset fills the bank indexes, and the play calls then turn a sound
// number into a bank index and patch through SND_soundtable. SND_fx is the shared state: bank
// slots with whoever owns their memory, the last voice handle of each sound, the playing song and
// the pending swaps. A bank is replaced in two steps: SND_swapbank begins an asynchronous read,
// and a later SND_reloadset links what has arrived. SND_shutdown undoes it all before another
// start.
SoundFxState SND_fx;

// Bank rows take bank indexes in the order they load, and a track row takes none. In the first
// set, row 3 (entry 4) therefore becomes bank index 2. The track row names bank index 1, so it
// must come after the row that loads that bank. The -1 row is needed in a short set: the zero rows
// behind it would otherwise read as bank entry 0.
SoundSetEntry SND_sets[FX_SETS][FX_SETENTRIES] = {
    {{15, FX_SETBANK, 0, 0},
     {0, FX_SETBANK, 0, 0},
     {16, FX_SETTRACK, 1, 0},
     {4, FX_SETBANK, 0, 0},
     {2, FX_SETBANK, 0, 0},
     {7, FX_SETBANK, 0, 0},
     {-1, 0, 0, 0}},
    {{15, FX_SETBANK, 0, 0}, {-1, 0, 0, 0}},
};

// Indexed by sound number: sound 26 is patch 12 of bank index 1. Sounds 0 and 1 share a patch but
// keep separate voice handles, so playing one does not release the other.
const SoundTableEntry SND_soundtable[FX_SOUNDS] = {
    {2, 7},          {2, 7},          {2, 9},          {2, 9},  {2, 6},  {2, 6},                             // 0-5
    {3, 0},          {3, 1},          {3, 2},          {3, 3},  {3, 4},  {3, 5},  {3, 6},  {3, 7},  {3, 8},  // 6-14
    {3, 9},          {3, 10},         {3, 11},         {3, 12}, {3, 13}, {3, 14}, {3, 15}, {3, 16}, {3, 17}, // 15-23
    {3, 18},         {3, 19},                                                                                // 24-25
    {1, 12},         {1, 13},         {1, 17},         {1, 10}, {1, 12}, {1, 9},  {1, 11}, {1, 8},  {1, 15}, // 26-34
    {0, 0},          {0, 1},          {0, 2},          {0, 3},  {0, 4},                                      // 35-39
    {2, 0},          {2, 1},          {2, 3},          {2, 4},  {2, 2},  {2, 10}, {2, 11},                   // 40-46
    {4, 0},          {4, 1},          {4, 2},          {4, 3},  {4, 4},  {4, 5},  {4, 6},  {4, 7},  {4, 8},  // 47-55
    {2, FX_NOPATCH}, {2, FX_NOPATCH}, {2, FX_NOPATCH},                                                       // 56-58
    {1, 6},          {1, 7},          {1, 3},          {1, 67}, {1, 9},  {1, 16}, {1, 71},                   // 59-65
};

namespace {

constexpr int32_t FX_CENTRENOTE = 60;
constexpr int32_t FX_SEQPAN = 64, FX_SEQVOLUME = 127, FX_SEQBEND = 64;

// Guards both SND_soundtable and SND_fx.handles, which have the same length.
bool validsound(int32_t sound)
{
    return sound >= 0 && sound < FX_SOUNDS;
}

// Uses -1 for empty because 0 counts as a valid handle. Nothing is freed here, so banks must be
// unloaded first or their memory is lost track of.
void clearlists()
{
    for (int32_t i = 0; i < FX_BANKS; i++) {
        SND_fx.banks[i] = -1;
        SND_fx.entries[i] = -1;
        SND_fx.copies[i] = nullptr;
    }
    SND_fx.bankCount = 0;
    for (int32_t& s : SND_fx.sequences)
        s = -1;
    SND_fx.sequenceCount = 0;
    SND_fx.song = -1;
    for (VoiceHandle& h : SND_fx.handles)
        h = -1;
}

// Links the archive entry's bytes as bank index `index`: a movable bank goes
// into memory of its own and the entry is released; a bank that cannot be
// linked leaves the index empty.
void linkbank(int32_t index, int32_t entry, const uint8_t* data, uint32_t bytes)
{
    ArchiveHandle archive = SND_state.archive;
    int32_t handle = -1;
    // A null entry takes the same failure path as a bank the engine refuses, but then there is
    // nothing to release.
    int32_t result = data ? SND_banklink(&handle, data, bytes) : SND_BADHANDLE;
    SND_fx.banks[index] = -1;
    SND_fx.entries[index] = -1;
    SND_fx.copies[index] = nullptr;
    if (result != SND_LINKMOVABLE && result != SND_LINKFIXED) {
        APP_report("sound bank %d (archive entry %d) cannot be linked: %d\n", index, entry, result);
        if (data) ARC_release(archive, entry);
        return;
    }
    SND_fx.banks[index] = handle;
    SND_fx.entries[index] = entry;
    if (result == SND_LINKMOVABLE) {
        // If the allocation or the move fails, the bank stays linked to the archive's bytes, and
        // the entry stays recorded so that unloadbank can release it later.
        int32_t size = SND_banksize(handle);
        void* copy = size > 0 ? MEM_alloc(0, static_cast<uint32_t>(size)) : nullptr;
        if (copy && SND_bankmove(copy, handle) == 0) {
            SND_fx.copies[index] = copy;
            // The bank no longer needs the entry, which is released just below; clearing the
            // record keeps unloadbank from releasing it a second time.
            SND_fx.entries[index] = -1;
            ARC_release(archive, entry);
        } else if (copy) {
            MEM_free(0, copy);
        }
    }
}

// Unloads bank index `index`, releasing its archive entry or its copy.
void unloadbank(int32_t index)
{
    // The engine lets go of the bank before the memory under it is released. An index holds either
    // an archive entry or a copy, not both.
    if (SND_fx.banks[index] >= 0) SND_bankunload(SND_fx.banks[index]);
    if (SND_fx.entries[index] >= 0) ARC_release(SND_state.archive, SND_fx.entries[index]);
    if (SND_fx.copies[index]) MEM_free(0, SND_fx.copies[index]);
    SND_fx.banks[index] = -1;
    SND_fx.entries[index] = -1;
    SND_fx.copies[index] = nullptr;
}

// True once a requested entry has memory and its read has ended.
bool arrived(const SoundSwap& swap)
{
    return swap.data && (ARC_entrystate(SND_state.archive, swap.entry) & ARC_READING) == 0;
}

// Common path of the three play calls. The checks run in order, so a muted or patchless sound
// returns before the previous voice is touched, while an empty bank is noticed only after that
// voice was released.
int32_t play(int32_t sound, int32_t note, int32_t volume, int32_t pan, bool placed, int32_t angle, int32_t second)
{
    if (!validsound(sound)) return SND_BADHANDLE;
    const SoundTableEntry& table = SND_soundtable[sound];
    if (SND_state.fxVolume == 0 || table.patch == FX_NOPATCH) return SND_FAILED;
    // A placed sound may overlap itself. The handle kept is that of the newest voice, so older
    // placed voices can no longer be reached by sound number.
    if (!placed && SND_fx.handles[sound] >= 0) SND_voicerelease(SND_fx.handles[sound]);
    int32_t bank = SND_fx.banks[table.bank];
    if (bank < 0) return SND_BADHANDLE;
    // Works on a copy, so one play's settings do not leak into the template.
    SoundRequest request = SND_fx.request;
    request.patch = table.patch;
    request.bank = static_cast<uint8_t>(bank);
    request.note = static_cast<uint8_t>(std::clamp(note, 0, 127));
    // The product is taken before the shift: volume 100 at effects volume 127 gives 12700 >> 7 =
    // 99, and full volume at 127 gives 126.
    request.velocity = static_cast<uint8_t>(std::clamp(volume, 0, 127) * SND_state.fxVolume >> 7);
    request.placed = placed ? 1 : 0;
    if (placed) {
        request.angle = static_cast<int16_t>(angle);
        request.second = static_cast<int16_t>(second);
    } else {
        // Spreads pan 0..31 over the engine's range: 16 becomes 64 and 31 becomes 124; larger
        // values stop at 127.
        request.pan = static_cast<uint8_t>(std::clamp(pan * 4, 0, 127));
    }
    int32_t handle = SND_playpatch(&request);
    // A failed play leaves the earlier handle in place.
    if (handle >= 0) SND_fx.handles[sound] = handle;
    return handle;
}

} // namespace

// This can hold before SND_start has run, which is why SND_loadset and SND_swapbank also test the
// archive handle.
bool SND_enabled()
{
    return (SND_state.devicePresent && SND_state.outputMode != 0) || SND_state.started;
}

// The mode is stored even without a device, but format and placement then keep their values.
// SND_start reads them, so a change takes effect at the next engine start.
void SND_setoutputmode(int32_t mode)
{
    SND_state.outputMode = static_cast<uint8_t>(mode);
    if (!SND_state.devicePresent) return;
    switch (mode) {
    case 0:
        SND_state.formatBits = SND_FMT_16STEREO;
        SND_state.placement = SND_SOFTPLACE;
        break;
    case 2:
        SND_state.formatBits = SND_FMT_16MONO;
        SND_state.placement = 0;
        break;
    case 3: {
        int32_t caps = SND_drivercaps();
        SND_state.formatBits = SND_FMT_16STEREO;
        // The sign is tested first because a negative error code, read as flags, could seem to
        // have the 3D bit set.
        SND_state.placement = caps > 0 && (static_cast<uint32_t>(caps) & SND_DRIVER3D) ? uint32_t(SND_DRIVER3D) : 0u;
        break;
    }
    default:
        SND_state.formatBits = SND_FMT_16STEREO;
        SND_state.placement = 0;
        break;
    }
}

int32_t SND_getoutputmode()
{
    return SND_state.outputMode;
}

// Code 0 makes SND_start stay silent; 255 stores a marker that SND_start replaces with the
// device's default rate.
void SND_setratecode(int32_t code)
{
    switch (code) {
    case 0:
        SND_state.rateWord = 0;
        break;
    case 1:
        SND_state.rateWord = SND_RATE_11025;
        break;
    case 2:
        SND_state.rateWord = SND_RATE_22050;
        break;
    case 3:
        SND_state.rateWord = SND_RATE_44100;
        break;
    case 255:
        SND_state.rateWord = SND_DEFAULTRATE;
        break;
    default:
        break;
    }
}

namespace {

// The settings' code of a rate word: 1, 2, 3 for 11, 22 and 44 kHz, 0 for any other.
int32_t ratecode(int32_t word)
{
    switch (word) {
    case SND_RATE_11025:
        return 1;
    case SND_RATE_22050:
        return 2;
    case SND_RATE_44100:
        return 3;
    default:
        return 0;
    }
}

} // namespace

int32_t SND_getratecode()
{
    return ratecode(SND_state.rateWord);
}

int32_t SND_defaultratecode()
{
    return ratecode(static_cast<int32_t>(SND_state.defaultRate));
}

// Takes effect when play computes a velocity; this call itself touches no voice. At 0, play
// refuses new sounds.
void SND_setfxvolume(int32_t volume)
{
    SND_state.fxVolume = static_cast<uint8_t>(std::clamp(volume, 0, 127));
}

int32_t SND_getfxvolume()
{
    return SND_state.fxVolume;
}

// Also returns 0 when sound stays off or is already running, so only SND_state.started tells
// whether the engine runs.
int32_t SND_start(const char* archive, uint32_t directorybytes)
{
    if (SND_state.started) return 0;
    // Silence by choice or for want of a device is no failure, but a user
    // who hears nothing is told why.
    if (!SND_state.devicePresent) {
        APP_report("SOUND off: the sound driver reports no 16-bit stereo device\n");
        return 0;
    }
    if (SND_state.rateWord == 0) {
        APP_report("SOUND off: the AUDIO setting is OFF\n");
        return 0;
    }
    uint32_t rate =
        SND_state.rateWord == SND_DEFAULTRATE ? SND_state.defaultRate : static_cast<uint32_t>(SND_state.rateWord);
    uint32_t word;
    // Modes 1 and 2 name their format here; the others rely on what SND_setoutputmode stored.
    switch (SND_state.outputMode) {
    case 1:
        word = rate | SND_FMT_16STEREO;
        break;
    case 2:
        word = rate | SND_FMT_16MONO;
        break;
    default:
        word = rate | SND_state.formatBits | SND_state.placement;
        break;
    }
    SND_randomseed = RAND_getseed();
    int32_t result = SND_enginestart(static_cast<int32_t>(word), 0);
    if (result < 0) return result;
    SEQ_start();
    SND_state.archive = ARC_open(archive, directorybytes);
    clearlists();
    SND_requestinit(&SND_fx.request);
    // Zeroed swap records would read as loads in progress, and SND_swapbank would then ignore
    // requests.
    SND_resetswaps();
    SND_setmaster(127);
    SND_state.started = 1;
    return 0;
}

// Order matters: voices, track and sequencer stop before the banks they play from are unloaded,
// and the archive closes last because unloading still releases entries in it.
void SND_shutdown()
{
    if (!SND_enabled()) return;
    SND_stopall();
    TRK_close();
    SEQ_stop();
    // A swap still loading is waited for, then dropped.
    ARC_waitreads(0);
    for (SoundSwap& swap : SND_fx.swaps) {
        // A swap not yet linked belongs to its record rather than to a bank index, so unloadbank
        // would miss it.
        if (!swap.done && swap.data) ARC_release(SND_state.archive, swap.entry);
        swap.done = 1;
        swap.data = nullptr;
    }
    for (int32_t i = 0; i < FX_BANKS; i++)
        unloadbank(i);
    SND_enginestop(0);
    if (SND_state.archive != ARC_NONE) ARC_close(SND_state.archive);
    SND_state.archive = ARC_NONE;
    clearlists();
    SND_state.started = 0;
}

// Adds to what is loaded: bank indexes continue from bankCount, so a second set without a shutdown
// lands behind the first.
void SND_loadset(int32_t set)
{
    if (!SND_enabled() || set < 0 || set >= FX_SETS || SND_state.archive == ARC_NONE) return;
    ArchiveHandle archive = SND_state.archive;
    for (const SoundSetEntry& e : SND_sets[set]) {
        if (e.entry == -1) break;
        uint8_t* data = ARC_getentry(archive, e.entry);
        uint32_t bytes = ARC_entrysize(archive, e.entry);
        switch (e.kind) {
        case FX_SETBANK:
            if (SND_fx.bankCount >= FX_BANKS) {
                if (data) ARC_release(archive, e.entry);
                break;
            }
            // The index is used up even if linking fails, so later banks keep the numbers
            // SND_soundtable expects.
            linkbank(SND_fx.bankCount++, e.entry, data, bytes);
            break;
        case FX_SETSEQUENCE: {
            int32_t a = e.a >= 0 && e.a < FX_BANKS ? SND_fx.banks[e.a] : -1;
            int32_t b = e.b >= 0 && e.b < FX_BANKS ? SND_fx.banks[e.b] : -1;
            int32_t handle = data ? SEQ_register(a, b, data, bytes) : SND_BADHANDLE;
            if (handle >= 0 && SND_fx.sequenceCount < FX_SEQUENCES) SND_fx.sequences[SND_fx.sequenceCount++] = handle;
            break;
        }
        case FX_SETTRACK: {
            int32_t a = e.a >= 0 && e.a < FX_BANKS ? SND_fx.banks[e.a] : -1;
            // The bank is looked up by index among those already linked; TRK_open is reached only
            // with both data and a bank.
            if (!data || a < 0 || TRK_open(a, data, bytes) != 0)
                APP_report("sound track (archive entry %d) cannot be opened\n", e.entry);
            break;
        }
        default:
            break;
        }
    }
}

int32_t SND_playfx(int32_t sound, int32_t volume, int32_t pan)
{
    if (!SND_enabled()) return sound;
    return play(sound, FX_CENTRENOTE, volume, pan, false, 0, 0);
}

int32_t SND_playfxnote(int32_t sound, int32_t note, int32_t volume, int32_t pan)
{
    if (!SND_enabled()) return sound;
    return play(sound, note, volume, pan, false, 0, 0);
}

int32_t SND_playfxat(int32_t sound, int32_t volume, int32_t angle, int32_t second)
{
    if (!SND_enabled()) return sound;
    return play(sound, FX_CENTRENOTE, volume, 0, true, angle, second);
}

// The handle is kept after the release, so SND_fxplaying can still ask the engine about that
// voice.
int32_t SND_stopfx(int32_t sound)
{
    if (!SND_enabled()) return sound;
    if (!validsound(sound) || SND_fx.handles[sound] < 0) return 0;
    return SND_voicerelease(SND_fx.handles[sound]);
}

int32_t SND_fxplaying(int32_t sound)
{
    if (!SND_enabled()) return sound;
    if (!validsound(sound) || SND_fx.handles[sound] < 0) return 0;
    // The engine answers 0 for a live voice, so the result is turned round; an error code reads as
    // not playing.
    return SND_voicealive(SND_fx.handles[sound]) == 0 ? 1 : 0;
}

int32_t SND_placefx(int32_t sound, int32_t angle, int32_t second)
{
    if (!SND_enabled()) return sound;
    if (!validsound(sound) || SND_fx.handles[sound] < 0) return SND_BADHANDLE;
    return SND_voiceplace(SND_fx.handles[sound], angle, second);
}

// Only starts the read; the old bank stays playable until SND_reloadset. While a swap is pending
// on this index, a new request is dropped and still answers 0.
int32_t SND_swapbank(int32_t index, int32_t entry)
{
    if (!SND_enabled()) return index;
    if (index < 0 || index >= FX_SWAPS || SND_state.archive == ARC_NONE) return SND_BADHANDLE;
    SoundSwap& swap = SND_fx.swaps[index];
    if (!swap.done) return 0;
    swap.entry = entry;
    swap.data = ARC_getentryasync(SND_state.archive, entry);
    if (!swap.data) return SND_FAILED;
    // Set only once the read was accepted, so a refused request leaves the record free for another
    // try.
    swap.done = 0;
    return 0;
}

// Must be called repeatedly while swaps load, since nothing else here links them; entries still
// being read are left for a later call.
void SND_reloadset()
{
    if (!SND_enabled()) return;
    for (int32_t i = 0; i < FX_SWAPS; i++) {
        SoundSwap& swap = SND_fx.swaps[i];
        if (swap.done || !arrived(swap)) continue;
        // linkbank overwrites the index without freeing anything, so the old bank has to go first.
        unloadbank(i);
        linkbank(i, swap.entry, swap.data, ARC_entrysize(SND_state.archive, swap.entry));
        swap.data = nullptr;
        // The record is free again even if linking failed; the index is then empty and its sounds
        // answer SND_BADHANDLE.
        swap.done = 1;
    }
}

// Forgets the records without releasing their entries, so it must not run while a swap is pending.
void SND_resetswaps()
{
    for (SoundSwap& swap : SND_fx.swaps) {
        swap.done = 1;
        swap.data = nullptr;
    }
}

// One song plays at a time, so the current one is stopped first. A failed start stores a negative
// song, which later calls treat as none.
int32_t SND_seqplay(int32_t n)
{
    if (!SND_enabled()) return n;
    if (n < 0 || n >= SND_fx.sequenceCount) return SND_BADHANDLE;
    if (SND_fx.song >= 0) SEQ_stopsong(SND_fx.song);
    SND_fx.song = SEQ_play(SND_fx.sequences[n], FX_SEQPAN, FX_SEQVOLUME, FX_SEQBEND);
    return SND_fx.song;
}

int32_t SND_seqstop()
{
    if (!SND_enabled()) return 0;
    int32_t result = SND_fx.song >= 0 ? SEQ_stopsong(SND_fx.song) : 0;
    SND_fx.song = -1;
    return result;
}

// The volume goes to the track as given, without the effects volume that play applies.
int32_t SND_trackplay(int32_t volume)
{
    return SND_enabled() ? TRK_play(volume) : volume;
}

int32_t SND_trackstop()
{
    return SND_enabled() ? TRK_stop() : 0;
}

int32_t SND_tracklevel(int32_t level)
{
    return SND_enabled() ? TRK_level(level) : level;
}

int32_t SND_trackmarker(int32_t n)
{
    return SND_enabled() ? TRK_marker(n) : n;
}

int32_t SND_trackfadeout(int32_t ticks)
{
    return SND_enabled() ? TRK_fadeout(ticks) : ticks;
}

int32_t SND_trackfadein(int32_t ticks)
{
    return SND_enabled() ? TRK_fadein(ticks) : ticks;
}
