// The DirectSound stand-in: buffers in memory, a play cursor on the host
// clock, and the frames it passes over handed to the sound driver's output.
#include "host/dsound.h"

#include "host/clock.h"
#include "host/sounddrv_internal.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

// Plays sound without a mixer thread: the play cursor is computed from the millisecond clock
// whenever a caller stops, locks or asks for the position of a buffer. Each of those calls goes
// through advance, which hands the output the frames passed since the last call and counts them.
// The sound object holds one reference for its creator and one per buffer, so it outlives the
// buffers made on it. Cursor state belongs to a buffer and changes under that buffer's lock, while
// the totals are atomics shared by all objects.
struct HostDSound {
    std::atomic<uint32_t> refs{1};
    uint32_t level = 0;
    HostWaveFormat format{2, 22050, 16};
};

struct HostDSBuffer {
    std::mutex lock;
    // Counted in the owner's refs, so the pointer stays valid until this buffer is released.
    HostDSound* owner;
    bool primary;
    HostWaveFormat format;
    std::vector<uint8_t> data;
    // Bytes of one sample for every channel: 2 for mono, 4 for stereo.
    uint32_t frameBytes;
    bool playing = false;
    bool looping = false;
    bool sink = false;    // the output took it
    uint32_t startMs = 0; // clock at play
    uint64_t emitted = 0; // frames handed to the output since play
};

namespace {

std::atomic<bool> g_refuse{false};
std::atomic<int32_t> g_objects{0};
std::atomic<int32_t> g_buffers{0};
// Counts frames passed even when no output took the buffer, so playback can be observed without
// sound.
std::atomic<uint64_t> g_played{0};

uint32_t framesof(const HostDSBuffer* b)
{
    return static_cast<uint32_t>(b->data.size() / b->frameBytes);
}

// Frames the play cursor has moved over since play, by the clock.
uint64_t elapsedframes(const HostDSBuffer* b)
{
    // Unsigned subtraction stays right when the tick count wraps once. Widening before the
    // multiplication matters: at 22050 frames a second, 32 bits would overflow after about 195
    // seconds. For example, 500 ms gives 11025 frames.
    uint32_t ms = HOST_tickcount() - b->startMs;
    return static_cast<uint64_t>(ms) * b->format.rate / 1000;
}

// Hands the frames the cursor has passed since the last call to the output.
void advance(HostDSBuffer* b)
{
    if (!b->playing) return;
    uint64_t now = elapsedframes(b);
    uint32_t total = framesof(b);
    // A one-shot buffer stops at its end however late the call comes; a looping one keeps counting
    // and wraps below.
    if (!b->looping) now = std::min<uint64_t>(now, total);
    // Each pass ends at the buffer's end at the latest, so the output gets contiguous memory. With
    // 1000 frames, emitted 900 and now 1100, it writes frames 900 to 999, then 0 to 99.
    while (b->emitted < now) {
        uint32_t at = static_cast<uint32_t>(b->emitted % total);
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(now - b->emitted, total - at));
        if (b->sink)
            SNDDRV_sidewrite(b->data.data() + static_cast<size_t>(at) * b->frameBytes, static_cast<int32_t>(n));
        b->emitted += n;
        g_played += n;
    }
    if (!b->looping && b->emitted >= total) b->playing = false;
}

} // namespace

int32_t HOST_DirectSoundCreate(HostDSound** out)
{
    if (!out) return HOST_DSERR_INVALIDPARAM;
    *out = new HostDSound;
    g_objects++;
    return HOST_DS_OK;
}

int32_t HOST_dssetcooperativelevel(HostDSound* ds, void*, uint32_t level)
{
    if (!ds) return HOST_DSERR_INVALIDPARAM;
    ds->level = level;
    return HOST_DS_OK;
}

int32_t HOST_dscreatebuffer(HostDSound* ds, const HostDSBufferDesc* desc, HostDSBuffer** out)
{
    if (!ds || !desc || !out) return HOST_DSERR_INVALIDPARAM;
    *out = nullptr;
    bool primary = (desc->flags & HOST_DSBCAPS_PRIMARYBUFFER) != 0;
    if (!primary && g_refuse) return HOST_DSERR_OUTOFMEMORY;
    HostWaveFormat f = primary ? ds->format : desc->format;
    if (f.bits != 16 || (f.channels != 1 && f.channels != 2) || f.rate == 0) return HOST_DSERR_UNSUPPORTED;
    uint32_t frameBytes = 2u * f.channels;
    // Only whole frames are accepted, and at least one, because advance and the position call take
    // remainders by the frame count. In stereo 4000 bytes pass and 4002 do not.
    if (!primary && (desc->bytes == 0 || desc->bytes % frameBytes != 0)) return HOST_DSERR_INVALIDPARAM;
    auto* b = new HostDSBuffer;
    b->owner = ds;
    b->primary = primary;
    b->format = f;
    b->frameBytes = frameBytes;
    // A primary buffer gets no memory, which is why locking it or asking its position is refused.
    // A secondary one starts as silence.
    b->data.assign(primary ? 0 : desc->bytes, 0);
    ds->refs++;
    g_buffers++;
    *out = b;
    return HOST_DS_OK;
}

