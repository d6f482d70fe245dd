// The sound engine's test rig: window thread, sample images and voice starts.
#include "support/sound_rig.h"

#include "devdata/sound_writer.h"
#include "host/window.h"
#include "platform/app.h"
#include "sound/mixer.h"
#include "sound/tags.h"

namespace support {

namespace {

// Runs on the thread that SoundWindow::run dispatches from, so the driver start and stop happen
// there and not on the test's thread. The quit message posted on destroy is what ends that loop.
intptr_t rigproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    switch (message) {
    case APP_WM_SOUNDDRIVER:
        return SND_driverstartstop(message, wparam, lparam);
    case HOST_WM_DESTROY:
        HOST_postquitmessage(0);
        return 0;
    default:
        return HOST_defwindowproc(window, message, wparam, lparam);
    }
}

// Appends the id byte, the length byte and then the value, highest byte first: tag(out, 132,
// 22050, 4) appends 132, 4, 0, 0, 0x56, 0x22.
void tag(std::vector<uint8_t>& out, int32_t t, int32_t value, int32_t bytes)
{
    out.push_back(static_cast<uint8_t>(t));
    out.push_back(static_cast<uint8_t>(bytes));
    for (int32_t i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

} // namespace

SoundWindow::SoundWindow()
{
    ready_ = HOST_eventcreate(true, false);
    thread_ = HOST_threadcreate(&SoundWindow::run, this, 0, false);
    // run fills in window_ and thread_id_ on the new thread; without this wait APP_window could be
    // set from a window_ that is still null.
    HOST_eventwait(ready_, HOST_INFINITE);
    APP_window = window_;
}

SoundWindow::~SoundWindow()
{
    // Cleared only while it still names this window, so a window set since then stays.
    if (APP_window.load() == window_) APP_window = nullptr;
    HOST_windowpost(window_, HOST_WM_CLOSE, 0, 0);
    // The thread ends only through the quit message, so the close request has to be posted before
    // this wait. The handles are closed after it, when run can no longer use them.
    HOST_threadwait(thread_, HOST_INFINITE);
    HOST_threadclose(thread_);
    HOST_eventclose(ready_);
}

uint32_t SoundWindow::run(void* self)
{
    auto* me = static_cast<SoundWindow*>(self);
    me->thread_id_ = HOST_currentthreadid();
    me->window_ = HOST_windowcreate("KorvakPC", "KorvakPC", 640, 480, rigproc);
    // Signalled last, since the constructor reads window_ as soon as it wakes.
    HOST_eventset(me->ready_);
    HostMsg msg;
    for (;;) {
        if (!HOST_peekmessage(&msg)) {
            HOST_yield();
            continue;
        }
        if (msg.message == HOST_WM_QUIT) return 0;
        HOST_dispatchmessage(&msg);
    }
}

SoundSample sound_sample(const SoundSampleSpec& desc, const std::vector<int16_t>& samples)
{
    // samples holds the channels interleaved: 1000 values in 2 channels are 500 frames.
    // desc.channels must not be 0.
    int32_t frames = static_cast<int32_t>(samples.size()) / desc.channels;
    std::vector<uint8_t> header;
    header.push_back(TAG_SAMPLEHEADER);
    tag(header, 129, desc.bits, 1);
    tag(header, 130, desc.channels, 1);
    tag(header, 131, desc.compression, 1);
    tag(header, 132, desc.rate, 4); // values of 1 to 3 bytes are signed
    tag(header, 133, frames, 4);
    tag(header, 134, desc.loopStart, 4);
    tag(header, 135, desc.loopEnd, 4);
    // Where the value of tag 136 will start, past its id and length bytes. The data offset is
    // known only once the header is complete, so four zero bytes hold its place.
    size_t offsetAt = header.size() + 2;
    tag(header, 136, 0, 4);
    tag(header, 145, desc.quality, 1);
    tag(header, 146, desc.placement, 1);
    header.push_back(TAG_ENDPART);
    header.push_back(TAG_END);
    uint32_t offset = static_cast<uint32_t>(header.size());
    // Patched in the byte order tag() uses, without changing the header's length. The 34 bytes
    // before tag 136 put offsetAt at 36, and the full header is 48 bytes, so 0, 0, 0, 48 goes in.
    for (int32_t i = 0; i < 4; ++i)
        header[offsetAt + static_cast<size_t>(i)] = static_cast<uint8_t>(offset >> (8 * (3 - i)));
    SoundSample out{header};
    for (int16_t s : samples) {
        // 8-bit data keeps the high byte, still signed: -256 becomes 0xFF, which is -1. 16-bit
        // data goes low byte first, the reverse of the tag values.
        if (desc.bits == 8) {
            out.bank.push_back(static_cast<uint8_t>(s >> 8));
        } else {
            out.bank.push_back(static_cast<uint8_t>(s));
            out.bank.push_back(static_cast<uint8_t>(s >> 8));
        }
    }
    return out;
}

std::vector<int16_t> sound_sine(int32_t frames, double freq, int32_t rate, double amp)
{
    return devdata::sound_sineframes(frames, freq, rate, amp);
}

std::vector<int16_t> sound_constant(int32_t frames, int16_t value)
{
    return std::vector<int16_t>(static_cast<size_t>(frames), value);
}

VoiceHandle sound_play(const SoundSample& sample, const SoundPlay& play)
{
    // Held from the allocation until the channel has started or failed; every return below has to
    // unlock first.
    SND_lock();
    VoiceHandle handle = SND_NOVOICE;
    int32_t slot = SND_voicealloc(play.mask, 1, play.priority, &handle);
    if (slot < 0) {
        SND_unlock();
        return slot;
    }
    SoundVoice& v = SND_voices[slot];
    v.cents = static_cast<int16_t>(play.cents);
    v.pan = static_cast<uint8_t>(play.pan);
    SND_voiceapplypan(slot);
    // The level sits in the upper 16 bits: volume 127 becomes 8323072.
    v.fadeLevel = play.volume << 16;
    SND_voicepitchcalc(slot);
    SND_voicevolumecalc(slot);
    // The start takes panCurved, effective and rateFactor from the voice, so the pan, pitch and
    // volume steps come before it. The data pointers point into the caller's bank; no copy is made
    // here.
    SampleStart start{sample.bank.data(),
                      sample.bank.data(),
                      static_cast<uint32_t>(sample.bank.size()),
                      nullptr,
                      play.playMode,
                      slot,
                      v.panCurved,
                      v.effective,
                      v.rateFactor,
                      play.send,
                      play.placed,
                      play.angle,
                      0};
    int32_t result = SND_chanstartsample(&start);
    // The voice was already allocated, so a failed start ends it again, and the caller gets the
    // error code in place of the handle.
    if (result < 0) {
        SND_voiceended(slot);
        handle = result;
    }
    SND_unlock();
    return handle;
}

SoundRig::SoundRig(int32_t format, const char* output, HostSndPacing pacing)
{
    // window_ is a member, so its thread is already serving messages here. The driver gets its
    // pacing, caps and output before the engine starts on it.
    HOST_sounddrvregister();
    HOST_sounddrvsetpacing(pacing);
    HOST_sounddrvsetcaps(HOST_SNDDRV_CAPS);
    HOST_sounddrvsetoutput(output);
    start_ = SND_enginestart(format, 0);
}

int32_t SoundRig::stop()
{
    if (stopped_) return 0;
    // Set before the engine stops, so a later call, the destructor's included, returns 0 whatever
    // the first one returned.
    stopped_ = true;
    return SND_isstarted() ? SND_enginestop(0) : 0;
}

SoundRig::~SoundRig()
{
    // The engine stops while window_ still exists; members are destroyed only after this body.
    stop();
    HOST_sounddrvsetoutput(nullptr);
}

} // namespace support
