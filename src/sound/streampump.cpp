// The stream pump: every timer tick it moves the chunks each open slot's
// STREAM_ stream has ready into the slot's voice queue, reads stream headers,
// and starts or restarts the slot's voice.
#include <algorithm>

#include "platform/bytes.h"
#include "platform/report.h"
#include "sound/driver.h"
#include "sound/streamint.h"
#include "sound/tags.h"

namespace {

constexpr int32_t kCompression5Word = 24;

struct HeaderValues {
    StreamFormat format;
    StreamVoiceParams params;
    uint32_t total = 0;
    int32_t bits = 16, channels = 1, compression = 0, rate = 22050;
};

uint32_t chunksize(const uint8_t* chunk)
{
    return BYTES_le32(chunk + 4) & STREAM_MAXCHUNK;
}

// Reads a header chunk's tag list; false (reported) for a format no voice can have.
bool readheader(const uint8_t* chunk, uint32_t size, HeaderValues* out)
{
    uint32_t start = size > 11 && (chunk[11] & SSTR_HEADERSHIFTFLAG) ? 16 : SSTR_CHUNKDATA;
    HeaderValues h;
    if (start < size) {
        TagCursor cursor{chunk + start, chunk + size};
        int32_t tag, value;
        while (SND_tagnext(&cursor, &tag, &value, nullptr)) {
            if (tag == TAG_END) break;
            switch (tag) {
            case 129:
                h.bits = value;
                break;
            case 130:
                h.channels = value;
                break;
            case 131:
                h.compression = value;
                break;
            case 132:
                h.rate = value;
                break;
            case 133:
                h.total = static_cast<uint32_t>(std::max(value, 0));
                break;
            case 5:
                h.params.mask = value;
                break;
            case 6:
                h.params.priority = static_cast<uint8_t>(std::clamp(value, 0, 255));
                break;
            case 10:
                h.params.bendRange = static_cast<int16_t>(std::clamp(value, -127, 127));
                break;
            case 19:
                h.params.send = static_cast<uint8_t>(std::clamp(value, 0, 127));
                break;
            case 145:
                h.params.quality = static_cast<uint8_t>(std::clamp(value, 0, 100));
                break;
            default:
                break;
            }
        }
    }
    if ((h.channels != 1 && h.channels != 2) || (h.bits != 8 && h.bits != 16) || h.rate <= 0 || h.rate > 0xFFFF) {
        APP_report("stream: header with %d channels, %d bits, rate %d skipped\n", h.channels, h.bits, h.rate);
        return false;
    }
    int32_t word = h.channels;
    if (h.compression == 7)
        word += 12;
    else if (h.compression == 9)
        word += 16;
    else if (h.compression == 5)
        word += kCompression5Word;
    else if (h.bits == 8)
        word += 8;
    h.format = StreamFormat{static_cast<uint16_t>(h.rate), static_cast<uint16_t>(word)};
    *out = h;
    return true;
}

// Bytes a data chunk of frames needs in a format word (0: unknown, taken as is).
uint64_t databytes(int32_t word, int64_t frames)
{
    int64_t channels = word & 3;
    switch (word & ~3) {
    case 0:
        return static_cast<uint64_t>(frames * channels * 2);
    case 8:
        return static_cast<uint64_t>(frames * channels);
    case 12: {
        int64_t blocks = (frames + ADPCM_BLOCKFRAMES - 1) / ADPCM_BLOCKFRAMES;
        return static_cast<uint64_t>(ADPCM_HEADERBYTES + blocks * ADPCM_MONOBLOCK * channels);
    }
    case 16:
        return 2; // the flag byte and at least one byte of bits
    default:
        return 0;
    }
}

void startvoice(StreamSlot* s)
{
    StreamVoiceQueue* q = s->queue;
    VoiceHandle handle = SND_NOVOICE;
    int32_t slot = SND_voicealloc(s->params.mask, 1, s->params.priority, &handle);
    s->voiceState = 1;
    if (slot < 0) return;
    SoundVoice& v = SND_voices[slot];
    v.volume = s->request.volume;
    v.fadeLevel = s->volume << 16;
    v.fadeTarget = v.fadeLevel;
    v.pan = s->request.pan;
    v.basePan = s->params.basePan;
    v.bend = s->request.bend;
    v.bendRange = static_cast<int16_t>(s->params.bendRange * 100);
    v.reverbSend = s->params.send;
    v.reverbLevel = s->request.reverbLevel;
    v.requestPitch = s->request.pitch;
    SND_voiceapplypan(slot);
    SND_voicepitchcalc(slot);
    SND_voicevolumecalc(slot);
    KERN_streams[slot] = &q->source;
    StreamStart start{slot,
                      s->format.rate,
                      s->format.word,
                      v.panCurved,
                      v.effective,
                      v.rateFactor,
                      s->params.send,
                      s->params.quality,
                      0,
                      0,
                      0};
    if (SND_chanstartstream(&start) < 0) {
        SND_voiceended(slot);
        return;
    }
    s->voice = handle;
    q->voice = handle;
}

// A data chunk into the voice queue; false when the queue is full.
bool queuedata(StreamSlot* s, StreamItem& it, uint8_t* chunk)
{
    StreamVoiceQueue* q = s->queue;
    if (q->count >= q->size - 1) return false;
    uint32_t size = chunksize(chunk);
    auto frames = static_cast<int32_t>(size >= SSTR_CHUNKDATA ? BYTES_le32(chunk + 8) : 0);
    uint64_t need = databytes(s->pendingFormat.word, frames);
    if (s->pendingFormat.rate == 0 || size < SSTR_CHUNKDATA || frames <= 0 || need > size - SSTR_CHUNKDATA) {
        APP_report("stream: data chunk of %d frames in %u bytes skipped\n", frames, size);
        STREAM_release(s->stream, chunk);
        return true;
    }
    int32_t key = q->nextKey++;
    if (q->nextKey < 0) q->nextKey = 0;
    q->ring[(q->head + q->count) % q->size] = StreamQueueEntry{key, frames, chunk + SSTR_CHUNKDATA, chunk + size};
    q->count++;
    q->queuedFrames += frames;
    it.queued += static_cast<uint32_t>(frames);
    it.chunks++;
    if (it.firstKey < 0) it.firstKey = key;
    it.lastKey = key;
    return true;
}

// A header chunk: false when the slot stops taking chunks for a format change.
bool takeheader(StreamSlot* s, StreamItem& it, uint8_t* chunk)
{
    HeaderValues h;
    bool valid = readheader(chunk, chunksize(chunk), &h);
    STREAM_release(s->stream, chunk);
    if (!valid) return true;
    it.total += h.total;
    it.dataRate = SSTR_datarate(h.rate, h.format.word);
    s->pendingFormat = h.format;
    s->pendingParams = h.params;
    if (!(h.format == s->format) || !(h.params == s->params)) {
        if (s->voice >= 0) {
            s->voiceState = 2;
            return false;
        }
        s->format = h.format;
        s->params = h.params;
    }
    if (s->voice < 0) startvoice(s);
    return true;
}

// Nothing more comes in for now: everything has been read, or the buffer is full.
bool streamended(StreamSlot* s)
{
    return STREAM_state(s->stream) != STREAM_RUNNING;
}

// Whether a channel can play a format word (compression 5 and stereo
// compression 9 never can, so no voice is taken for them again and again).
bool playable(int32_t word)
{
    switch (word & ~3) {
    case 0:
    case 8:
    case 12:
        return true;
    case 16:
        return (word & 3) == 1;
    default:
        return false;
    }
}

void pumpslot(StreamSlot* s)
{
    StreamVoiceQueue* q = s->queue;
    // A voice taken by someone else, or none to be had when the stream
    // started, is started again with the current format.
    bool lost = s->voice >= 0 && SND_voiceresolve(s->voice) < 0;
    bool missing = s->voice < 0 && s->voiceState == 1 && s->format.rate != 0 && playable(s->format.word);
    if (lost || missing) {
        s->voice = -1;
        q->voice = -1;
        startvoice(s);
    }
    if (s->voiceState == 2) {
        if (q->count > 0 || q->current.key >= 0) return;
        s->format = s->pendingFormat;
        s->params = s->pendingParams;
        if (s->voice >= 0) {
            int32_t slot = SND_voiceresolve(s->voice);
            if (slot >= 0) SND_chanstop(slot);
        }
        s->voice = -1;
        q->voice = -1;
        startvoice(s);
    }
    if (s->current >= s->itemCount) return;
    StreamItem* it = &s->items[s->current];
    if (it->prebuffer != 0) {
        if (it->prebuffer < 0) return;
        if (it->dataRate > 0) {
            int64_t readable = std::min(STREAM_gettable(s->stream), SSTR_MAXREADABLE);
            if (readable * 1000 / it->dataRate < it->prebuffer && !streamended(s)) return;
        }
        it->prebuffer = 0;
    }
    int32_t limit = SSTR_CHUNKSPERPASS;
    if (s->voice >= 0) limit = std::min(limit, q->size - q->count - 1);
    for (int32_t taken = 0; taken < limit && s->current < s->itemCount; ++taken) {
        it = &s->items[s->current];
        uint8_t* chunk = s->held ? s->held : STREAM_get(s->stream);
        s->held = nullptr;
        if (!chunk) break;
        uint32_t tag = BYTES_le32(chunk);
        if (tag == SSTR_TAG_DATA) {
            if (!queuedata(s, *it, chunk)) {
                s->held = chunk; // the full queue takes it on a later tick
                break;
            }
        } else if (tag == SSTR_TAG_HEADER) {
            if (!takeheader(s, *it, chunk)) break;
        } else if (tag == SSTR_TAG_END) {
            STREAM_release(s->stream, chunk);
            it->ended = 1;
            s->current++;
            // An item that queued nothing is over at once.
            if (it->firstKey < 0) SSTR_removeitem(s, s->current - 1);
        } else if (tag == SSTR_TAG_COUNT) {
            it->chunks = static_cast<int32_t>(chunksize(chunk) >= SSTR_CHUNKDATA ? BYTES_le32(chunk + 8) : 0);
            STREAM_release(s->stream, chunk);
        } else {
            STREAM_release(s->stream, chunk);
        }
    }
}

} // namespace

int32_t SSTR_datarate(int32_t rate, int32_t word)
{
    // Bytes per frame and channel in 256ths.
    int64_t per;
    switch (word & ~3) {
    case 8:
        per = 256;
        break;
    case 12:
        per = 136;
        break;
    case 16:
        per = 51;
        break;
    default: // 16-bit PCM, and compression 5 counted as such
        per = 512;
        break;
    }
    return static_cast<int32_t>(static_cast<int64_t>(rate) * (word & 3) * per / 256);
}

uint32_t SSTR_pump(uintptr_t, uint32_t)
{
    SND_lock();
    for (StreamSlot* s : SSTR_slots)
        if (s && s->itemCount > 0) pumpslot(s);
    SND_unlock();
    return 0;
}
