// The animation script interpreter: every character steps through the words
// of its clip (pose frames and opcodes) by the time of each frame, keeping a
// current and a previous pose and the blend weight between them.
#include "graphics/object.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/anim.h"
#include "scene/animint.h"
#include "scene/uniform.h"

namespace {

// Plays clips by reading 16-bit script words against a countdown kept in each character's
// CharacterAnimState. ANIM_play gathers a key's variants, lets a selector pick one and hands it to
// ANIM_startclip, which stores the script's place and calls ANIM_advance at once so that a first
// pose is set. After that ANIM_update moves the characters of a layer on: it repairs missing
// poses, advances the scripts, then delivers the queued event bytes. The state names slots of the
// bank cache, so changes of its current and previous slot go together with anim_moveuser to keep
// the user counts right.
constexpr uint16_t OP_RESTART = 0x81;
constexpr uint16_t OP_FLAG = 0x82;
constexpr uint16_t OP_MOVE = 0x83;
constexpr uint16_t OP_EVENT = 0x86;
constexpr uint16_t OP_CUE = 0x87;
constexpr uint16_t OP_RANDOMDELAY = 0x88;
constexpr uint16_t OP_LOOP = 0x89;
constexpr uint16_t OP_MARK = 0x8A;
constexpr uint16_t OP_FLAG6 = 0x8C;
constexpr uint16_t OP_TURN = 0xB9;
constexpr uint16_t OP_STOPTURN = 0xBA;
constexpr uint16_t OP_MOVESCALE = 0xBB;
constexpr uint16_t OP_TIMED = 0xBC;
constexpr uint16_t OP_DOUBLE = 0xBD;
constexpr uint16_t OP_CLEARFLAG0 = 0xBE;
constexpr uint16_t OP_END = 0xBF;
constexpr uint32_t WORDMARGIN = 16; // words an advance may read beyond twice the script's length

// One queue serves all characters; ANIM_update empties it.
uint8_t events[ANIM_EVENTS];
uint32_t eventcount = 0;
AnimEventRoutine eventroutine = nullptr;

// The script of a state as a checked view; empty when the script's bank has
// left its slot.
struct Script {
    BankView bank;
    uint32_t at = 0;
    uint32_t words = 0;
    bool valid() const { return words > 0; }
    // Past the bank's end a script reads as its end word.
    int16_t word(uint32_t i) const { return i < words ? bank.s16(at + 2 * i) : static_cast<int16_t>(0xBF00); }
    // Word 0 is a header, not a step: 0x0320 means group 3 and a frame time of 32, which is two
    // ticks of ANIM_update.
    uint16_t frametime() const { return static_cast<uint16_t>(word(0) & 0xFF); }
    uint8_t group() const { return static_cast<uint8_t>(static_cast<uint16_t>(word(0)) >> 8); }
};

Script scriptat(uint32_t slot, uint32_t offset)
{
    Script s;
    s.bank = anim_bank(slot);
    s.at = offset;
    // Offset 0 stands for no script and gives zero words, which makes the result invalid.
    s.words = offset != 0 ? anim_scriptwords(s.bank, offset) : 0;
    return s;
}

Script scriptof(const CharacterAnimState& state)
{
    // The slot may have been recycled since the clip started. The bank number noted at the start
    // is compared, as the old offset would point at unrelated bytes in another bank.
    if (!anim_slotready(state.scriptslot) || ANIM_slots[state.scriptslot].bank != state.scriptbank) return {};
    return scriptat(state.scriptslot, state.script);
}

uint16_t opcodeof(int16_t word)
{
    // A negative word holds the opcode in its high byte and an argument in its low byte. The mask
    // drops bit 6, so 0x81 and 0xC1 are the same opcode.
    return static_cast<uint16_t>((static_cast<uint16_t>(word) >> 8) & 0xBF);
}

// The words up to the first restart or end, and the frame time they take.
void measure(const Script& script, uint32_t* length, uint32_t* timed)
{
    uint32_t i = 1;
    *timed = 0;
    // Counts one straight pass: loops are not unrolled and random delays are left out. The words
    // header, frame, OP_DOUBLE, frame, OP_MOVE, data, OP_END give a length of 7 and 3 timed steps,
    // which at frame time 32 is a duration of 96.
    for (; i < script.words; ++i) {
        const int16_t w = script.word(i);
        if (w >= 0) {
            ++*timed;
            continue;
        }
        const uint16_t op = opcodeof(w);
        if (op == OP_RESTART || op == OP_END) break;
        if (op == OP_TIMED || op == OP_DOUBLE) ++*timed;
        // The word after OP_MOVE is data and could pass for a frame or an opcode, so it is
        // skipped.
        if (op == OP_MOVE) ++i;
    }
    *length = i + 1;
}

uint32_t duration(const Script& script)
{
    uint32_t length = 0;
    uint32_t timed = 0;
    measure(script, &length, &timed);
    return script.frametime() * timed;
}

void posestep(CharacterAnimState& st, uint16_t frame)
{
    // A clip that has just started has no frame of its own yet. The previous pose then stays the
    // last one of the old clip, and the new clip blends in from it.
    if (st.frame != ANIM_NOFRAME) {
        st.prevframe = st.frame;
        anim_moveuser(st.prevslot, st.slot);
        st.prevslot = st.slot;
    }
    st.frame = frame;
    // The turn takes effect together with a new frame. The previous pose is set to that same
    // frame, so nothing blends across the change of heading. The heading wraps at 4096: 4000 + 200
    // becomes 104. ANIMF_TURNED stays set until the next pose step without a turn.
    if ((st.flags & ANIMF_TURNPENDING) != 0) {
        anim_moveuser(st.prevslot, st.slot);
        st.prevslot = st.slot;
        st.prevframe = frame;
        st.heading = static_cast<uint16_t>((st.heading + st.turnstep) & 0xFFF);
        st.flags = static_cast<uint8_t>((st.flags & ~ANIMF_TURNPENDING) | ANIMF_TURNED);
    } else {
        st.flags &= static_cast<uint8_t>(~ANIMF_TURNED);
    }
}

void move(DisplayObject* character, int32_t dx, int32_t dy, int32_t dz)
{
    CharacterHead* head = static_cast<CharacterHead*>(character->instance);
    const FixVec vector = {dx * 4096, dy * 4096, dz * 4096};
    const uint16_t scale = head->scale;
    const uint16_t skeleton = head->anim.skeleton;
    // The movement scale stands in only while the offset is worked out. The character's own scale
    // is put back right after, so its size does not change.
    if ((head->anim.flags & ANIMF_MOVESCALE) != 0 && skeleton < 2) head->scale = ANIM_skeletons[skeleton].movescale;
    FixVec at = vector;
    UNI_figureoffset(character, &at);
    head->scale = scale;
    character->x = at.x;
    character->y = at.y;
    character->z = at.z;
}

void hold(DisplayObject* character, CharacterAnimState& st)
{
    character->scriptflags &= static_cast<uint8_t>(~OBJ_SCRIPTPLAYING);
    // ANIM_HELD marks a stopped clip and is no time: ANIM_advance counts down only values below
    // it.
    st.remaining = ANIM_HELD;
}

void posemove(CharacterAnimState& st)
{
    anim_moveuser(st.prevslot, st.slot);
    st.prevslot = st.slot;
    st.prevframe = st.frame;
}

} // namespace

