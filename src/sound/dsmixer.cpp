// The DirectSound mixer: its set-up, the mixing thread that keeps the
// secondary buffer filled block by block, the voice table and the shutdown.
#include "sound/dsmixer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "host/clock.h"
#include "host/dsound.h"
#include "host/handover.h"
#include "host/thread.h"
#include "platform/app.h"
#include "platform/heap.h"
#include "platform/report.h"

namespace {

// Mixes a table of 16-bit voices into blocks and feeds them to a looping DirectSound buffer from a
// thread of its own. SND_dsmixerinit fills two blocks before playback begins; after that, whenever
// the play cursor enters another block, the thread writes the block it has ready and mixes the
// next. Callers change voices under voiceLock, while the stop, fade and block counters are atomics
// shared with the thread. DSMIX_shutdown fades, lets blocks pass, ends the thread and only then
// frees the buffers.
constexpr int32_t kFrameBytes = 4; // 16-bit stereo
constexpr int32_t kStopRequested = 1;
constexpr int32_t kStopped = 2;

struct DsMixer {
    int32_t currentBlock; // the block buffer mixed last, 0 or 1
    int16_t* blocks[2];
    // A voice's active is both its switch and its level: 0 is silent, and DSMIX_FULLLEVEL is
    // unreduced.
    DsMixVoice* voices;
    int32_t blockFrames;
    int32_t rate;
    HostDSound* ds;
    HostDSBuffer* primary;
    HostDSBuffer* secondary;
    int32_t writeBlock; // the next block of the secondary buffer to write
    int32_t playBlock;  // where the play cursor was at the last write
    HostThread* thread;
    HostLock voiceLock; // the voice table, between the caller and the thread
    std::atomic<int32_t> stop;
    // Counts finished blocks. waitblock only looks for a change, so wrapping does no harm.
    std::atomic<uint32_t> mixed;
    std::atomic<int32_t> fading; // blocks of a fade still to mix
};

DsMixer* g_mixer = nullptr;

// Fills the other block buffer, leaving the result in currentBlock for writeblock. The lock is
// held for the whole block, so a voice change takes effect between blocks and never inside one.
void mixblock(DsMixer* m)
{
    m->currentBlock ^= 1;
    int16_t* out = m->blocks[m->currentBlock];
    HOST_lockenter(&m->voiceLock);
    // A fade lowers every voice one step a block, from the block it starts in.
    if (m->fading.load() > 0) {
        for (int32_t i = 0; i < DSMIX_VOICES; ++i)
            if (m->voices[i].active > 0) m->voices[i].active--;
        m->fading--;
    }
    for (int32_t f = 0; f < m->blockFrames; ++f) {
        int32_t sum = 0;
        for (int32_t i = 0; i < DSMIX_VOICES; ++i) {
            DsMixVoice& v = m->voices[i];
            if (v.active <= 0 || !v.samples || v.frames == 0) continue;
            // position counts in fractions of a source frame, and the division drops the fraction.
            // A step equal to DSMIX_POSITIONSCALE plays one source frame per output frame.
            uint32_t at = v.position / DSMIX_POSITIONSCALE;
            if (at >= v.frames) {
                // A voice that does not loop switches itself off at its end.
                if (!v.loop) {
                    v.active = 0;
                    continue;
                }
                // The remainder keeps the overshoot, so a loop goes on at the right fraction
                // instead of jumping back to 0.
                v.position %= v.frames * DSMIX_POSITIONSCALE;
                at = v.position / DSMIX_POSITIONSCALE;
            }
            // Worked out from left to right in whole numbers: a sample of 10000 at volume 64 gives
            // 640000 / 127 = 5039, which the fade level then reduces.
            sum += v.samples[at] * v.volume / 127 * v.active / DSMIX_FULLLEVEL;
            v.position += v.step;
        }
        // Voices are summed in 32 bits and limited only here: 30000 + 10000 becomes 32767 instead
        // of wrapping to a negative value. Both channels get the same sample.
        auto s = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        out[2 * f] = s;
        out[2 * f + 1] = s;
    }
    HOST_lockleave(&m->voiceLock);
    m->mixed++;
}

void writeblock(DsMixer* m)
{
    uint32_t bytes = static_cast<uint32_t>(m->blockFrames) * kFrameBytes;
    void *p1, *p2;
    uint32_t n1, n2;
    if (HOST_dslock(m->secondary, static_cast<uint32_t>(m->writeBlock) * bytes, bytes, &p1, &n1, &p2, &n2) ==
        HOST_DS_OK) {
        std::memcpy(p1, m->blocks[m->currentBlock], n1);
        // The lock may hand back the range in two pieces when it crosses the end of the buffer;
        // the second takes up where the first stopped.
        if (p2 && n2) std::memcpy(p2, reinterpret_cast<uint8_t*>(m->blocks[m->currentBlock]) + n1, n2);
        HOST_dsunlock(m->secondary, p1, n1, p2, n2);
    }
    // Moves on even if the lock failed, so that the write position keeps its distance from the
    // play cursor.
    m->writeBlock = (m->writeBlock + 1) % DSMIX_BLOCKS;
}

int32_t playblockof(DsMixer* m, uint32_t* intoBlock)
{
    // Starts at 0, so a position call that leaves it unset reads as block 0.
    uint32_t play = 0;
    HOST_dsgetposition(m->secondary, &play, nullptr);
    // Bytes to frames to blocks: with blocks of 512 frames, byte 5000 is frame 1250, which is 226
    // frames into block 2.
    uint32_t frame = play / kFrameBytes;
    if (intoBlock) *intoBlock = frame % static_cast<uint32_t>(m->blockFrames);
    return static_cast<int32_t>(frame / static_cast<uint32_t>(m->blockFrames));
}

uint32_t mixthread(void* arg)
{
    auto* m = static_cast<DsMixer*>(arg);
    // The two blocks made at set-up are already written, so a third has to be ready before the
    // cursor first moves on.
    mixblock(m);
    while (m->stop.load() != kStopRequested) {
        uint32_t into = 0;
        int32_t play = playblockof(m, &into);
        if (play != m->playBlock) {
            // Writing comes before mixing: the finished block goes out at once, and the slower
            // mixing then has a whole block of time.
            writeblock(m);
            m->playBlock = play;
            mixblock(m);
            continue;
        }
        // Until the cursor leaves its block, on the host clock.
        uint32_t left = static_cast<uint32_t>(m->blockFrames) - into;
        // Rounded up to whole milliseconds so as not to wake just short of the boundary: 300
        // frames at 22050 Hz are 13.6 ms and sleep 14.
        HOST_sleep(
            std::max<uint32_t>(1, (left * 1000 + static_cast<uint32_t>(m->rate) - 1) / static_cast<uint32_t>(m->rate)));
    }
    // Lets a caller in waitblock return instead of waiting out its limit.
    m->stop.store(kStopped);
    return 0;
}

// Also takes a half-built mixer, since unset pointers are null and skipped. The lock must have
// been set up, and the thread must not be running. The destructor is called by hand because the
// record was built in MEM_alloc memory.
void freemixer(DsMixer* m)
{
    if (m->secondary) HOST_dsbufferrelease(m->secondary);
    if (m->primary) HOST_dsbufferrelease(m->primary);
    if (m->ds) HOST_dsrelease(m->ds);
    HOST_lockdelete(&m->voiceLock);
    if (m->voices) MEM_free(0, m->voices);
    for (int16_t* b : m->blocks)
        if (b) MEM_free(0, b);
    m->~DsMixer();
    MEM_free(0, m);
}

// Waits for the thread's next block.  The wait is unseen by the virtual
// clock, so that only the thread's own waits move it and the play cursor
// never jumps a block; a thread that has gone is given up after five seconds.
void waitblock(DsMixer* m)
{
    struct Wait {
        DsMixer* m;
        uint32_t from;
    } wait{m, m->mixed.load()};
    HOST_yielduntil(
        [](void* p) {
            auto* w = static_cast<Wait*>(p);
            return w->m->mixed.load() != w->from || w->m->stop.load() == kStopped;
        },
        &wait, 5000);
}

// False without a mixer too, so the voice calls do nothing before set-up and after shutdown.
bool validvoice(int32_t v)
{
    return g_mixer && v >= 0 && v < DSMIX_VOICES;
}

} // namespace

