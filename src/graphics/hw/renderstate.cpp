// The render-state cache: the state vector draw code asks for, the one last
// sent to the back end, the defaults, state lists and the texture-stage shifts.
#include "graphics/renderint.h"
#include "graphics/texpage.h"

#include <bit>
#include <cstring>

// Keeps two copies of the render states: RENDER_current holds what callers asked for through
// RENDER_setstate, and RENDER_applied what RENDER_sendstate passed on. Setting a state changes
// only the first; the back end hears of it when RENDER_sendstate runs. Values go in through
// RENDER_store, which keeps the hash and dirty bits in step. State lists replay groups of values
// under the device lock, and RENDER_builddefaults must fill its list before RENDER_applydefaults
// has anything to set from it.
StateRecord RENDER_current = {};
StateRecord RENDER_applied = {};
StateList RENDER_defaults = {};

namespace {

constexpr uint32_t STAGES = 4;
// Per-stage states are numbered group * STAGES + stage, so the stage shifts below move states 0 to
// 51.
constexpr uint32_t GROUPS = 13;

// Stores a value that differs from the record's, keeping the hash and marking
// the state dirty.
void RENDER_store(StateRecord* record, uint32_t state, uint32_t value)
{
    uint32_t old = record->values[state];
    if (old == value) return;
    record->dirty[state / 32] |= 1u << (state % 32);
    // The hash is the XOR of all values, so one change needs no rescan: with 5 stored and the rest
    // zero it is 5, and storing 3 over it gives 5 ^ (5 ^ 3) = 3.
    record->hash ^= old ^ value;
    record->values[state] = value;
}

} // namespace

uint32_t RENDER_statef(float value)
{
    return std::bit_cast<uint32_t>(value);
}

void RENDER_setstate(uint32_t state, uint32_t value)
{
    if (state >= RENDER_STATES || RENDER_current.values[state] == value) return;
    RENDER_store(&RENDER_current, state, value);
    if (state != RS_TEXTURE || value == RENDER_NOTEXTURE) return;
    // The back ends draw in texels: they scale u and v by the page's size.
    uint32_t width = 0, height = 0;
    // A 256 by 128 page gives scales of 1/256 and 1/128. If the page has no usable size, the
    // earlier scales stay.
    if (!TEX_pagesize(value, &width, &height) || width == 0 || height == 0) return;
    RENDER_store(&RENDER_current, RS_USCALE, RENDER_statef(1.0f / static_cast<float>(width)));
    RENDER_store(&RENDER_current, RS_VSCALE, RENDER_statef(1.0f / static_cast<float>(height)));
}

void RENDER_setstatef(uint32_t state, float value)
{
    RENDER_setstate(state, RENDER_statef(value));
}

void RENDER_pushstage()
{
    uint32_t count = RENDER_current.values[RS_STAGES];
    if (count >= STAGES) return;
    // Copies run from the top stage down so that no value is overwritten before it has moved: with
    // three stages, 2 goes to 3, 1 to 2, 0 to 1. Stage 0 keeps its values for the caller to
    // replace.
    for (uint32_t group = 0; group < GROUPS; group++)
        for (uint32_t stage = count; stage >= 1; stage--)
            RENDER_setstate(group * STAGES + stage, RENDER_current.values[group * STAGES + stage - 1]);
    RENDER_setstate(RS_STAGES, count + 1);
}

void RENDER_popstage()
{
    uint32_t count = RENDER_current.values[RS_STAGES];
    if (count < 2) return;
    // A count beyond the stages there are must not reach into the next group.
    uint32_t stages = count > STAGES ? STAGES : count;
    // Copies run upwards here, the reverse of RENDER_pushstage: with three stages, 1 goes to 0,
    // then 2 to 1. The last stage keeps its old values and only drops out of the count.
    for (uint32_t group = 0; group < GROUPS; group++)
        for (uint32_t stage = 0; stage + 2 <= stages; stage++)
            RENDER_setstate(group * STAGES + stage, RENDER_current.values[group * STAGES + stage + 1]);
    RENDER_setstate(RS_STAGES, count - 1);
}

// Without this, a new page under the same number would look already set, and RENDER_setstate would
// return before working out its scales. The back end is not told.
void RENDER_forgetpage(uint32_t page)
{
    if (RENDER_current.values[RS_TEXTURE] == page) RENDER_store(&RENDER_current, RS_TEXTURE, RENDER_NOTEXTURE);
    if (RENDER_applied.values[RS_TEXTURE] == page) RENDER_store(&RENDER_applied, RS_TEXTURE, RENDER_NOTEXTURE);
}

const StateRecord* RENDER_appliedstates()
{
    return &RENDER_applied;
}