CharacterAnimState* ANIM_characterstate(DisplayObject* character)
{
    // Works only for objects whose instance is a CharacterHead; nothing here checks that.
    // ANIM_update tests the object type before it comes here.
    return &static_cast<CharacterHead*>(character->instance)->anim;
}

void ANIM_advance(DisplayObject* character, uint16_t time)
{
    CharacterAnimState& st = *ANIM_characterstate(character);
    const Script script = scriptof(st);
    if (!script.valid()) return;
    if (st.remaining < ANIM_HELD) {
        // Time overshot stays as a negative remainder and is paid by the following words. With 10
        // left, a frame time of 32 and 48 passing, the remainder is -38; one frame brings it to -6
        // and the next to 26, so the second frame is shown.
        st.remaining = static_cast<int16_t>(st.remaining - time);
        if (st.remaining <= 0) {
            st.speed = 1;
            int32_t randomextra = 0;
            int32_t doubleextra = 0;
            uint32_t length = 0;
            uint32_t timed = 0;
            measure(script, &length, &timed);
            // Restarts, jumps and many opcodes cost no time, so a script without timed words would
            // loop here forever. The limit stops it and holds the clip.
            const uint32_t budget = 2 * length + WORDMARGIN;
            uint32_t read = 0;
            for (;;) {
                if (++read > budget) {
                    APP_report("ANIM_advance - SCRIPT DOES NOT END\n");
                    hold(character, st);
                    break;
                }
                // The position moves before the read, so a position of 0 leads to word 1 and the
                // header is never run as a step.
                st.position = static_cast<uint16_t>(st.position + 1);
                const int16_t w = script.word(st.position);
                int32_t cost = st.frametime;
                if (w >= 0) {
                    posestep(st, static_cast<uint16_t>(w));
                    cost += doubleextra;
                } else {
                    const uint8_t a = static_cast<uint8_t>(w);
                    const uint16_t op = opcodeof(w);
                    switch (op) {
                    case OP_RESTART:
                        st.cliptime = 0;
                        st.position = 0;
                        cost = 0;
                        break;
                    case OP_FLAG:
                        // The argument's low two bits choose one of bits 2 to 5, so argument 1
                        // sets 0x08.
                        character->scriptflags |= static_cast<uint8_t>(1u << (2 + (a & 3)));
                        cost = 0;
                        break;
                    case OP_MOVE: {
                        // The movement takes two words: the argument is x, and the next word holds
                        // y in its high byte and z in its low byte, all signed. 0x8302 followed by
                        // 0xFF00 moves by 2, -1, 0.
                        st.position = static_cast<uint16_t>(st.position + 1);
                        const uint16_t next = static_cast<uint16_t>(script.word(st.position));
                        move(character, static_cast<int8_t>(a), static_cast<int8_t>(next >> 8),
                             static_cast<int8_t>(next & 0xFF));
                        cost = 0;
                        break;
                    }
                    case 0x84:
                    case 0x85:
                        cost = 0;
                        break;
                    case OP_EVENT:
                        // Events beyond ANIM_EVENTS in one update are dropped.
                        if (eventcount < ANIM_EVENTS) events[eventcount++] = a;
                        cost = 0;
                        break;
                    case OP_CUE:
                        ANIM_cuehook(a);
                        cost = 0;
                        break;
                    case OP_RANDOMDELAY:
                        // The delay is kept apart from the cost and added after the loop, so it
                        // lengthens the pose reached without counting in cliptime. An argument of
                        // 10 gives 160, ten ticks, plus the random part.
                        randomextra = static_cast<int32_t>((a + RAND_range(a >> 1)) * 16);
                        cost = 0;
                        break;
                    case OP_LOOP: {
                        const uint32_t r = a >> 4;
                        if (r < 2) {
                            AnimLoop& loop = st.loops[r];
                            // The high four bits of the argument name the loop and the low four
                            // hold its count. The first arrival sets the count and jumps; later
                            // ones jump while the count lasts. Argument 0x13 on loop 1 jumps once
                            // on arrival and three times more, so the body plays five times in
                            // all.
                            if (loop.seen != st.position) {
                                loop.seen = st.position;
                                loop.count = a & 0x0F;
                                st.position = loop.start;
                            } else if (loop.count > 0) {
                                --loop.count;
                                st.position = loop.start;
                            }
                        }
                        cost = 0;
                        break;
                    }
                    case OP_MARK:
                        // A jump back lands on this word and the next read is the one after it, so
                        // the mark does not run again within its loop. Passing the mark anew
                        // resets seen, which lets the loop word count afresh.
                        if (a < 2) st.loops[a].start = st.loops[a].seen = st.position;
                        cost = 0;
                        break;
                    case OP_FLAG6:
                        character->scriptflags |= 0x40;
                        cost = 0;
                        break;
                    case OP_TURN:
                        st.turnstep = static_cast<uint16_t>(a * 16);
                        st.flags |= ANIMF_TURNPENDING;
                        cost = 0;
                        break;
                    case OP_STOPTURN:
                        // The pending flag is set here too, so the next frame takes the turn path
                        // with a step of 0 and appears without a blend.
                        st.turnstep = 0;
                        st.flags |= ANIMF_TURNPENDING;
                        cost = 0;
                        break;
                    case OP_MOVESCALE:
                        st.flags |= ANIMF_MOVESCALE;
                        cost = 0;
                        break;
                    case OP_DOUBLE:
                        // Lengthens the next pose and doubles speed to match, so its blend runs
                        // over the whole time: at frame time 32 the pose costs 64 and the blend
                        // divides by 32 * 2.
                        doubleextra += st.frametime;
                        st.speed = static_cast<uint16_t>(st.speed * 2);
                        cost = 0;
                        break;
                    case OP_CLEARFLAG0:
                        character->scriptflags &= static_cast<uint8_t>(~0x01u);
                        cost = 0;
                        break;
                    case OP_END:
                        hold(character, st);
                        // Stepping back leaves the end word as the next one to be read.
                        st.position = static_cast<uint16_t>(st.position - 1);
                        break;
                    default: // holds the pose for one frame time
                        break;
                    }
                }
                st.remaining = static_cast<int16_t>(st.remaining + cost);
                st.cliptime = static_cast<uint16_t>(st.cliptime + cost);
                if (st.remaining > 0) break;
            }
            // A held clip stays held: the delay would carry it past the word's range.
            if (st.remaining < ANIM_HELD) {
                const int32_t total = st.remaining + randomextra;
                // The cap stays one below the mark, or a long delay would read as a held clip.
                st.remaining = static_cast<int16_t>(total < ANIM_HELD ? total : ANIM_HELD - 1);
            }
        }
    }
    if (st.remaining >= ANIM_HELD) {
        st.blend = st.speed;
        // While held, the previous pose is made the same as the current one, so there is nothing
        // left to blend between.
        posemove(st);
        return;
    }
    const int32_t d = st.frametime * st.speed;
    // The weight rises from 0 to 4096 as the time runs out: with 8 of 32 left it is 4096 - 1024 =
    // 3072. While a random delay keeps remaining above one step it stays 0, and the d == 0 test
    // prevents a division by zero.
    st.blend = static_cast<uint16_t>(st.remaining > d || d == 0 ? 0 : 4096 - (st.remaining * 4096) / d);
}

