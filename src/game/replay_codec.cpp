// The replay buffer's bit code: the header, one frame's record, key and delta
// actors written at their offsets, a frame rebuilt from its keyframe, the walk
// from a playback position to its frame pair, and the checks of a buffer read
// from a file.
#include "game/replayint.h"

#include "game/replay.h"
#include "game/savedgame.h"

#include "platform/archive.h"
#include "platform/report.h"
#include "scene/anim.h"

#include <algorithm>
#include <cstring>

namespace {

// Packs the play being recorded into a ring of fixed-size frame records and turns them back into
// samples. Every eighth frame is a key frame with full actor positions; the frames between hold
// steps from the frame before, so decoding starts at the key and adds them up. RPB_writeheader
// must empty the ring before RPB_writeframe fills it. For playback, RPB_seek picks a frame pair,
// RPB_decode rebuilds a frame, and RPD_frame and RPD_actor unpack it. The window and next words in
// the header, which the writer moves and the seek reads, mark the frames that can be played.
constexpr int32_t SPOTLIMIT = 60 << 20; // the end lines, in 12.20 yards

uint32_t get32(const uint8_t* p)
{
    return BYTES_le32(p);
}

// Writes `value` into bits [at, at + bits) of the word at p, keeping the others.
void putbits(uint8_t* p, uint32_t value, int32_t at, int32_t bits)
{
    // A shift by 32 is undefined, so a full word gets its mask separately. The field must end
    // within the word, at + bits <= 32. Excess high bits of the value are cut off, which is how
    // negative numbers go in as two's complement: -3 in 12 bits is stored as 0xFFD.
    const uint32_t mask = (bits == 32 ? ~0u : (1u << bits) - 1) << at;
    BYTES_putle32(p, (get32(p) & ~mask) | ((value << at) & mask));
}

// The field comes back unsigned, so signed fields still need RPB_signed. n must stay below 32, or
// the shift is undefined.
uint32_t bits(uint32_t word, int32_t at, int32_t n)
{
    return (word >> at) & ((1u << n) - 1);
}

int32_t clampi(int32_t v, int32_t lo, int32_t hi)
{
    return std::min(std::max(v, lo), hi);
}

uint8_t* framerecord(uint8_t* buffer, int32_t f)
{
    return buffer + RPB_FRAMES + static_cast<uint32_t>(f) * RPB_FRAMEBYTES;
}

// Fills four 32-bit words field by field; bits that no field covers keep what the buffer held. The
// positions here must match those in RPD_frame and RPB_ticks.
void writerecord(uint8_t* p, const ReplaySample& s, int32_t ticks)
{
    for (int32_t c = 0; c < 4; ++c)
        putbits(p, s.cursors[c], c * 5, 5);
    putbits(p, static_cast<uint32_t>(s.bally), 20, 12);
    for (int32_t c = 4; c < 8; ++c)
        putbits(p + 4, s.cursors[c], (c - 4) * 5, 5);
    putbits(p + 4, s.cursors[8], 20, 5);
    // Four bits hold 0 to 15 ticks. RPB_seek adds these up to find its place, so the number is the
    // time from the previous frame to this one.
    putbits(p + 4, static_cast<uint32_t>(ticks), 25, 4);
    putbits(p + 8, static_cast<uint32_t>(s.ballx), 0, 11);
    putbits(p + 8, static_cast<uint32_t>(s.ballz), 11, 10);
    // A 12-bit angle loses its low three bits to fit nine: 1003 is stored as 125 and reads back as
    // 1000.
    putbits(p + 8, s.ballangles[0] / 8u, 21, 9);
    putbits(p + 8, s.ballvisible & 1u, 30, 1);
    putbits(p + 12, s.cursorcolour, 0, 4);
    putbits(p + 12, s.ballangles[1] / 8u, 4, 9);
    putbits(p + 12, s.ballangles[2] / 8u, 13, 9);
    // Both pair fields start as all ones, so an unpaired frame does not keep the pair of an older
    // frame in the same ring place. RPD_frame has no other flag to go by: it derives paired from
    // the first field.
    putbits(p + 12, 0x3FF, 22, 10);
    if (s.paired) {
        putbits(p + 12, s.pair[0], 22, 5);
        putbits(p + 12, s.pair[1], 27, 5);
    }
}

// Only bits 0-9 and 16-19 of a pose are recorded. They are packed together around the turnidle
// bit: pose 0x30025 with turnidle 0 becomes 0x25 | 3 << 11 = 0x1825.
uint32_t posebits(uint32_t pose)
{
    return pose & 0x3FF;
}

uint32_t poseslot(uint32_t pose)
{
    return (pose >> 16) & 0xF;
}

void writekeyactor(uint8_t* p, const ReplayActorSample& a, bool player)
{
    putbits(p, static_cast<uint32_t>(a.x), 0, 12);
    putbits(p, static_cast<uint32_t>(a.y), 12, 12);
    putbits(p, static_cast<uint32_t>(a.z), 24, 8);
    // Bit 15 belongs to none of the fields written here and is carried over, as RPB_decode does
    // too.
    const uint16_t half = static_cast<uint16_t>(BYTES_le16(p + 4) & 0x8000);
    BYTES_putle16(p + 4, half | posebits(a.pose) | (a.turnidle & 1u) << 10 | poseslot(a.pose) << 11);
    // The look-at takes the low five bits of byte 6 and leaves the upper three. Only players have
    // one; for other actors the byte is not written, and RPD_actor does not read it.
    if (player) p[6] = static_cast<uint8_t>((p[6] & 0xE0) | (a.lookat & 0x1F));
}

// The fields fill all 32 bits: steps of 6, 6 and 5 bits, then 10 pose bits, turnidle and the 4-bit
// slot. Only the position is relative; the pose is stored whole. There is no room for the look-at,
// so it changes only at key frames.
uint32_t deltaword(int32_t dx, int32_t dy, int32_t dz, const ReplayActorSample& a)
{
    return (static_cast<uint32_t>(clampi(dx, -32, 31)) & 0x3F) |
           (static_cast<uint32_t>(clampi(dy, -32, 31)) & 0x3F) << 6 |
           (static_cast<uint32_t>(clampi(dz, -16, 15)) & 0x1F) << 12 | posebits(a.pose) << 17 |
           (a.turnidle & 1u) << 27 | poseslot(a.pose) << 28;
}

} // namespace

