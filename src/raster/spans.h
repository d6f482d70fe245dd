// Span templates: the routines that run a triangle's four stages (prologue,
// row loop, span, epilogue), each with a record saying which modes, flag sets
// and processor classes it serves, and the span table that holds the choice
// for every mode and flag set.  A routine reads the triangle's own values from
// its constant block, which patching fills just before the triangle.
#pragma once

#include <cstdint>

struct EdgeRecord;

// One row's span: texel column and row (0-255) with their fractions at the
// top of 32 bits, the first destination pixel and the pixel count (1 or
// more), the parity of (destination byte offset from the target's start +
// row) and, in mode 3, the running shade and its step (16.16 levels).
struct SpanRun {
    const uint8_t* page;
    uint32_t u, v;
    uint32_t ufrac, vfrac;
    uint8_t* destination;
    uint32_t count;
    uint32_t parity;
    int32_t shade, shadestep;
};

using SpanStage = void (*)();
using SpanRowLoop = void (*)(EdgeRecord* left, EdgeRecord* right, int32_t firstrow, int32_t rows);
using SpanRoutine = void (*)(const SpanRun* run);

union SpanCode {
    SpanStage stage;     // slots 0 and 3
    SpanRowLoop rowloop; // slot 1
    SpanRoutine span;    // slot 2
};

// The per-triangle values a span routine reads.
struct SpanConstants {
    uint32_t dudxfrac, dvdxfrac;
    uint8_t dudxwhole, dvdxwhole;
    uint8_t key;
    const uint8_t* shadetable; // the fixed level's 768 bytes (mode 2)
    const uint8_t* curverow;   // the modulation curve row (mode 1)
    uint32_t masks[3];
    uint8_t shifts[3];
};

// Copies size bytes (4, 8 for an address, anything else 1) from source to
// offset in the template's constant block.
struct SpanPatch {
    const void* source;
    uint8_t kind; // 1; not read
    uint8_t size;
    uint16_t offset;
};

struct SpanPatchList {
    const SpanPatch* entries;
    uint32_t count;
};

struct SpanTemplate {
    const SpanTemplate* next;
    SpanCode code; // a template without code is never chosen
    uint32_t modemask;
    const SpanPatchList* patches;
    uint32_t classlimit;
    uint32_t classmask;
    uint32_t required;
    uint32_t allowed;
    SpanConstants* constants; // null for routines without patches
};

constexpr uint32_t RAST_SPANSLOTS = 4;
constexpr uint32_t RAST_SLOTPROLOGUE = 0;
constexpr uint32_t RAST_SLOTROWLOOP = 1;
constexpr uint32_t RAST_SLOTSPAN = 2;
constexpr uint32_t RAST_SLOTEPILOGUE = 3;
constexpr uint32_t RAST_FLAGSETS = 16;
constexpr uint32_t RAST_SPANTABLESIZE = 5 * RAST_FLAGSETS * RAST_SPANSLOTS;

// Stands in a table entry for which no template fits; never called through.
inline const SpanTemplate* RAST_spanmarker()
{
    return reinterpret_cast<const SpanTemplate*>(uintptr_t{0x12345678});
}

// The four lists of the catalogue, one per slot, in list order.
extern const SpanTemplate* const RAST_spanlists[RAST_SPANSLOTS];
// Entry (m, f, s) at m * 64 + f * 4 + s; all null until RAST_initspans.
extern const SpanTemplate* RAST_spantable[RAST_SPANTABLESIZE];

// A stage of the current triangle: the chosen template and, once patched,
// its code.
struct SpanSlot {
    const SpanTemplate* chosen;
    SpanCode code;
};

// Sets the span class and builds the table; a second call builds the same.
void RAST_initspans();
void RAST_buildspantable();
// The cheapest template of the list for flag set f and mode bit b, or the
// marker.
const SpanTemplate* RAST_findtemplate(const SpanTemplate* list, uint32_t flagset, uint32_t modebit);
// Takes the slot's code from its template and copies the template's patch
// values into its constant block.
void RAST_patchtemplate(SpanSlot* slot);
