// Speech clips: the speech archive, loading one clip in the background, and
// playing it through a callback-fed mixer channel that the block decoder
// fills 2048 bytes at a time.
#include "graphics/display.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "sound/driver.h"
#include "sound/mixer.h"
#include "sound/speech.h"

namespace {

constexpr int32_t kFeedSamples = SPCH_FEEDBYTES / 2;

ArchiveHandle g_archive = ARC_NONE;
int32_t g_kind = SPCH_KIND_NONE;
int32_t g_state = SPCH_CLIP_IDLE;
uint8_t* g_buffer = nullptr;
uint32_t g_bufferbytes = 0;
int32_t g_slot = -1;
int32_t g_entry = -1; // the archive entry read into the buffer
// The feed's state is shared with the mix thread and changed only under the
// engine lock.
const uint8_t* g_cursor = nullptr;
const uint8_t* g_end = nullptr;
int32_t g_feed = 0; // 0 ended, 1 first block, 2 more
alignas(16) int16_t g_feedbuffer[kFeedSamples];

// The refill callback of the fed channel, on the mix thread.
int32_t feed(const uint8_t** data, int32_t* count)
{
    if (g_feed == 0) return 1;
    int32_t produced = SND_decodeadpcm(&g_cursor, g_end, g_feedbuffer, SPCH_FEEDBYTES, g_feed == 1 ? 1 : 0);
    g_feed = produced < SPCH_FEEDBYTES ? 0 : 2;
    *data = reinterpret_cast<const uint8_t*>(g_feedbuffer);
    *count = kFeedSamples;
    return 0;
}

void freebuffer()
{
    // The archive keeps the buffer as the entry's memory until it is released.
    if (g_entry >= 0 && g_archive != ARC_NONE) ARC_release(g_archive, g_entry);
    g_entry = -1;
    if (g_buffer) MEM_free(0, g_buffer);
    g_buffer = nullptr;
    g_bufferbytes = 0;
}

void stopchannel()
{
    if (g_slot >= 0) {
        SND_lock();
        g_feed = 0;
        SND_chanstop(g_slot);
        SND_unlock();
    }
    g_slot = -1;
}

// Allocates the clip's voice and starts its channel; false when no voice can be had.
bool startclip()
{
    if (!SND_isstarted()) return false;
    SND_lock();
    VoiceHandle handle = SND_NOVOICE;
    int32_t slot = SND_voicealloc(0xFFFF, 1, SPCH_VOICEPRIORITY, &handle);
    if (slot < 0) {
        SND_unlock();
        return false;
    }
    SoundVoice& v = SND_voices[slot];
    v.priority = SPCH_PLAYPRIORITY;
    v.handle = -1; // nobody addresses the speech voice by handle
    SoundChannel& c = SND_channels[slot];
    c = SoundChannel{};
    c.rate = SPCH_CLIPRATE;
    c.bits = 16;
    c.channels = 1;
    c.kind = SND_KIND_SOFT;
    c.panFromVoice = 1;
    refillCallback = feed;
    g_cursor = g_buffer + SPCH_CLIPHEADER;
    g_end = g_buffer + (g_bufferbytes > SPCH_CLIPHEADER ? g_bufferbytes : SPCH_CLIPHEADER);
    g_feed = 1;
    int32_t step = SND_stepfor(SPCH_CLIPRATE, SND_output.rate, 0);
    int32_t result = MIX_start(slot, KERN_FMT_16MONO, 0, 2, nullptr, 0, -1, -1, SPCH_LEVEL, SPCH_LEVEL, step, 0, 0);
    if (result < 0) {
        g_feed = 0;
        SND_voiceended(slot);
        SND_unlock();
        return false;
    }
    g_slot = slot;
    SND_unlock();
    return true;
}

bool feedended()
{
    SND_lock();
    bool ended = g_feed == 0;
    SND_unlock();
    return ended;
}

} // namespace

void SPCH_openarchive(const char* name, uint32_t directorybytes)
{
    g_archive = ARC_open(name, directorybytes);
    g_state = SPCH_CLIP_IDLE;
}

ArchiveHandle SPCH_archive()
{
    return g_archive;
}

void SPCH_loadclip(int32_t entry)
{
    if (g_state != SPCH_CLIP_IDLE || g_kind != SPCH_KIND_NONE || !SPCH_enabled() || g_archive == ARC_NONE) return;
    ARC_waitreads(0);
    uint32_t size = ARC_entrysize(g_archive, entry);
    if (size == 0) return;
    uint32_t rounded = (size + 3) & ~3u;
    auto* buffer = static_cast<uint8_t*>(MEM_alloc(0, rounded));
    if (!buffer) return;
    if (!ARC_readasync(g_archive, entry, buffer)) {
        MEM_free(0, buffer);
        return;
    }
    g_buffer = buffer;
    g_bufferbytes = size;
    g_entry = entry;
    g_state = SPCH_CLIP_LOADING;
    g_kind = SPCH_KIND_LOADING;
}

void SPCH_update()
{
    if (g_state == SPCH_CLIP_LOADING) {
        if (ARC_waitreads(1) != 0) return;
        if (!startclip()) {
            APP_report("speech: no voice for the clip; it is dropped\n");
            freebuffer();
            g_state = SPCH_CLIP_IDLE;
            g_kind = SPCH_KIND_NONE;
            return;
        }
        g_state = SPCH_CLIP_PLAYING;
        g_kind = SPCH_KIND_VOICE;
    } else if (g_state == SPCH_CLIP_PLAYING && feedended()) {
        stopchannel();
        freebuffer();
        g_state = SPCH_CLIP_IDLE;
        g_kind = SPCH_KIND_NONE;
    }
}

void SPCH_stop()
{
    SPCH_clearqueue();
    switch (g_kind) {
    case SPCH_KIND_CLIP:
        break;
    case SPCH_KIND_LOADING:
        ARC_waitreads(0);
        freebuffer();
        break;
    case SPCH_KIND_VOICE:
    case SPCH_KIND_VOICE2:
        stopchannel();
        freebuffer();
        break;
    default:
        return;
    }
    g_kind = SPCH_KIND_NONE;
    g_state = SPCH_CLIP_IDLE;
}

void SPCH_stopclip()
{
    if (g_state == SPCH_CLIP_LOADING) {
        ARC_waitreads(0);
    } else if (g_state == SPCH_CLIP_PLAYING) {
        stopchannel();
    }
    freebuffer();
    g_state = SPCH_CLIP_IDLE;
    g_kind = SPCH_KIND_NONE;
}

void SPCH_closearchive()
{
    SPCH_stopclip();
    if (g_archive != ARC_NONE) ARC_close(g_archive);
    g_archive = ARC_NONE;
}

int32_t SPCH_clipstate()
{
    return g_state;
}

int32_t SPCH_playbackkind()
{
    return g_kind;
}

const void* SPCH_clipbuffer()
{
    return g_buffer;
}

int32_t SPCH_clipslot()
{
    return g_slot;
}

namespace {

// The display feeds the speech channel every frame and tick.
[[maybe_unused]] const bool displayhookset = [] {
    DISP_hooks.speech = SPCH_update;
    return true;
}();

} // namespace