int32_t ANIM_startclip(DisplayObject* character, uint32_t slot, uint32_t key, uint32_t variant)
{
    const uint32_t clip = anim_findclip(slot, key);
    const BankView bank = anim_bank(slot);
    const uint32_t variants = bank.u32(clip + 8);
    // An unready slot or an unknown key gives clip 0. The reads above are bounded, so the test may
    // come after them, and the character has not been touched yet.
    if (clip == 0 || variant >= bank.u32(variants)) return 0;
    const uint32_t scriptindex = bank.u16(variants + 4 + ANIM_VARIANTBYTES * variant);
    const uint32_t offset = bank.u32(bank.u32(BANK_SCRIPTS) + 4 + 4 * scriptindex);
    const Script next = scriptat(slot, offset);
    CharacterAnimState& st = *ANIM_characterstate(character);
    character->scriptflags |= OBJ_SCRIPTPLAYING;
    st.spare32 = 0;
    st.spare16 = 0;
    st.loops[0] = st.loops[1] = {0, 0, 1};
    st.flags &= static_cast<uint8_t>(~ANIMF_MOVESCALE);
    st.speed = 1;
    // The old script must be looked up before the fields below are overwritten, since its duration
    // sets the entry point.
    const Script old = scriptof(st);
    const bool continuing = old.valid() && old.group() != 0 && old.group() == next.group();
    // Starting the script that is already playing does not rewind it, provided it has a nonzero
    // group; the key is stored and the position and time stay.
    if (continuing && st.scriptslot == slot && st.script == offset) {
        st.key = static_cast<uint16_t>(key);
        return 1;
    }
    uint32_t p = 0;
    if (continuing) {
        const uint32_t before = duration(old);
        // Between clips of one group the relative place is kept: 48 into a clip of 96 enters a
        // clip of 64 at 32. The result is capped because ANIM_advance takes 16 bits.
        if (before != 0) p = st.cliptime * duration(next) / before;
        if (p > 0xFFFF) p = 0xFFFF;
    }
    st.position = 0;
    st.remaining = 0;
    st.cliptime = 0;
    st.frametime = next.frametime();
    // The old pose becomes the previous one before slot and frame are replaced. ANIM_NOFRAME then
    // tells posestep to leave it alone.
    posemove(st);
    anim_moveuser(st.slot, static_cast<uint16_t>(slot));
    st.slot = static_cast<uint16_t>(slot);
    st.frame = ANIM_NOFRAME;
    st.scriptslot = static_cast<uint16_t>(slot);
    st.scriptbank = ANIM_slots[slot].bank;
    st.script = offset;
    // With remaining at 0, even a time of 0 makes the advance read words, so the clip has its
    // first frame before this returns.
    ANIM_advance(character, static_cast<uint16_t>(p));
    st.key = static_cast<uint16_t>(key);
    return 1;
}

