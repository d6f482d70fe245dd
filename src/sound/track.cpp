// The music-track player: open, play, markers, level, fades, and the tick that
// moves the position and sends each part's volume and bend.
#include "sound/track.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/randstream.h"
#include "sound/banks.h"
#include "sound/sndlocked.h"

// Drives a set of voices from one moving position. Opening checks the image's table offsets and
// keeps pointers into the image, which must therefore stay in place until the track is closed.
// Playing starts the parts at volume 0; from then on each tick advances the fade, the level and
// the position, blends the last two into an index, and looks up each part's volume and bend there.
// The state is one shared object, changed by the public calls inside SND_locked and by the tick
// under the engine lock. A track must be opened before it can play, and a fade-out stops its
// voices while keeping the position for a later fade-in.
TrackPlayer TRK_player;

namespace {

constexpr int32_t kOne = 65536;
// The most the level moves in one tick, so going from 0 to 512 takes 128 ticks.
constexpr int32_t kLevelStep = 4;

TrackPlayer& P = TRK_player;

int32_t s16at(uint32_t offset)
{
    return static_cast<int16_t>(BYTES_le16(P.image + offset));
}

int32_t random16(uint32_t offset)
{
    return static_cast<int32_t>(RAND_rangeof(P.randomseed, BYTES_le16(P.image + offset)));
}

// A band's new target: base + random below its range, 0..511, as 16.16.
int32_t bandtarget(uint32_t base, uint32_t range)
{
    // A base of 500 with a draw of 30 makes 530 and is held at 511, the last table index.
    int32_t value = s16at(base) + random16(range);
    return std::clamp(value, 0, TRK_TABLEBYTES - 1) * kOne;
}

// A duration: base + random below its range, at least 1.
int32_t duration(uint32_t base, uint32_t range)
{
    // Summed in 64 bits so that a large base plus the draw cannot wrap before the clamp.
    int64_t ticks = static_cast<int32_t>(BYTES_le32(P.image + base)) + static_cast<int64_t>(random16(range));
    return static_cast<int32_t>(std::clamp<int64_t>(ticks, 1, INT32_MAX));
}

// The step is at least 1, so a leg makes progress even when the distance is zero, negative or
// shorter than the ticks. A distance of 100 positions (6553600) over 300 ticks gives 21845; the
// lost remainder makes the leg take 301 ticks.
int32_t stepover(int32_t distance, int32_t ticks)
{
    return std::max(1, distance / std::max(1, ticks));
}

// Must run before startparts, which overwrites the handles without stopping their voices.
void stopparts()
{
    for (VoiceHandle& h : P.voices) {
        if (h >= 0) SND_voicestop(h);
        h = -1;
    }
}

void startparts()
{
    P.parts = 0;
    for (int32_t i = 0; i < TRK_PARTS; ++i) {
        P.voices[i] = -1;
        P.lastVolume[i] = P.lastBend[i] = 255;
        uint8_t patch = P.image[TRK_PATCHES + i];
        if (patch & 0x80) continue;
        SoundRequest r;
        SND_requestinit(&r);
        r.patch = patch;
        r.bank = static_cast<uint8_t>(P.bank);
        // Silent until output sends the first volume computed from the tables.
        r.volume = 0;
        VoiceHandle h = SND_playpatch(&r);
        if (h < 0) continue;
        P.voices[i] = h;
        // If only parts 0 and 3 start, this ends as 4; output skips the -1 handles in between.
        P.parts = i + 1;
    }
}

// n must be 0 to 15; the last marker starts at 40 + 15 * 16 = 280 and ends at 296, where the
// volume tables' offsets begin.
const uint8_t* markerat(int32_t n)
{
    return P.image + TRK_MARKERTABLE + static_cast<uint32_t>(n) * TRK_MARKERBYTES;
}

// A marker at or below the position starts no rise, but its patch is played either way.
int32_t applymarker(int32_t n)
{
    if (n < 0 || n >= TRK_MARKERS || !markerat(n)[TRK_MK_PRESENT]) return SND_BADHANDLE;
    const uint8_t* m = markerat(n);
    int32_t at = static_cast<int16_t>(BYTES_le16(m + TRK_MK_POSITION)) * kOne;
    if (at > P.position) {
        // The advance limits how far one call rises: from position 100, a marker at 300 with an
        // advance of 50 sets the target to 150.
        int64_t reach = static_cast<int64_t>(P.position) + static_cast<int16_t>(BYTES_le16(m + TRK_MK_ADVANCE)) * kOne;
        P.target = static_cast<int32_t>(std::min<int64_t>(at, reach));
        P.step = std::max(1, static_cast<int32_t>(BYTES_le32(m + TRK_MK_RISESTEP)));
        P.marker = n;
        P.motion = TRK_TOMARKER;
    }
    auto patch = static_cast<int8_t>(m[TRK_MK_PATCH]);
    if (patch >= 0) {
        SoundRequest r;
        SND_requestinit(&r);
        r.patch = patch;
        r.bank = static_cast<uint8_t>(P.bank);
        r.velocity = static_cast<uint8_t>(std::clamp(P.volume >> 16, 0, 127));
        // The handle is not kept, so stopparts does not end this voice.
        SND_playpatch(&r);
    }
    return 0;
}

// The position's move of one tick, and the next leg when it arrives.
void move()
{
    bool rising = P.motion == TRK_TOMARKER || P.motion == TRK_RISING;
    // In 64 bits, because a large step from the image could overflow the 16.16 position.
    int64_t next = static_cast<int64_t>(P.position) + (rising ? P.step : -P.step);
    bool arrived = rising ? next >= P.target : next <= P.target;
    if (!arrived) {
        P.position = static_cast<int32_t>(next);
        return;
    }
    // Lands exactly on the target, so an overshoot does not carry into the next leg.
    P.position = P.target;
    switch (P.motion) {
    case TRK_TOMARKER: {
        P.target = bandtarget(TRK_LOWER_BASE, TRK_LOWER_RANGE);
        uint32_t fall = BYTES_le32(markerat(P.marker) + TRK_MK_FALLTIME);
        // A fall time of 60000 gives 60000 * 33 >> 16 = 30 ticks.
        int32_t ticks = std::max(1, static_cast<int32_t>((static_cast<uint64_t>(fall) * 33) >> 16));
        // If the new target is not below the position, the falling test in the next move succeeds
        // at once, so the step's size does not matter.
        int32_t distance = P.position > P.target ? P.position - P.target : kOne;
        P.step = stepover(distance, ticks);
        P.motion = TRK_AFTERMARKER;
        break;
    }
    case TRK_AFTERMARKER:
    case TRK_FALLING:
        P.target = bandtarget(TRK_UPPER_BASE, TRK_UPPER_RANGE);
        P.step = stepover(P.target - P.position, duration(TRK_RISE_BASE, TRK_RISE_RANGE));
        P.motion = TRK_RISING;
        break;
    default:
        P.target = bandtarget(TRK_LOWER_BASE, TRK_LOWER_RANGE);
        P.step = stepover(P.position - P.target, duration(TRK_FALL_BASE, TRK_FALL_RANGE));
        P.motion = TRK_FALLING;
        break;
    }
}

void output()
{
    // The weight is a share of 512: weight 256, position 200 and level 400 give (51200 + 102400)
    // >> 9 = 300.
    int32_t blended = ((TRK_TABLEBYTES - P.weight) * (P.position >> 16) + P.weight * P.level) >> 9;
    // TRK_level accepts values outside the tables, so the blend has to be clamped before it is
    // used as an index.
    P.index = std::clamp(blended, 0, TRK_TABLEBYTES - 1);
    for (int32_t i = 0; i < P.parts; ++i) {
        if (P.voices[i] < 0) continue;
        auto bend = static_cast<uint8_t>(P.bendTables[i][P.index]);
        // A voice is called only when its value changed, not on every tick.
        if (bend != P.lastBend[i]) {
            P.lastBend[i] = bend;
            SND_voicebend(P.voices[i], static_cast<int8_t>(bend));
        }
        // The shift by 23 removes the 16 fraction bits and divides by 128: a table value of 127 at
        // volume 127 gives 126.
        int32_t volume = static_cast<int32_t>((static_cast<int64_t>(P.volumeTables[i][P.index]) * P.volume) >> 23);
        auto sent = static_cast<uint8_t>(volume);
        if (sent != P.lastVolume[i]) {
            P.lastVolume[i] = sent;
            SND_voicevolume(P.voices[i], volume);
        }
    }
}

int32_t closehook(int32_t)
{
    return TRK_close();
}

// Runs with the lock held. The state test relies on the enum's order, in which the states from
// TRK_PLAYING up come after closed and silent.
void closetrack()
{
    if (P.state >= TRK_PLAYING) stopparts();
    SND_removetick(TRK_tick);
    P.state = TRK_CLOSED;
    P.image = nullptr;
    if (SND_engine.hooks[SND_HOOK_TRACK] == closehook) SND_engine.hooks[SND_HOOK_TRACK] = nullptr;
}

} // namespace

