// The sequence player: the registry, songs on channel blocks, and the tick
// that runs each song's events.
#include "sound/sequence.h"

#include <algorithm>
#include <cstring>

#include "sound/banks.h"
#include "sound/sndlocked.h"

// Plays registered event sequences as songs on the sound engine's voices. SEQ_register stores an
// entry for the data, SEQ_play binds a song slot and a block of channels to that entry, and
// SEQ_tick, which SEQ_start adds to the engine's ticks, steps each playing song through its
// events. Notes become engine voices recorded in one table shared by all songs; a voice belongs to
// the song whose block holds its channel. The helpers expect the engine lock to be held already.
// SEQ_start must come first, since it marks the tables as free.
SequencePlayer SEQ_player;

namespace {

// Serials are multiples of 32, which leaves the low five bits of a song handle for the slot;
// SEQ_SONGS must therefore be a power of two no greater than 32.
constexpr int32_t kSerialStep = 32;
// A loop of events without a delay would run for ever inside one tick; a tick
// runs at most this many events and goes on at the next.  Far more than a
// song sets up at one instant (16 channels of controllers and chords), and
// few enough that a hostile loop of notes cannot hold the engine's lock for
// long on the driver's tick.
constexpr int32_t kEventsPerTick = 1024;

SequencePlayer& S = SEQ_player;

struct Event {
    uint8_t delay, status, a, b;
    uint32_t length; // 0: the data ends before the event does
};

// Reads an event without moving the cursor: delay, status, one data byte and, for the four kinds
// tested below, a second one. A note-on with only 3 bytes left gives length 0.
Event peek(const SequenceEntry& e, uint32_t at)
{
    Event ev{0, 0, 0, 0, 0};
    // The first test keeps the unsigned subtraction from wrapping.
    if (at > e.bytes || e.bytes - at < 3) return ev;
    const uint8_t* p = e.data + at;
    ev.delay = p[0];
    ev.status = p[1];
    ev.a = p[2];
    uint8_t kind = ev.status & 0xF0;
    bool two = kind == SEQ_NOTEOFF || kind == SEQ_NOTEON || kind == SEQ_CONTROL || kind == SEQ_BEND;
    if (two) {
        if (e.bytes - at < 4) return ev;
        ev.b = p[3];
    }
    ev.length = two ? 4 : 3;
    return ev;
}

bool endofsong(const Event& ev)
{
    return ev.length == 0 || ((ev.status & 0xF0) == SEQ_META && ev.a == SEQ_ENDOFSONG);
}

void resetchannel(SequenceChannel& c)
{
    c = SequenceChannel{64, 127, 64, 255};
}

// An entry of -1 marks a free slot, offsets of 64 shift nothing, 255 in loopCounter means no loop
// is being counted, and a wait of 1 lets the first tick run events at once.
void resetsong(SequenceSong& s)
{
    s = SequenceSong{};
    s.entry = -1;
    s.handle = -1;
    s.volume = 127 << 16;
    s.panOffset = s.bendOffset = 64;
    s.state = SEQ_STOPPED;
    s.loopCounter = 255;
    s.wait = 1;
}

// Channel 255 marks a free record. A voice may also end in the engine while its record stays, so
// the handle is resolved each time.
bool playing(const SequenceVoice& v)
{
    return v.channel != 255 && v.handle >= 0 && SND_voiceresolve(v.handle) >= 0;
}

// Whether a voice of the song's channels still plays.
bool ringing(const SequenceSong& s)
{
    for (const SequenceVoice& v : S.voices)
        if (playing(v) && v.channel >= s.channelBase && v.channel < s.channelBase + SEQ_CHANNELS) return true;
    return false;
}

int32_t clamp127(int32_t value)
{
    return std::clamp(value, 0, 127);
}

int32_t voicevolume(const SequenceSong& s, int32_t channel)
{
    // The song volume keeps 16 fractional bits for slow fades. Channel volume 100 and song volume
    // 64 give 6400 / 127 = 50.
    return S.channels[channel].volume * (s.volume >> 16) / 127;
}

int32_t resolvesong(int32_t handle)
{
    if (handle < 0) return SND_BADHANDLE;
    int32_t slot = handle & (SEQ_SONGS - 1);
    const SequenceSong& s = S.songs[slot];
    // The full handle must match too, so one kept from an earlier song in the same slot is
    // refused.
    return s.entry >= 0 && s.handle == handle ? slot : SND_BADHANDLE;
}

// Frees what a song holds and returns the handle of its sequence. The slot must be in use, as its
// entry indexes the table unchecked.
int32_t stopslot(int32_t slot)
{
    SequenceSong& s = S.songs[slot];
    int32_t entry = s.entry;
    int32_t block = s.channelBase / SEQ_CHANNELS;
    S.blocks[block] = 0;
    if (S.entries[entry].users != 255 && S.entries[entry].users > 0) S.entries[entry].users--;
    for (SequenceVoice& v : S.voices) {
        if (v.channel == 255 || v.channel < s.channelBase || v.channel >= s.channelBase + SEQ_CHANNELS) continue;
        if (v.handle >= 0) SND_voicestop(v.handle);
        v = SequenceVoice{255, 0, 0, -1};
    }
    for (int32_t c = 0; c < SEQ_CHANNELS; ++c)
        resetchannel(S.channels[s.channelBase + c]);
    // This comes after the loops because it clears channelBase, which they need.
    resetsong(s);
    return (entry + 1) * 256;
}

void noteon(SequenceSong& s, const SequenceEntry& e, int32_t channel, int32_t local, uint8_t note, uint8_t velocity)
{
    SequenceVoice* free = nullptr;
    for (SequenceVoice& v : S.voices)
        if (!playing(v)) {
            free = &v;
            break;
        }
    if (!free) return;
    const SequenceChannel& c = S.channels[channel];
    SoundRequest r;
    SND_requestinit(&r);
    r.volume = static_cast<uint8_t>(clamp127(voicevolume(s, channel)));
    r.velocity = velocity;
    // 64 is the centre of both values, so pan 100 with offset 84 gives 120; sums outside 0 to 127
    // are clamped.
    r.pan = static_cast<uint8_t>(clamp127(c.pan + s.panOffset - 64));
    r.bend = static_cast<uint8_t>(clamp127(c.bend + s.bendOffset - 64));
    if (local == SEQ_DRUMCHANNEL && e.drumBank != 255) {
        // On the drum channel the note number picks the patch, and the pitch is fixed at note 60.
        r.bank = e.drumBank;
        r.patch = note;
        r.note = 60;
    } else {
        r.bank = e.bank;
        r.patch = c.program;
        r.note = note;
    }
    VoiceHandle h = SND_playpatch(&r);
    if (h < 0) return;
    *free = SequenceVoice{static_cast<uint8_t>(channel), note, velocity, h};
}

template <typename F>
void eachvoice(int32_t channel, F f)
{
    for (SequenceVoice& v : S.voices)
        if (v.channel == channel && playing(v)) f(v.handle);
}

// Runs one event (the cursor is past it already).
void run(SequenceSong& s, const SequenceEntry& e, const Event& ev)
{
    int32_t local = ev.status & 0x0F;
    int32_t channel = s.channelBase + local;
    SequenceChannel& c = S.channels[channel];
    switch (ev.status & 0xF0) {
    case SEQ_NOTEON:
        noteon(s, e, channel, local, ev.a, ev.b);
        break;
    case SEQ_NOTEOFF:
        // One note-off releases one voice, the first match in table order. The record stays, so
        // the voice counts as ringing until the engine ends it.
        for (SequenceVoice& v : S.voices)
            if (v.channel == channel && v.note == ev.a && v.handle >= 0) {
                SND_voicerelease(v.handle);
                break;
            }
        break;
    case SEQ_CONTROL:
        if (ev.a == SEQ_CC_VOLUME) {
            c.volume = ev.b;
            eachvoice(channel, [&](VoiceHandle h) { SND_voicevolume(h, voicevolume(s, channel)); });
        } else if (ev.a == SEQ_CC_PAN) {
            c.pan = ev.b;
            eachvoice(channel, [&](VoiceHandle h) { SND_voicepan(h, clamp127(c.pan + s.panOffset - 64)); });
        } else if (ev.a == SEQ_CC_LOOPSTART) {
            // The cursor is already past this event, so a jump lands on the one after the loop
            // start.
            s.loopPoint = s.cursor;
        } else if (ev.a == SEQ_CC_LOOPEND) {
            // A counter of 127 or more makes the event's value load. Starting from 255, a value of
            // 2 is counted down to 1 and then 0 with a jump back each time, so the passage is
            // heard three times.
            if (s.loopCounter >= 127) s.loopCounter = ev.b;
            if (s.loopCounter > 0) {
                s.loopCounter--;
                s.cursor = s.loopPoint;
            }
        }
        break;
    case SEQ_PROGRAM:
        c.program = ev.a;
        break;
    case SEQ_BEND:
        // A low byte under 128 drops out in the division: a 100 and b 80 give 10340 / 128 = 80.
        c.bend = static_cast<uint8_t>((ev.b * 128 + ev.a) / 128);
        eachvoice(channel, [&](VoiceHandle h) { SND_voicebend(h, clamp127(c.bend + s.bendOffset - 64)); });
        break;
    default:
        break;
    }
}

void ticksong(int32_t slot)
{
    SequenceSong& s = S.songs[slot];
    const SequenceEntry& e = S.entries[s.entry];
    if (s.fadeStep != 0) {
        s.volume += s.fadeStep;
        if ((s.fadeStep > 0 && s.volume >= s.fadeTarget) || (s.fadeStep < 0 && s.volume <= s.fadeTarget)) {
            s.volume = s.fadeTarget;
            s.fadeStep = 0;
        }
        // A fade with a target below zero thus ends the song, while one to 0 leaves it running in
        // silence. stopslot resets s, so the tick must return at once.
        if (s.volume < 0) {
            stopslot(slot);
            return;
        }
        for (int32_t c = 0; c < SEQ_CHANNELS; ++c)
            eachvoice(s.channelBase + c, [&](VoiceHandle h) { SND_voicevolume(h, voicevolume(s, s.channelBase + c)); });
    }
    s.wait--;
    // Tested before the wait, so a song at its end frees its slot once its voices fall silent,
    // whatever delay is left.
    if (endofsong(peek(e, s.cursor))) {
        if (!ringing(s)) stopslot(slot);
        return;
    }
    if (s.wait > 0) return;
    for (int32_t n = 0; n < kEventsPerTick; ++n) {
        Event ev = peek(e, s.cursor);
        if (endofsong(ev)) {
            if (!ringing(s))
                stopslot(slot);
            else
                s.wait = 1;
            return;
        }
        // Moving on before run lets a loop end overwrite the cursor.
        s.cursor += ev.length;
        run(s, e, ev);
        if (ev.delay != 0) {
            // The delay stored with an event is spent after it: with 3, the next event runs on the
            // third tick from now.
            s.wait = ev.delay;
            return;
        }
    }
    s.wait = 1;
}

int32_t stophook(int32_t)
{
    return SEQ_stop();
}

} // namespace