int32_t SND_dsmixerinit(int32_t rate)
{
    if (g_mixer || rate <= 0) return -1;
    void* record = MEM_alloc(0, sizeof(DsMixer));
    if (!record) return -1;
    // The empty braces zero the record, which freemixer relies on when a later step fails.
    auto* m = new (record) DsMixer{};
    HOST_lockinit(&m->voiceLock);
    m->rate = rate;
    int32_t frames = rate / DSMIX_BLOCKDIVISOR;
    // Rounds the block length up to a multiple of DSMIX_BLOCKROUND.
    m->blockFrames = (frames + DSMIX_BLOCKROUND - 1) / DSMIX_BLOCKROUND * DSMIX_BLOCKROUND;
    uint32_t blockBytes = static_cast<uint32_t>(m->blockFrames) * kFrameBytes;
    m->blocks[0] = static_cast<int16_t*>(MEM_alloc(0, blockBytes));
    m->blocks[1] = static_cast<int16_t*>(MEM_alloc(0, blockBytes));
    m->voices = static_cast<DsMixVoice*>(MEM_alloc(0, sizeof(DsMixVoice) * DSMIX_VOICES));
    if (!m->blocks[0] || !m->blocks[1] || !m->voices) {
        freemixer(m);
        return -1;
    }
    std::memset(m->blocks[0], 0, blockBytes);
    std::memset(m->blocks[1], 0, blockBytes);
    for (int32_t v = 0; v < DSMIX_VOICES; ++v)
        m->voices[v] = DsMixVoice{0, nullptr, 0, 0, DSMIX_RESETSTEP, 0, 0};
    HostWaveFormat format{2, static_cast<uint32_t>(rate), 16};
    // The primary buffer is described with size 0 and gets its format from HOST_dssetformat, which
    // DirectSound allows only at priority level or above.
    HostDSBufferDesc primary{HOST_DSBCAPS_PRIMARYBUFFER, 0, format};
    HostDSBufferDesc secondary{0, blockBytes * DSMIX_BLOCKS, format};
    if (HOST_DirectSoundCreate(&m->ds) != HOST_DS_OK ||
        HOST_dssetcooperativelevel(m->ds, APP_window.load(), HOST_DSSCL_PRIORITY) != HOST_DS_OK ||
        HOST_dscreatebuffer(m->ds, &primary, &m->primary) != HOST_DS_OK ||
        HOST_dssetformat(m->primary, &format) != HOST_DS_OK) {
        DBG_print("mixer: Unable to create primary buffer\n");
        freemixer(m);
        return -1;
    }
    if (HOST_dscreatebuffer(m->ds, &secondary, &m->secondary) != HOST_DS_OK) {
        DBG_print("mixer: Unable to create secondary buffer\n");
        freemixer(m);
        return -1;
    }
    // Two blocks ahead before the buffer plays.
    for (int32_t i = 0; i < 2; ++i) {
        mixblock(m);
        writeblock(m);
    }
    m->playBlock = 0;
    HOST_dsplay(m->secondary, HOST_DSBPLAY_LOOPING);
    m->thread = HOST_threadcreate(mixthread, m, 0, false);
    if (!m->thread) {
        freemixer(m);
        return -1;
    }
    // Set last, so the voice calls see the mixer only once it is complete. The thread does not
    // need it, having m as its argument.
    g_mixer = m;
    return 0;
}