int32_t HOST_dssetformat(HostDSBuffer* b, const HostWaveFormat* format)
{
    if (!b || !format || !b->primary) return HOST_DSERR_INVALIDPARAM;
    if (format->bits != 16 || (format->channels != 1 && format->channels != 2) || format->rate == 0)
        return HOST_DSERR_UNSUPPORTED;
    b->format = *format;
    // Primary buffers created later on this object start with this format too.
    b->owner->format = *format;
    return HOST_DS_OK;
}

int32_t HOST_dsplay(HostDSBuffer* b, uint32_t flags)
{
    if (!b) return HOST_DSERR_INVALIDPARAM;
    std::lock_guard hold(b->lock);
    // Playing again while marked as playing changes neither the cursor nor the looping choice.
    if (b->primary || b->playing) return HOST_DS_OK;
    b->playing = true;
    b->looping = (flags & HOST_DSBPLAY_LOOPING) != 0;
    b->startMs = HOST_tickcount();
    b->emitted = 0;
    b->sink = SNDDRV_sideopen(static_cast<int32_t>(b->format.rate), b->format.channels);
    return HOST_DS_OK;
}

int32_t HOST_dsstop(HostDSBuffer* b)
{
    if (!b) return HOST_DSERR_INVALIDPARAM;
    std::lock_guard hold(b->lock);
    // Frames passed up to this moment must reach the output before it is closed and playing is
    // cleared.
    advance(b);
    if (b->sink) SNDDRV_sideclose();
    b->sink = false;
    b->playing = false;
    return HOST_DS_OK;
}

int32_t HOST_dsgetposition(HostDSBuffer* b, uint32_t* play, uint32_t* write)
{
    if (!b || b->primary) return HOST_DSERR_INVALIDPARAM;
    std::lock_guard hold(b->lock);
    advance(b);
    // Wraps to 0 when a one-shot buffer has reached its end, as emitted then equals the frame
    // count.
    uint32_t at = static_cast<uint32_t>(b->emitted % framesof(b)) * b->frameBytes;
    if (play) *play = at;
    // A block of 10 ms past the cursor is already on its way out.
    uint32_t ahead = std::max<uint32_t>(b->format.rate / 100, 1) * b->frameBytes;
    if (write) *write = static_cast<uint32_t>((at + ahead) % b->data.size());
    return HOST_DS_OK;
}

int32_t HOST_dslock(HostDSBuffer* b, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                    uint32_t* secondBytes)
{
    if (!b || b->primary || !first || !firstBytes || offset >= b->data.size() || bytes > b->data.size())
        return HOST_DSERR_INVALIDPARAM;
    std::lock_guard hold(b->lock);
    advance(b);
    uint32_t size = static_cast<uint32_t>(b->data.size());
    // A range that runs past the end is split in two. In a 4000-byte buffer, offset 3000 and 1500
    // bytes give 1000 bytes at 3000 and 500 at the start.
    uint32_t n1 = std::min(bytes, size - offset);
    *first = b->data.data() + offset;
    *firstBytes = n1;
    if (second) *second = n1 < bytes ? b->data.data() : nullptr;
    if (secondBytes) *secondBytes = bytes - n1;
    if (!second && n1 < bytes) return HOST_DSERR_INVALIDPARAM;
    return HOST_DS_OK;
}

int32_t HOST_dsunlock(HostDSBuffer* b, void*, uint32_t, void*, uint32_t)
{
    // The lock call gave out pointers into the buffer itself, so there is nothing to copy back.
    return b ? HOST_DS_OK : HOST_DSERR_INVALIDPARAM;
}

uint32_t HOST_dsbufferrelease(HostDSBuffer* b)
{
    if (!b) return 0;
    HOST_dsstop(b);
    // Read before the delete, since the owner's reference is dropped last and may free the sound
    // object.
    HostDSound* owner = b->owner;
    delete b;
    g_buffers--;
    HOST_dsrelease(owner);
    return 0;
}

uint32_t HOST_dsrelease(HostDSound* ds)
{
    if (!ds) return 0;
    uint32_t left = --ds->refs;
    if (left == 0) {
        delete ds;
        g_objects--;
    }
    return left;
}

void HOST_dsrefusesecondary(bool refuse)
{
    g_refuse = refuse;
}

HostDSInfo HOST_dsinfo()
{
    return HostDSInfo{g_objects.load(), g_buffers.load(), g_played.load()};
}
