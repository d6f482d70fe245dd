// The move scripts of sprite figures: starting a sequence (with the phase
// carried over between the variants of a run), and the interpreter that shows
// frames for their durations, moves and turns the figure and raises signals.
#include "graphics/object.h"
#include "graphics/sprite.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/fixmath.h"
#include "scene/uniform.h"
#include "scene/view.h"

namespace {

// Plays the move scripts of sprite figures, a sequence being a header word followed by 16-bit
// codes. SPR_setanimation picks the sequence and sets up the SpriteScript in the object's
// instance; SPR_runscript then charges ticks against it and calls SPR_execute until a frame has
// time left or the sequence ends. Codes change the object's frame value, position and script flags
// directly. Directions depend on SPR_view, shared by all figures, so SPR_setview has to be called
// before the scripts of a view are run.
Viewport* SPR_view = nullptr;

// Codes a call may run without taking time before its sequence is ended.
constexpr uint32_t SPR_IDLECODES = 256;
// Codes the duration walk reads at most.
constexpr uint32_t SPR_WALKCODES = 4096;
// A word read beyond the entry ends the sequence.
constexpr uint32_t SPR_OUTSIDE = 0x10000;

// Valid only for objects whose instance begins with a SpriteScript; neither the type nor a null
// instance is tested here.
SpriteScript* SPR_script(DisplayObject* object)
{
    return static_cast<SpriteScript*>(object->instance);
}

// Word n of the sequence at offset; SPR_OUTSIDE beyond the entry.
uint32_t SPR_word(const SpriteSet* set, uint32_t sequence, uint32_t n)
{
    // Computed in 64 bits so that the sum cannot wrap past the size test. The value for outside is
    // 0x10000, which no 16-bit word can equal.
    uint64_t at = uint64_t{sequence} + uint64_t{n} * 2;
    if (!set || at + 2 > set->size) return SPR_OUTSIDE;
    return BYTES_le16(set->data + at);
}

uint32_t SPR_flipped()
{
    return SPR_view && VIEW_isflipped(SPR_view);
}

uint16_t SPR_viewheading()
{
    return SPR_view ? SPR_view->anglez : 0;
}

// Adds modulo 2^32 through unsigned values, since signed overflow would be undefined; of b only
// the low 32 bits count.
int32_t SPR_add(int32_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The ticks of a sequence from its first code up to its first jump, marker
// or stop, starting with the given duration.
uint32_t SPR_walk(const SpriteSet* set, uint32_t sequence, uint32_t duration)
{
    uint32_t total = 0;
    // Word 0 is the header, so the codes start at word 1.
    uint32_t n = 1;
    // The step limit bounds the walk through a long run of codes. With duration 4, the codes
    // frame, frame, 0xC006, frame, 0x8100 give 4 + 4 + 6 = 14 ticks.
    for (uint32_t step = 0; step < SPR_WALKCODES; step++) {
        uint32_t code = SPR_word(set, sequence, n);
        if (code == SPR_OUTSIDE) break;
        uint32_t high = code >> 8;
        if (code < 0x4000)
            total += duration;
        else if (code >= 0xC000)
            duration = code & 0x3FFF;
        else if (high == 0x81 || high == 0x84 || high == 0xBE || high == 0xBF)
            break;
        // Code 0x91 carries a second word of operands, which must not be read as a code.
        n += high == 0x91 ? 2 : 1;
    }
    return total;
}

// Sequence 0 is what ends the loop in SPR_runscript. The set stays current, so another sequence
// can be started; clear names the script flags to drop.
void SPR_stop(DisplayObject* object, SpriteScript* script, uint8_t clear)
{
    script->sequence = 0;
    script->elapsed = 0;
    script->remaining = 1;
    object->scriptflags &= static_cast<uint8_t>(~clear);
}

void SPR_move(DisplayObject* object, int32_t distance, int32_t angle)
{
    object->x = SPR_add(object->x, int64_t{distance} * FIX_cos(angle) * 16);
    object->y = SPR_add(object->y, int64_t{distance} * FIX_sin(angle) * 16);
}

// Runs one code; false when the code took no time.
bool SPR_execute(DisplayObject* object, SpriteScript* script)
{
    const SpriteSet* set = script->set;
    // The position counts the words already passed after the header, so the next code is one
    // further on.
    uint32_t code = SPR_word(set, script->sequence, uint32_t{script->position} + 1);
    if (code == SPR_OUTSIDE) {
        APP_report("SPR_runscript - SEQUENCE RUNS OUT OF ITS SET\n");
        SPR_stop(object, script, SPR_STARTED);
        return false;
    }
    if (code < 0x4000) {
        object->value = static_cast<int32_t>(code);
        script->position++;
        // The duration is added rather than stored, so ticks overrun by the last frame are taken
        // from this one: -2 left and a duration of 5 leave 3.
        script->remaining = static_cast<int16_t>(script->remaining + script->duration);
        return script->duration != 0;
    }
    if (code >= 0xC000) {
        script->duration = static_cast<uint16_t>(code & 0x3FFF);
        script->position++;
        return false;
    }
    // The low byte is a signed operand: 0xFE is -2.
    const int32_t nn = static_cast<int8_t>(code & 0xFF);
    const uint32_t flipped = SPR_flipped();
    const int32_t heading = SPR_viewheading();
    switch (code >> 8) {
    // The operand is a position, not a word number: 0x8100 goes on with word 1, the first code
    // after the header.
    case 0x81:
        script->elapsed = 0;
        script->position = static_cast<uint16_t>(code & 0xFF);
        break;
    case 0x82:
        script->position++;
        // The low two bits choose one of the SPR_SIGNALS bits: 0x8203 sets bit 5. Signals are only
        // added here, never cleared.
        object->scriptflags |= static_cast<uint8_t>(1u << ((code & 3) + 2));
        break;
    case 0x84:
    case 0x92:
        script->position++;
        break;
    case 0x85:
        // Angles have 4096 steps to the turn, so a flipped view turns the movement by half a turn
        // (0x800).
        SPR_move(object, nn, (flipped ? 0x800 : 0) - heading);
        script->position++;
        break;
    case 0x86:
        // Eight directions of 512 steps, plus 256 for half a direction. With view heading 0,
        // 0x8602 gives 1280, or 3328 when flipped.
        script->heading = static_cast<uint16_t>(heading + 512 * ((code & 7) + (flipped ? 4 : 0)) + 256);
        script->position++;
        break;
    case 0x87:
        // Moves at a quarter turn to code 0x85, to the opposite side in a flipped view.
        SPR_move(object, nn, (flipped ? 0x400 : 0xC00) - heading);
        script->position++;
        break;
    case 0x88:
        // Added to the coordinate as it stands, without the view's heading or the scaling of
        // SPR_move.
        object->x = SPR_add(object->x, nn);
        script->position++;
        break;
    case 0x89:
        object->y = SPR_add(object->y, nn);
        script->position++;
        break;
    case 0x91: {
        uint32_t w = SPR_word(set, script->sequence, uint32_t{script->position} + 2);
        if (w == SPR_OUTSIDE) {
            APP_report("SPR_runscript - SEQUENCE RUNS OUT OF ITS SET\n");
            SPR_stop(object, script, SPR_STARTED);
            return false;
        }
        // Three signed bytes, one from the code and two from the next word: 0x91FE with 0x0305
        // gives -2, 3, 5. UNI_figureoffset works on the vector in place, and its result replaces
        // the object's position.
        FixVec offset = {nn, static_cast<int8_t>(w >> 8), static_cast<int8_t>(w & 0xFF)};
        UNI_figureoffset(object, &offset);
        object->x = offset.x;
        object->y = offset.y;
        object->z = offset.z;
        script->position = static_cast<uint16_t>(script->position + 2);
        break;
    }
    case 0xBE:
        // Clears the running flag as well, which code 0xBF leaves set.
        SPR_stop(object, script, SPR_RUNNING | SPR_STARTED);
        break;
    case 0xBF:
        SPR_stop(object, script, SPR_STARTED);
        break;
    default:
        // Not a code of the scripts: stepped over, reported once per set.
        if (set && !set->reported) {
            APP_report("SPR_runscript - UNKNOWN CODE %04X\n", code);
            const_cast<SpriteSet*>(set)->reported = 1;
        }
        script->position++;
        break;
    }
    return false;
}

// Makes the set current in the figure's script.
void SPR_makecurrent(SpriteScript* script, const SpriteSet* set)
{
    // A sequence is an offset into its own set, so it has to be dropped with the old set; the next
    // SPR_setanimation then starts afresh.
    script->set = set;
    script->position = 0;
    script->spare = 0;
    script->sequence = 0;
}

} // namespace

void SPR_setview(Viewport* view)
{
    SPR_view = view;
}

uint32_t SPR_setset(DisplayObject* object, uint32_t id)
{
    if (id >= 1024) return 0;
    SpriteScript* script = SPR_script(object);
    const SpriteSet* set = SPR_setforid(id);
    // Setting the same set again leaves a running sequence alone. An id whose register is empty
    // keeps the present set, and the result then tells whether there is one.
    if (set && set != script->set) SPR_makecurrent(script, set);
    return script->set ? 1 : 0;
}

void SPR_setanimation(DisplayObject* object, uint32_t id)
{
    SpriteScript* script = SPR_script(object);
    const SpriteSet* set = SPR_setforid(id);
    if (set && set != script->set) SPR_makecurrent(script, set);

    uint32_t newid = 0, sequence = 0;
    if (!SPR_sequence(script->set, id & 0xFF, &newid, &sequence)) {
        APP_report("SPR_setanimation - NO SEQUENCE %X\n", id);
        return;
    }
    const uint32_t header = SPR_word(script->set, sequence, 0);
    // The header's high byte is a group and its low byte the starting duration. Sequences of one
    // nonzero group hand their phase on; group 0 always starts afresh.
    const uint32_t group = header >> 8;
    const uint32_t oldheader = script->sequence ? SPR_word(script->set, script->sequence, 0) : 0;
    bool fresh = !script->sequence || group == 0 || (oldheader >> 8) != group;
    uint32_t oldtotal = 0;
    if (!fresh && sequence != script->sequence) {
        uint32_t duration = script->duration ? script->duration : (oldheader & 0xFF);
        oldtotal = SPR_walk(script->set, script->sequence, duration);
        // An old sequence of no time gives no phase to carry.
        fresh = oldtotal == 0;
    }
    if (fresh) {
        script->sequence = sequence;
        script->position = 0;
        script->remaining = 0;
        script->elapsed = 0;
        script->duration = static_cast<uint16_t>(header & 0xFF);
        script->animation = static_cast<uint16_t>(id);
        object->scriptflags |= SPR_STARTED;
        return;
    }
    // A sequence of a nonzero group asked for again simply runs on. This must return before the
    // division below, because oldtotal is still 0 in that case.
    if (sequence == script->sequence) return;

    const uint32_t newtotal = SPR_walk(script->set, sequence, header & 0xFF);
    // Keeps the same share of the sequence done: 6 ticks into 24 become 8 ticks into 32.
    const int32_t elapsed = static_cast<int32_t>(int64_t{script->elapsed} * newtotal / oldtotal);
    script->sequence = sequence;
    script->position = 1;
    script->remaining = 0;
    script->duration = static_cast<uint16_t>(header & 0xFF);
    script->animation = static_cast<uint16_t>(id);
    script->elapsed = static_cast<int16_t>(elapsed);
    if (script->elapsed != 0) {
        // SPR_runscript adds the ticks to elapsed itself, so leaving the value in place would
        // count them twice.
        script->elapsed = 0;
        SPR_runscript(object, elapsed);
    }
}

void SPR_setsequenceset(DisplayObject* object, const SpriteSet* set, uint32_t id, int16_t remaining)
{
    SpriteScript* script = SPR_script(object);
    if (set && set != script->set) SPR_makecurrent(script, set);
    SPR_setanimation(object, id);
    // Has to follow SPR_setanimation, which sets remaining to 0 on a start. After the single tick
    // below, 1 runs the first code at once and 5 leaves 4 ticks to wait.
    script->remaining = remaining;
    SPR_runscript(object, 1);
}

uint32_t SPR_setrandomanimation(DisplayObject* object, uint32_t category, int16_t)
{
    const SpriteSet* set = SPR_registers[0];
    uint32_t ids[256];
    uint32_t count = 0;
    uint32_t id = 0, offset = 0;
    // Bits 16-23 of a sequence's id hold its category and the low 16 bits the animation to start.
    // The search stops at 256 matches, the size of ids.
    for (uint32_t n = 0; set && SPR_sequence(set, n, &id, &offset) && count < 256; n++)
        if (((id >> 16) & 0xFF) == category) ids[count++] = id & 0xFFFF;
    if (count == 0) return SPR_NOTSTARTED;
    uint32_t chosen = ids[RAND_range(count)];
    // From 256 on, the id would select another register than the one searched.
    if (chosen >= 256) return SPR_NOTSTARTED;
    SPR_setanimation(object, chosen);
    return SPR_STARTEDRANDOM;
}

void SPR_runscript(DisplayObject* object, int32_t ticks)
{
    SpriteScript* script = SPR_script(object);
    if (!script->sequence) return;
    script->remaining = static_cast<int16_t>(script->remaining - ticks);
    script->elapsed = static_cast<int16_t>(script->elapsed + ticks);
    uint32_t idle = 0;
    // Several codes may run in one call: with 1 tick left and 3 charged, remaining is -2, and two
    // frames of duration 2 bring it to 0 and then 2.
    while (script->sequence && script->remaining < 1) {
        if (SPR_execute(object, script)) {
            idle = 0;
        } else if (++idle > SPR_IDLECODES) {
            APP_report("SPR_runscript - SEQUENCE TAKES NO TIME\n");
            SPR_stop(object, script, SPR_STARTED);
        }
    }
}

void SPR_updatelayer(DisplayLayer* layer, int32_t ticks)
{
    // A null layer is taken as empty. Objects of other types are passed over, as their instance
    // need not begin with a SpriteScript.
    for (DisplayObject* object = layer ? layer->first : nullptr; object; object = object->next)
        if (object->type == SPR_UPRIGHT || object->type == SPR_FLAT) SPR_runscript(object, ticks);
}

uint32_t SPR_cachelookup(DisplayObject*, uint32_t, uint32_t)
{
    // The sprite-set cache is never given slots: nothing is ever loaded.
    return SPR_NOTSTARTED;
}