void RPB_writeheader(uint8_t* buffer, uint32_t starttick, int32_t offence, int32_t mirrored, int32_t line,
                     int32_t firstdown, const uint16_t players[REPLAY_PLAYERS])
{
    BYTES_putle16(buffer + RPB_OFFENCE, static_cast<uint32_t>(offence));
    BYTES_putle16(buffer + RPB_MIRRORED, static_cast<uint32_t>(mirrored));
    // Window equal to next is how RPB_seek recognises an empty recording. Starting at frame 0 also
    // makes the first frame a key, so no delta is taken from an earlier play's positions.
    BYTES_putle16(buffer + RPB_WINDOW, 0);
    BYTES_putle16(buffer + RPB_NEXT, 0);
    BYTES_putle32(buffer + RPB_LINE, static_cast<uint32_t>(line));
    BYTES_putle32(buffer + RPB_FIRSTDOWN, static_cast<uint32_t>(firstdown));
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
        BYTES_putle16(buffer + RPB_PLAYERS + 2 * i, players[i]);
    BYTES_putle32(buffer + RPB_STARTTICK, starttick);
}

void RPB_writeframe(uint8_t* buffer, ReplayRecorder& rec, const ReplaySample& sample, int32_t ticks)
{
    const int32_t i = BYTES_le16(buffer + RPB_NEXT);
    writerecord(framerecord(buffer, i), sample, ticks & 0xF);
    uint8_t& carrier = buffer[RPB_CARRIER + i];
    // Bits 0-1 hold 0 or 1 for a carrier and 3 for nobody, bits 2-5 the field slot. The top two
    // bits of the byte are kept.
    carrier = sample.carrier == REPLAY_NOCARRIER ? static_cast<uint8_t>((carrier & ~3u) | 3u)
                                                 : static_cast<uint8_t>((carrier & 0xC0) | (sample.carrier & 0x3F));
    const bool key = RPB_iskey(i);
    uint8_t* facing = key ? buffer + RPB_KEYFACING + RPB_keyslot(i) * REPLAY_ACTORS
                          : buffer + RPB_DELTAFACING + RPB_deltaslot(i) * REPLAY_ACTORS;
    for (int32_t a = 0; a < REPLAY_ACTORS; ++a) {
        const ReplayActorSample& actor = sample.actors[a];
        if (key) {
            writekeyactor(buffer + RPB_KEYS + RPB_keyslot(i) * 208 + a * RPB_KEYBYTES, actor, a < REPLAY_PLAYERS);
        } else {
            uint8_t* p = buffer + RPB_DELTAS + RPB_deltaslot(i) * 104 + a * RPB_DELTABYTES;
            // The step is measured from the actor's recorded position in the previous frame, not
            // from the decoded one. A move of 40 is stored as 31, and the missing 9 stay out of
            // the decoded position until the next key frame states it in full.
            BYTES_putle32(p, deltaword(actor.x - rec.truex[a], actor.y - rec.truey[a], actor.z - rec.truez[a], actor));
        }
        // Headings are stored whole in every frame, in steps of 16: 1003 becomes 62 and reads back
        // as 992.
        facing[a] = static_cast<uint8_t>((actor.heading & 0xFFF) / 16);
        // Updated on key frames as well, since the delta that follows is taken from them.
        rec.truex[a] = actor.x;
        rec.truey[a] = actor.y;
        rec.truez[a] = actor.z;
    }
    // Window is the oldest playable frame and next the place to write. When next reaches window,
    // the coming write would destroy that key frame and the deltas resting on it, so the whole
    // group of eight is given up. On the wrap to frame 0, group 0 is about to be overwritten and
    // window goes to 8. Window thus stays a multiple of 8, as RPB_check demands.
    int32_t window = BYTES_le16(buffer + RPB_WINDOW);
    int32_t next = i + 1;
    if (i == REPLAY_FRAMES - 1) {
        next = 0;
        window = 8;
    } else if (next == window) {
        window += 8;
        if (window >= REPLAY_FRAMES) window = 8;
    }
    BYTES_putle16(buffer + RPB_NEXT, static_cast<uint32_t>(next));
    BYTES_putle16(buffer + RPB_WINDOW, static_cast<uint32_t>(window));
}