int32_t ANIM_play(DisplayObject* character, int32_t key, const AnimContext* context)
{
    const AnimVariantList* list = ANIM_variants(character, static_cast<uint32_t>(key));
    if (list->count == 0) return 0;
    // The selector works on a copy, so whatever it writes does not reach the caller's context.
    AnimContext copy = context != nullptr ? *context : AnimContext{nullptr, 0, {-1, -1, -1, -1}};
    const uint16_t skeleton = ANIM_characterstate(character)->skeleton;
    const int32_t chosen = anim_selector(skeleton, static_cast<uint32_t>(key))(list, &copy);
    // A selector can refuse to play by answering a negative number; an index past the list counts
    // the same.
    if (chosen < 0 || chosen >= list->count) return 0;
    if (copy.actor != nullptr && ANIM_actorhooks.setkey != nullptr)
        ANIM_actorhooks.setkey(copy.actor, ANIM_variantbytes(list->items[chosen]) + 4);
    uint32_t slot = 0;
    uint32_t variant = 0;
    // Depends on the offsets ANIM_variants left in the slots for this key, so another call to it
    // between these steps would give the wrong slot.
    ANIM_variantslot(static_cast<uint32_t>(chosen), &slot, &variant);
    return ANIM_startclip(character, slot, static_cast<uint32_t>(key), variant);
}