// Sends even an unchanged value, which lets RENDER_pushstates repeat the whole vector. The state
// is not range-checked, so callers must keep it below RENDER_STATES.
void RENDER_sendstate(uint32_t state, uint32_t value)
{
    if (const DisplayOps* ops = RENDER_device.ops) ops->setstate(state, value);
    RENDER_store(&RENDER_applied, state, value);
}

void RENDER_pushstates(const StateRecord* record)
{
    for (uint32_t state = 0; state < RENDER_STATES; state++)
        RENDER_sendstate(state, record->values[state]);
}

void RENDER_statelistinit(StateList* list)
{
    list->count = 0;
    list->capacity = RENDER_STATES;
}

uint32_t RENDER_statelistset(StateList* list, uint32_t state, uint32_t value)
{
    for (uint32_t i = 0; i < list->count; i++) {
        if (list->pairs[i].state != state) continue;
        list->pairs[i].value = value;
        return 1;
    }
    // Replacing a listed state works even in a full list; only a new state needs room, and 0 tells
    // the caller there was none.
    uint32_t capacity = list->capacity < RENDER_STATES ? list->capacity : RENDER_STATES;
    if (list->count >= capacity) return 0;
    list->pairs[list->count++] = {state, value};
    return 1;
}

uint32_t RENDER_statelistsetf(StateList* list, uint32_t state, float value)
{
    return RENDER_statelistset(list, state, RENDER_statef(value));
}

// Pairs are set in the order they were added, so a scale listed after the texture overrides the
// one the texture brought.
void RENDER_statelistapply(const StateList* list)
{
    CS_enter(RENDER_device.lock);
    for (uint32_t i = 0; i < list->count && i < RENDER_STATES; i++) {
        const StatePair& pair = list->pairs[i];
        if (pair.state < RENDER_STATES && RENDER_current.values[pair.state] != pair.value)
            RENDER_setstate(pair.state, pair.value);
    }
    CS_leave(RENDER_device.lock);
}

// Can be run again, since the list is emptied first. The loop adds 13 states for each of four
// stages and 12 single ones follow.
void RENDER_builddefaults()
{
    StateList* list = &RENDER_defaults;
    RENDER_statelistinit(list);
    for (uint32_t stage = 0; stage < STAGES; stage++) {
        RENDER_statelistset(list, RS_ADDRESSU + stage, 1);
        RENDER_statelistset(list, RS_ADDRESSV + stage, 1);
        RENDER_statelistset(list, RS_ANTIALIAS + stage, 0);
        RENDER_statelistset(list, RS_ALPHACOMPARE + stage, 1);
        RENDER_statelistset(list, RS_ALPHAREF + stage, 255);
        RENDER_statelistset(list, RS_TEXTURED + stage, 0);
        RENDER_statelistsetf(list, RS_LODBIAS + stage, -0.5f);
        RENDER_statelistset(list, RS_PERSPECTIVE + stage, 1);
        RENDER_statelistset(list, RS_FILTER + stage, 1);
        RENDER_statelistset(list, RS_TEXTURE + stage, RENDER_NOTEXTURE);
        RENDER_statelistset(list, 40 + stage, 0xFFFFFFFFu);
        RENDER_statelistsetf(list, RS_USCALE + stage, 1.0f);
        RENDER_statelistsetf(list, RS_VSCALE + stage, 1.0f);
    }
    RENDER_statelistset(list, RS_STAGES, 1);
    RENDER_statelistset(list, 53, 4);
    RENDER_statelistset(list, RS_DITHER, 1);
    RENDER_statelistset(list, RS_CULL, 0);
    RENDER_statelistset(list, RS_DEPTHBIAS, 0);
    RENDER_statelistset(list, RS_DEPTHWRITE, 1);
    RENDER_statelistset(list, RS_DEPTHCOMPARE, 1);
    RENDER_statelistset(list, RS_FOGMODE, 0);
    RENDER_statelistset(list, RS_FOGCOLOUR, 0xFFFFFFFFu);
    RENDER_statelistset(list, 61, 0);
    RENDER_statelistsetf(list, RS_FOGVALUE, 1.0f);
    RENDER_statelistsetf(list, 63, 1.0f);
}

void RENDER_applydefaults()
{
    RENDER_statelistapply(&RENDER_defaults);
    CS_enter(RENDER_device.lock);
    RENDER_pushstates(&RENDER_current);
    CS_leave(RENDER_device.lock);
}

// All zeroes is a consistent record: the XOR of zero values is a zero hash, and no state is dirty.
void RENDER_clearrecord(StateRecord* record)
{
    std::memset(record, 0, sizeof *record);
}