int32_t RPB_ticks(const uint8_t* buffer, int32_t frame)
{
    return static_cast<int32_t>(bits(get32(buffer + RPB_FRAMES + frame * RPB_FRAMEBYTES + 4), 25, 4));
}

void RPB_decode(const uint8_t* buffer, int32_t frame, uint8_t* out)
{
    frame = clampi(frame, 0, REPLAY_FRAMES - 1);
    std::memcpy(out + RPD_FRAME, buffer + RPB_FRAMES + frame * RPB_FRAMEBYTES, RPB_FRAMEBYTES);
    out[RPD_CARRIER] = buffer[RPB_CARRIER + frame];
    const int32_t k = RPB_keyslot(frame);
    std::memcpy(out + RPD_FACING, buffer + RPB_KEYFACING + k * REPLAY_ACTORS, REPLAY_ACTORS);
    std::memcpy(out + RPD_KEYS, buffer + RPB_KEYS + k * 208, 208);
    // Deltas build on each other and must be applied in order from the key. For frame 19 in key
    // group 2 these are 17, 18 and 19; for a key frame the loop does not run. Facings and poses
    // are simply replaced at each step.
    for (int32_t f = k * 8 + 1; f <= frame; ++f) {
        const int32_t d = RPB_deltaslot(f);
        std::memcpy(out + RPD_FACING, buffer + RPB_DELTAFACING + d * REPLAY_ACTORS, REPLAY_ACTORS);
        for (int32_t a = 0; a < REPLAY_ACTORS; ++a) {
            const uint32_t w = get32(buffer + RPB_DELTAS + d * 104 + a * RPB_DELTABYTES);
            uint8_t* key = out + RPD_KEYS + a * RPB_KEYBYTES;
            const uint32_t pos = get32(key);
            const int32_t x = RPB_signed(pos, 12) + RPB_signed(bits(w, 0, 6), 6);
            const int32_t y = RPB_signed(pos >> 12, 12) + RPB_signed(bits(w, 6, 6), 6);
            const int32_t z = RPB_signed(pos >> 24, 8) + RPB_signed(bits(w, 12, 5), 5);
            // Sums are masked back to their field widths so that a carry or a sign cannot spill
            // into the neighbouring coordinate.
            BYTES_putle32(key, (static_cast<uint32_t>(x) & 0xFFF) | (static_cast<uint32_t>(y) & 0xFFF) << 12 |
                                   (static_cast<uint32_t>(z) & 0xFF) << 24);
            const uint16_t half = static_cast<uint16_t>(BYTES_le16(key + 4) & 0x8000);
            BYTES_putle16(key + 4, half | bits(w, 17, 10) | bits(w, 27, 1) << 10 | bits(w, 28, 4) << 11);
        }
    }
}