// Takes the first variant listed, without selector or actor hook.
void ANIM_playdirect(DisplayObject* character, int32_t key)
{
    const AnimVariantList* list = ANIM_variants(character, static_cast<uint32_t>(key));
    if (list->count == 0) return;
    ANIM_startclip(character, list->items[0].slot, static_cast<uint32_t>(key), list->items[0].index);
}

void ANIM_setspeed(DisplayObject* character, int32_t speed)
{
    CharacterAnimState& st = *ANIM_characterstate(character);
    const Script script = scriptof(st);
    if (!script.valid()) return;
    // The speed is 16.16 fixed point. 0x10000 keeps the script's frame time, 0x18000 halves 32 to
    // 16, 0 doubles it, and 0x20000 or more gives 0. It starts from the script's own time, so
    // repeated calls do not add up.
    int64_t time = (int64_t{script.frametime()} * (0x20000 - int64_t{speed})) >> 16;
    time = time < 0 ? 0 : time > 0xFFFF ? 0xFFFF : time;
    const uint32_t old = st.frametime;
    st.frametime = static_cast<uint16_t>(time);
    if (old == 0) return;
    // Elapsed and remaining time are scaled by the same ratio, so the clip keeps its relative
    // place. The test above prevents a division by a frame time of 0.
    st.cliptime = static_cast<uint16_t>(st.cliptime * time / old);
    // A held clip keeps its mark.
    if (st.remaining < ANIM_HELD) {
        const int64_t remaining = st.remaining * time / static_cast<int64_t>(old);
        st.remaining = static_cast<int16_t>(remaining < ANIM_HELD ? remaining : ANIM_HELD - 1);
    }
}