int32_t SEQ_start()
{
    return SND_locked([]() -> int32_t {
        for (SequenceEntry& e : S.entries)
            e = SequenceEntry{0, 255, 255, nullptr, 0, 0};
        for (SequenceSong& s : S.songs)
            resetsong(s);
        for (SequenceChannel& c : S.channels)
            resetchannel(c);
        std::fill(std::begin(S.blocks), std::end(S.blocks), 0);
        for (SequenceVoice& v : S.voices)
            v = SequenceVoice{255, 0, 0, -1};
        S.serial = 0;
        SND_removetick(SEQ_tick);
        SND_addtick(SEQ_tick);
        SND_engine.hooks[SND_HOOK_SEQUENCE] = stophook;
        return 0;
    });
}

// SEQ_stop calls this from within SND_locked, so the lock has to allow nesting.
void SEQ_stopall()
{
    SND_lock();
    for (int32_t slot = 0; slot < SEQ_SONGS; ++slot)
        if (S.songs[slot].entry >= 0) stopslot(slot);
    SND_unlock();
}

int32_t SEQ_stop()
{
    return SND_locked([]() -> int32_t {
        SEQ_stopall();
        SND_removetick(SEQ_tick);
        if (SND_engine.hooks[SND_HOOK_SEQUENCE] == stophook) SND_engine.hooks[SND_HOOK_SEQUENCE] = nullptr;
        return 0;
    });
}