int32_t TRK_open(int32_t bank, const uint8_t* image, uint32_t imageBytes)
{
    return SND_locked([&]() -> int32_t {
        if (!image || imageBytes < TRK_HEADERBYTES) return SND_BADHANDLE;
        // Collected locally first, so a refused image leaves the track now open untouched.
        const int8_t* tables[2 * TRK_PARTS];
        for (uint32_t i = 0; i < 2 * TRK_PARTS; ++i) {
            uint32_t field = i < TRK_PARTS ? TRK_VOLUMETABLES : TRK_BENDTABLES;
            // The 16 offsets are read as one run, but each counts from its own field: i = 9 is
            // read at 332 and counts from 328. The 64-bit sum keeps a huge offset from wrapping
            // past the check.
            uint64_t at = static_cast<uint64_t>(field) + BYTES_le32(image + TRK_VOLUMETABLES + 4 * i);
            if (at + TRK_TABLEBYTES > imageBytes) return SND_BADHANDLE;
            tables[i] = reinterpret_cast<const int8_t*>(image + at);
        }
        if (P.state != TRK_CLOSED) closetrack();
        P = TrackPlayer{};
        P.image = image;
        P.bank = bank;
        std::copy(tables, tables + TRK_PARTS, P.volumeTables);
        std::copy(tables + TRK_PARTS, tables + 2 * TRK_PARTS, P.bendTables);
        std::fill(P.voices, P.voices + TRK_PARTS, -1);
        // 50 percent becomes 256 and 100 becomes 512; larger values count as 100.
        P.weight = std::min<int32_t>(image[TRK_WEIGHT], 100) * TRK_TABLEBYTES / 100;
        P.state = TRK_SILENT;
        SND_addtick(TRK_tick);
        SND_engine.hooks[SND_HOOK_TRACK] = closehook;
        return 0;
    });
}