void ANIM_setevents(AnimEventRoutine routine)
{
    eventroutine = routine;
}

uint32_t ANIM_eventcount()
{
    return eventcount;
}

void anim_clearevents()
{
    eventcount = 0;
}

void ANIM_cuehook(uint8_t) {}

void ANIM_update(DisplayLayer* layer, uint32_t ticks)
{
    for (DisplayObject* object = layer != nullptr ? layer->first : nullptr; object != nullptr; object = object->next) {
        if (object->type != ANIM_CHARACTERTYPE) continue;
        // Repair comes before the advance, which then works from a state whose bank is in place
        // where one could be found.
        ANIM_refreshpose(object);
        ANIM_advance(object, static_cast<uint16_t>(ticks * 16));
    }
    if (eventroutine != nullptr)
        for (uint32_t i = eventcount; i > 0; --i)
            eventroutine(events[i - 1]);
    eventcount = 0;
}

void ANIM_refreshpose(DisplayObject* character)
{
    CharacterAnimState& st = *ANIM_characterstate(character);
    // A pose becomes invalid when its bank has left the slot. The skeleton's default clip is
    // started from its home bank, but only if that bank is ready and made for the same skeleton.
    if (!anim_posevalid(st.slot, st.frame) && st.skeleton < 2) {
        const SkeletonRecord& skeleton = ANIM_skeletons[st.skeleton];
        for (uint32_t s = 0; s < ANIM_slotcount; ++s)
            if (anim_slotready(s) && anim_bank(s).u16(BANK_SKELETON) == st.skeleton &&
                ANIM_slots[s].bank == skeleton.homebank) {
                ANIM_startclip(character, s, skeleton.defaultkey, 0);
                break;
            }
    }
    // The previous pose is only a blend source, so frame 0 of the first ready slot will do, and
    // its use is moved along.
    if (!anim_posevalid(st.prevslot, st.prevframe)) {
        for (uint32_t s = 0; s < ANIM_slotcount; ++s)
            if (anim_slotready(s)) {
                anim_moveuser(st.prevslot, static_cast<uint16_t>(s));
                st.prevslot = static_cast<uint16_t>(s);
                st.prevframe = 0;
                break;
            }
    }
}

void ANIM_initcharacter(DisplayObject* character)
{
    CharacterAnimState& st = *ANIM_characterstate(character);
    st = {};
    // The slots start as none so that ANIM_startclip does not release uses this character never
    // had.
    st.slot = st.prevslot = ANIM_NOSLOT;
    st.frame = st.prevframe = ANIM_NOFRAME;
    st.scriptslot = ANIM_NOSLOT;
    st.speed = 1;
    const uint32_t first = ANIM_fixedslots();
    if (anim_slotready(first)) {
        const BankView bank = anim_bank(first);
        const uint32_t clips = bank.u32(BANK_CLIPS);
        if (bank.u32(clips) > 0) ANIM_startclip(character, first, bank.u16(clips + 4), 0);
    }
    // The previous pose starts equal to the current one, so the first clip has no invalid pose to
    // blend from. The call to anim_moveuser below counts its use of the slot.
    st.prevslot = st.slot;
    st.prevframe = st.frame;
    anim_moveuser(ANIM_NOSLOT, st.slot);
    st.skeleton = 0;
    st.flags = 0;
}