int32_t SEQ_register(int32_t bank, int32_t drumBank, const uint8_t* data, uint32_t bytes)
{
    return SND_locked([&]() -> int32_t {
        if (!data) return SND_BADHANDLE;
        for (int32_t i = 0; i < SEQ_SEQUENCES; ++i) {
            SequenceEntry& e = S.entries[i];
            if (e.users != 255) continue;
            uint32_t events = 0;
            if (bytes >= 8 && data[0] == 'M' && data[1] == 'D')
                events = 8;
            else if (bytes >= 4 && std::memcmp(data, "MIDx", 4) == 0)
                events = 4;
            // Only the pointer is stored, so the data must stay valid until the sequence is
            // unregistered.
            e = SequenceEntry{static_cast<uint8_t>(bank),
                              static_cast<uint8_t>(drumBank < 0 ? 255 : drumBank),
                              0,
                              data,
                              bytes,
                              events};
            // Handles are multiples of 256 starting at 256, so 0 is never one; resolvesequence
            // turns 512 back into entry 1.
            return (i + 1) * 256;
        }
        return SND_FULL;
    });
}

namespace {

int32_t resolvesequence(int32_t sequence)
{
    if (sequence <= 0 || sequence % 256 != 0) return SND_BADHANDLE;
    int32_t entry = sequence / 256 - 1;
    if (entry >= SEQ_SEQUENCES || S.entries[entry].users == 255) return SND_BADHANDLE;
    return entry;
}

} // namespace