// Works on the output of RPB_decode, where a delta frame already has the key layout. The pose slot
// moves from bit 11 back to bit 16, undoing writekeyactor.
ReplayActorSample RPD_actor(const uint8_t* decoded, int32_t actor)
{
    const uint8_t* key = decoded + RPD_KEYS + actor * RPB_KEYBYTES;
    const uint32_t pos = get32(key);
    const uint32_t pose = BYTES_le16(key + 4);
    ReplayActorSample a{};
    a.x = RPB_signed(pos, 12);
    a.y = RPB_signed(pos >> 12, 12);
    a.z = RPB_signed(pos >> 24, 8);
    a.pose = bits(pose, 0, 10) | bits(pose, 11, 4) << 16;
    a.turnidle = static_cast<uint8_t>(bits(pose, 10, 1));
    a.heading = static_cast<uint16_t>(decoded[RPD_FACING + actor] * 16);
    a.lookat = actor < REPLAY_PLAYERS ? static_cast<uint8_t>(key[6] & 0x1F) : REPLAY_NOACTOR;
    // A look-at beyond the players and the ball reads as none.
    if (a.lookat > REPLAY_LOOKBALL) a.lookat = REPLAY_NOACTOR;
    return a;
}

// Reads a pose straight from the buffer without rebuilding the frame, which works because delta
// words hold the pose whole. turnidle may be null.
uint32_t RPB_pose(const uint8_t* buffer, int32_t frame, int32_t actor, bool* turnidle)
{
    frame = clampi(frame, 0, REPLAY_FRAMES - 1);
    actor = clampi(actor, 0, REPLAY_ACTORS - 1);
    // A delta word keeps the key record's pose bits 17 places up.
    const uint32_t field = RPB_iskey(frame)
                               ? BYTES_le16(buffer + RPB_KEYS + RPB_keyslot(frame) * 208 + actor * RPB_KEYBYTES + 4)
                               : get32(buffer + RPB_DELTAS + RPB_deltaslot(frame) * 104 + actor * RPB_DELTABYTES) >> 17;
    if (turnidle != nullptr) *turnidle = bits(field, 10, 1) != 0;
    return bits(field, 0, 10) | bits(field, 11, 4) << 16;
}