int32_t TRK_play(int32_t volume)
{
    return SND_locked([&]() -> int32_t {
        if (P.state == TRK_CLOSED) return SND_BADSTATE;
        stopparts();
        P.randomseed = RAND_getseed();
        P.position = P.target = P.step = 0;
        P.level = 0;
        // With position, target and step all 0, the first move arrives at once and draws a rising
        // leg, unless the start marker sets another one.
        P.motion = TRK_AFTERMARKER;
        // After a fade-out the volume given is ignored and stays 0 until TRK_fadein or
        // TRK_setvolume raises it.
        if (P.state != TRK_FADEDOUT) P.volume = std::clamp(volume, 0, 127) * kOne;
        startparts();
        P.state = TRK_PLAYING;
        applymarker(P.image[TRK_START_MARKER]);
        return 0;
    });
}

int32_t TRK_marker(int32_t n)
{
    return SND_locked([&]() -> int32_t {
        if (P.state != TRK_PLAYING && P.state != TRK_FADINGOUT) return SND_BADSTATE;
        return applymarker(n);
    });
}

int32_t TRK_level(int32_t level)
{
    return SND_locked([&]() -> int32_t {
        // Accepted in every state; the tick walks the level towards it while the track plays or
        // fades out.
        P.targetLevel = static_cast<int16_t>(level);
        return 0;
    });
}