int32_t SEQ_unregister(int32_t sequence)
{
    return SND_locked([&]() -> int32_t {
        int32_t entry = resolvesequence(sequence);
        if (entry < 0) return entry;
        if (S.entries[entry].users > 0) return SND_FAILED;
        S.entries[entry].users = 255;
        return 0;
    });
}

int32_t SEQ_play(int32_t sequence, int32_t panOffset, int32_t volume, int32_t bendOffset)
{
    return SND_locked([&]() -> int32_t {
        int32_t entry = resolvesequence(sequence);
        if (entry < 0) return entry;
        // Both a block and a slot are found before anything changes, so a failure leaves nothing
        // to undo.
        int32_t block = 0;
        while (block < SEQ_BLOCKS && S.blocks[block])
            ++block;
        int32_t slot = 0;
        while (slot < SEQ_SONGS && S.songs[slot].entry >= 0)
            ++slot;
        if (block == SEQ_BLOCKS || slot == SEQ_SONGS) return SND_NOVOICE;
        S.blocks[block] = 1;
        S.entries[entry].users++;
        S.serial += kSerialStep;
        if (S.serial < 0) S.serial = 0;
        SequenceSong& s = S.songs[slot];
        resetsong(s);
        s.entry = entry;
        s.handle = S.serial | slot;
        s.cursor = s.loopPoint = S.entries[entry].events;
        s.volume = clamp127(volume) << 16;
        s.panOffset = static_cast<uint8_t>(clamp127(panOffset));
        s.bendOffset = static_cast<uint8_t>(clamp127(bendOffset));
        s.channelBase = static_cast<uint8_t>(block * SEQ_CHANNELS);
        s.state = SEQ_PLAYING;
        return s.handle;
    });
}

int32_t SEQ_stopsong(int32_t song)
{
    return SND_locked([&]() -> int32_t {
        int32_t slot = resolvesong(song);
        return slot < 0 ? slot : stopslot(slot);
    });
}

// A negative handle is an error, while one whose song has gone reports SEQ_STOPPED.
int32_t SEQ_state(int32_t song)
{
    return SND_locked([&]() -> int32_t {
        if (song < 0) return SND_BADHANDLE;
        int32_t slot = resolvesong(song);
        return slot < 0 ? static_cast<int32_t>(SEQ_STOPPED) : S.songs[slot].state;
    });
}

// Returns 0 while a voice on the song's channels still sounds and 1 when none does.
int32_t SEQ_songalive(int32_t song)
{
    return SND_locked([&]() -> int32_t {
        int32_t slot = resolvesong(song);
        if (slot < 0) return slot;
        return ringing(S.songs[slot]) ? 0 : 1;
    });
}

int32_t SEQ_tick(int32_t)
{
    SND_lock();
    // A slot in a state other than SEQ_PLAYING keeps its place but is not advanced.
    for (int32_t slot = 0; slot < SEQ_SONGS; ++slot)
        if (S.songs[slot].entry >= 0 && S.songs[slot].state == SEQ_PLAYING) ticksong(slot);
    SND_unlock();
    return 0;
}