// Replaces whatever the voice was playing. Only the pointer to the samples is kept, so they must
// stay valid until the voice ends or is reset.
void DSMIX_voicestart(int32_t v, const int16_t* samples, uint32_t frames, uint32_t step, int32_t volume, bool loop)
{
    if (!validvoice(v)) return;
    HOST_lockenter(&g_mixer->voiceLock);
    g_mixer->voices[v] = DsMixVoice{
        DSMIX_FULLLEVEL, samples, frames, 0, step, std::clamp(volume, 0, 127), static_cast<uint8_t>(loop ? 1 : 0)};
    HOST_lockleave(&g_mixer->voiceLock);
}

void DSMIX_voicereset(int32_t v)
{
    if (!validvoice(v)) return;
    HOST_lockenter(&g_mixer->voiceLock);
    DsMixVoice& voice = g_mixer->voices[v];
    // Once the lock is released the mixer no longer reads this voice's samples, so the caller may
    // then free them.
    voice.active = 0;
    voice.position = 0;
    voice.step = DSMIX_RESETSTEP;
    HOST_lockleave(&g_mixer->voiceLock);
}

void DSMIX_fadeall()
{
    if (!g_mixer) return;
    // The thread takes a step at each block it mixes; this waits for the
    // last one, block by block.
    g_mixer->fading.store(DSMIX_FADEBLOCKS);
    // The count bounds the wait even if the thread has stopped taking steps.
    for (int32_t i = 0; i < DSMIX_FADEBLOCKS && g_mixer->fading.load() > 0; ++i)
        waitblock(g_mixer);
}

void DSMIX_shutdown()
{
    if (!g_mixer) return;
    DsMixer* m = g_mixer;
    DSMIX_fadeall();
    // Gives the blocks mixed after the fade time to replace the louder ones still in the buffer.
    for (int32_t i = 0; i < DSMIX_SETTLEBLOCKS; ++i)
        waitblock(m);
    m->stop.store(kStopRequested);
    // The thread uses the buffers, the lock and the record, so it has to end before they are
    // released.
    HOST_threadwait(m->thread, HOST_INFINITE);
    HOST_threadclose(m->thread);
    HOST_dsstop(m->secondary);
    g_mixer = nullptr;
    freemixer(m);
}

bool DSMIX_running()
{
    return g_mixer != nullptr;
}

int32_t DSMIX_blockframes()
{
    return g_mixer ? g_mixer->blockFrames : 0;
}

uint32_t DSMIX_blocksmixed()
{
    return g_mixer ? g_mixer->mixed.load() : 0;
}

// Returns a copy taken under the lock, so its fields belong together; an invalid index gives an
// empty voice.
DsMixVoice DSMIX_voice(int32_t v)
{
    if (!validvoice(v)) return DsMixVoice{};
    HOST_lockenter(&g_mixer->voiceLock);
    DsMixVoice copy = g_mixer->voices[v];
    HOST_lockleave(&g_mixer->voiceLock);
    return copy;
}
