// The span table: for every mode, flag set and stage the cheapest template of
// the catalogue, and the patching that hands a triangle's values to the
// chosen routines.
#include "raster/cpuclass.h"
#include "raster/spans.h"

#include <climits>
#include <cstring>

const SpanTemplate* RAST_spantable[RAST_SPANTABLESIZE] = {};

const SpanTemplate* RAST_findtemplate(const SpanTemplate* list, uint32_t flagset, uint32_t modebit)
{
    const uint32_t spanclass = RAST_spanclass & 0xFF;
    const SpanTemplate* best = RAST_spanmarker();
    uint32_t bestcost = UINT32_MAX;
    for (const SpanTemplate* t = list; t; t = t->next) {
        if ((t->required & flagset) != t->required) continue;
        if ((t->allowed & flagset) != flagset) continue;
        if ((t->classmask & spanclass) != spanclass) continue;
        if ((t->modemask & modebit) != modebit) continue;
        if (!t->code.stage) continue;
        uint32_t cost = 1;
        if (spanclass <= t->classlimit) cost += 1;
        if (flagset == 0 && (t->allowed & 1)) cost += 4;
        if (cost < bestcost) {
            best = t;
            bestcost = cost;
        }
    }
    return best;
}

void RAST_buildspantable()
{
    for (uint32_t m = 0; m < 5; ++m)
        for (uint32_t f = 0; f < RAST_FLAGSETS; ++f)
            for (uint32_t s = 0; s < RAST_SPANSLOTS; ++s)
                RAST_spantable[m * 64 + f * 4 + s] = RAST_findtemplate(RAST_spanlists[s], f, 1u << m);
}

void RAST_initspans()
{
    // The routines are compiled, so there is no code area to open for writing.
    CPU_spanclass();
    RAST_buildspantable();
}

void RAST_patchtemplate(SpanSlot* slot)
{
    const SpanTemplate* t = slot->chosen;
    slot->code = t->code;
    auto* block = reinterpret_cast<uint8_t*>(t->constants);
    for (uint32_t i = 0; i < t->patches->count; ++i) {
        const SpanPatch& p = t->patches->entries[i];
        const size_t size = p.size == 4 || p.size == 8 ? p.size : 1;
        std::memcpy(block + p.offset, p.source, size);
    }
}