int32_t TRK_fadeout(int32_t ticks)
{
    return SND_locked([&]() -> int32_t {
        if (P.state != TRK_PLAYING && P.state != TRK_FADINGOUT) return SND_BADSTATE;
        ticks = std::max(ticks, 1);
        int32_t from = P.fadeStep != 0 ? P.fadeTarget : P.volume;
        P.savedVolume = static_cast<uint8_t>(std::clamp(from >> 16, 0, 127));
        P.fadeTarget = 0;
        // The division drops the remainder: volume 127 (8323072) over 100 ticks steps by 83230 and
        // needs a 101st tick to reach 0.
        P.fadeStep = -P.volume / ticks;
        P.state = TRK_FADINGOUT;
        return 0;
    });
}

int32_t TRK_fadein(int32_t ticks)
{
    return SND_locked([&]() -> int32_t {
        if (P.state < TRK_PLAYING) return SND_BADSTATE;
        ticks = std::max(ticks, 1);
        P.fadeTarget = P.savedVolume * kOne;
        // The step is sized for a climb from 0, so a fade-in that interrupts a fade-out arrives
        // sooner than ticks.
        P.fadeStep = P.fadeTarget / ticks;
        if (P.state == TRK_FADEDOUT) {
            P.volume = 0;
            // The end of the fade-out stopped the voices, so they have to be started again.
            startparts();
        }
        P.state = TRK_PLAYING;
        return 0;
    });
}

// Cancels a running fade. Once faded out, it changes just the volume that the next fade-in climbs
// to.
int32_t TRK_setvolume(int32_t volume)
{
    return SND_locked([&]() -> int32_t {
        volume = std::clamp(volume, 0, 127);
        P.savedVolume = static_cast<uint8_t>(volume);
        if (P.state != TRK_FADEDOUT) P.volume = volume * kOne;
        P.fadeStep = 0;
        if (P.state == TRK_FADINGOUT) P.state = TRK_PLAYING;
        return 0;
    });
}

int32_t TRK_stop()
{
    return SND_locked([&]() -> int32_t {
        if (P.state == TRK_CLOSED || P.state == TRK_SILENT) return SND_BADSTATE;
        stopparts();
        P.state = TRK_SILENT;
        return 0;
    });
}

int32_t TRK_close()
{
    return SND_locked([&]() -> int32_t {
        if (P.state != TRK_CLOSED) closetrack();
        return 0;
    });
}

int32_t TRK_tick(int32_t)
{
    SND_lock();
    if (P.state == TRK_PLAYING || P.state == TRK_FADINGOUT) {
        if (P.state == TRK_FADINGOUT) {
            P.volume += P.fadeStep;
            if (P.volume <= P.fadeTarget) {
                P.volume = P.fadeTarget;
                P.fadeStep = 0;
                stopparts();
                P.state = TRK_FADEDOUT;
            }
        } else if (P.fadeStep > 0) {
            P.volume += P.fadeStep;
            if (P.volume >= P.fadeTarget) {
                P.volume = P.fadeTarget;
                P.fadeStep = 0;
            }
        }
    }
    // Tested again because the fade above may just have ended and stopped the voices.
    if (P.state == TRK_PLAYING || P.state == TRK_FADINGOUT) {
        if (P.level < P.targetLevel)
            P.level = static_cast<int16_t>(std::min<int32_t>(P.level + kLevelStep, P.targetLevel));
        else if (P.level > P.targetLevel)
            P.level = static_cast<int16_t>(std::max<int32_t>(P.level - kLevelStep, P.targetLevel));
        // The move comes before the output so that the voices hear this tick's position.
        move();
        output();
    }
    SND_unlock();
    return 0;
}