void RPD_frame(const uint8_t* decoded, ReplaySample& out)
{
    const uint8_t* p = decoded + RPD_FRAME;
    const uint32_t w0 = get32(p), w1 = get32(p + 4), w2 = get32(p + 8), w3 = get32(p + 12);
    for (int32_t c = 0; c < 4; ++c)
        out.cursors[c] = static_cast<uint8_t>(bits(w0, c * 5, 5));
    for (int32_t c = 4; c < 8; ++c)
        out.cursors[c] = static_cast<uint8_t>(bits(w1, (c - 4) * 5, 5));
    out.cursors[8] = static_cast<uint8_t>(bits(w1, 20, 5));
    // An entry naming no recorded actor reads as no cursor.
    for (uint8_t& c : out.cursors)
        if (c >= REPLAY_ACTORS) c = REPLAY_NOACTOR;
    out.bally = RPB_signed(w0 >> 20, 12);
    out.ballx = RPB_signed(w2, 11);
    out.ballz = RPB_signed(w2 >> 11, 10);
    out.ballangles[0] = static_cast<uint16_t>(bits(w2, 21, 9) * 8);
    out.ballvisible = static_cast<uint8_t>(bits(w2, 30, 1));
    out.cursorcolour = static_cast<uint8_t>(bits(w3, 0, 4));
    out.ballangles[1] = static_cast<uint16_t>(bits(w3, 4, 9) * 8);
    out.ballangles[2] = static_cast<uint16_t>(bits(w3, 13, 9) * 8);
    out.pair[0] = static_cast<uint8_t>(bits(w3, 22, 5));
    out.pair[1] = static_cast<uint8_t>(bits(w3, 27, 5));
    out.paired = out.pair[0] != REPLAY_NOPAIR;
    const uint8_t carrier = decoded[RPD_CARRIER];
    // A carrier beyond the 11 field slots reads as nobody.
    out.carrier = (carrier & 3) == REPLAY_NOCARRIER || (carrier & 3) > 1 || ((carrier >> 2) & 0xF) > 10
                      ? REPLAY_NOCARRIER
                      : static_cast<uint8_t>(carrier & 0x3F);
}

// Position counts 1/256 ticks from the window frame. The walk adds up frame times until the next
// frame would pass the position; that frame and the one before form the pair.
ReplaySeek RPB_seek(const uint8_t* buffer, int32_t position)
{
    const int32_t window = BYTES_le16(buffer + RPB_WINDOW) % REPLAY_FRAMES;
    const int32_t newest = BYTES_le16(buffer + RPB_NEXT) % REPLAY_FRAMES;
    ReplaySeek s{std::max(position, 0), window, window, 0, 0};
    int32_t sum = 0;
    if (newest == window) {
        s.position = 0;
        return s;
    }
    // Bounded by the ring whatever the header says.
    for (int32_t step = 0; step < REPLAY_FRAMES; ++step) {
        const int32_t n = (s.current + 1) % REPLAY_FRAMES;
        // Next names the place still to be written, so the frame before it is the last one. There
        // the position is held to the recording's length and both halves of the pair are the same
        // frame.
        if (n == newest || n == window) {
            s.position = std::min(s.position, sum);
            s.next = s.current;
            return s;
        }
        const int32_t d = RPB_ticks(buffer, n);
        if (sum + d * 256 > s.position) {
            s.next = n;
            s.ticks = d;
            // The share of the way to the next frame, in 256ths: 300 into a step of 2 ticks (512)
            // gives 150. A step of 0 ticks never gets here, because sum does not exceed the
            // position; the walk passes over it.
            s.fraction = d == 0 ? 0 : std::min((s.position - sum) / d, 255);
            return s;
        }
        sum += d * 256;
        s.current = n;
    }
    s.position = std::min(s.position, sum);
    s.next = s.current;
    return s;
}

// Checks the header and the animation slots, not the frame records: bad cursors, look-ats and
// carriers in those are turned into none when they are unpacked. The length test comes first
// because every later read relies on it.
bool RPB_check(ByteSpan span)
{
    if (!BYTES_fits(span, 0, RPB_ANIMSLOTS + REPLAY_ANIMSLOTS * 5)) {
        APP_report("REPLAY_load - BUFFER CUT SHORT (%zu BYTES)\n", span.size);
        return false;
    }
    const uint8_t* in = span.data;
    const uint16_t offence = BYTES_le16(in + RPB_OFFENCE), mirrored = BYTES_le16(in + RPB_MIRRORED);
    if (offence > 1 || mirrored > 1) {
        APP_report("REPLAY_load - BAD SIDE %u OR MIRROR %u\n", offence, mirrored);
        return false;
    }
    const uint16_t window = BYTES_le16(in + RPB_WINDOW), next = BYTES_le16(in + RPB_NEXT);
    // Window must be a multiple of 8 so that playback starts on a key frame.
    if (next >= REPLAY_FRAMES || window >= REPLAY_FRAMES || window % 8 != 0) {
        APP_report("REPLAY_load - BAD WINDOW %u OR NEXT FRAME %u\n", window, next);
        return false;
    }
    // The line and the first-down marker are field spots (12.20 yards), held
    // to the end lines as the saved game's spots are: the viewer places the
    // markers from them, mirrored, and ten yards back from the first down.
    for (const uint32_t at : {RPB_LINE, RPB_FIRSTDOWN}) {
        const auto spot = static_cast<int32_t>(BYTES_le32(in + at));
        if (spot < -SPOTLIMIT || spot > SPOTLIMIT) {
            APP_report("REPLAY_load - SPOT %d AT %u OFF THE FIELD\n", spot, at);
            return false;
        }
    }
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
        const uint16_t id = BYTES_le16(in + RPB_PLAYERS + 2 * i);
        // Player ids are roster slots 0-54, or 0xFFFF for an empty place.
        if (id >= 55 && id != 0xFFFF) {
            APP_report("REPLAY_load - BAD PLAYER %u AT %d\n", id, i);
            return false;
        }
    }
    // Each animation slot names a bank of the animation archive, or none.
    for (int32_t s = 0; s < REPLAY_ANIMSLOTS; ++s) {
        const uint16_t bank = BYTES_le16(in + RPB_ANIMSLOTS + 5 * s);
        if (bank != ANIM_NOBANK && bank >= ANIM_DIRECTORYBYTES / ARC_ENTRYBYTES) {
            APP_report("REPLAY_load - UNKNOWN BANK %u IN SLOT %d\n", bank, s);
            return false;
        }
    }
    return true;
}

bool REPLAY_checkfile(const uint8_t* chunk, uint32_t size)
{
    // Both spans below have fixed sizes, so the length must be known first. A longer chunk passes
    // and its extra bytes are ignored.
    if (chunk == nullptr || size < REPLAY_FILEBYTES) {
        APP_report("REPLAY_load - FILE CUT SHORT (%u BYTES)\n", chunk == nullptr ? 0u : size);
        return false;
    }
    return GAME_checkimage({chunk, SAVEDGAME_BYTES}) && RPB_check({chunk + SAVEDGAME_BYTES, REPLAY_BUFFERBYTES});
}

// Turns the shorter way round the 4096-step circle. From 4000 to 100 the difference is 196, not
// -3900, so fraction 128 gives 4098, wrapped to 2. An exact half turn goes downwards.
int32_t RPB_blendangle(int32_t a, int32_t b, int32_t fraction)
{
    int32_t diff = (b - a) & 0xFFF;
    if (diff >= 2048) diff -= 4096;
    return (a + diff * fraction / 256) & 0xFFF;
}
