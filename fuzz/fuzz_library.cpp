// The play editor's assignment library: a hostile entry 86 of "holding.dat"
// checked and taken as the editor takes it, every list read through the
// accessors, and saved plays built from it into play records, summaries and
// receiver tables as a game builds a profile's plays: one play per class row
// choosing each player's items in turn, and one whose slot is the input's
// first 38 bytes.
#include "fuzzenv.h"
#include "plays/editor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void build(const uint8_t* slot)
{
    if (!EDIT_checkslot(slot)) return;
    uint8_t record[EDIT_RECORDBYTES] = {};
    uint8_t summary[28] = {};
    for (int32_t offence = 0; offence < 2; ++offence) {
        EDIT_buildplayrecord(slot, record, offence);
        EDIT_buildsummary(slot, summary);
        EDIT_buildreceivertable(record, summary);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16)) return 0;
    fuzzenv::start();
    std::vector<uint8_t> entry(data, data + size);
    if (!EDIT_uselibrary(entry.data(), static_cast<uint32_t>(entry.size()))) return 0;
    for (uint32_t s = 0; s <= EDIT_scriptcount(); ++s) {
        EDIT_scriptbytes(s);
        EDIT_name(EDIT_scriptname(s));
        EDIT_scriptglyph(s);
    }
    for (uint32_t g = 0; g <= EDIT_groupcount(); ++g) {
        EDIT_name(EDIT_groupname(g));
        for (uint32_t v = 0; v <= EDIT_groupvariants(g); ++v)
            EDIT_groupscript(g, v);
    }
    for (uint32_t c = 0; c <= EDIT_classcount(); ++c)
        for (uint32_t i = 0; i <= EDIT_choicecount(c) && i < 64; ++i)
            EDIT_choiceitem(c, i);
    for (uint32_t n = 0; n <= EDIT_namecount() && n < 256; ++n)
        EDIT_name(n);
    const uint32_t rows = std::min<uint32_t>(EDIT_classrows(), 64);
    for (uint32_t row = 0; row < rows; ++row) {
        uint8_t slot[EDIT_SLOTBYTES] = {};
        std::memcpy(slot + EDIT_NAMEAT, "FUZZ", 4);
        slot[EDIT_CLASSAT] = static_cast<uint8_t>(row);
        for (uint32_t turn = 0; turn < 4; ++turn) {
            for (uint32_t p = 0; p < 11; ++p) {
                const uint32_t choices = EDIT_choicecount(EDIT_classof(row, p));
                slot[EDIT_CHOICESAT + p] = static_cast<uint8_t>(choices ? (p + turn) % choices : 0);
                slot[EDIT_VARIANTSAT + p] = static_cast<uint8_t>(turn);
            }
            build(slot);
        }
    }
    uint8_t hostile[EDIT_SLOTBYTES] = {};
    std::memcpy(hostile, data, std::min<size_t>(size, EDIT_SLOTBYTES));
    build(hostile);
    EDIT_clearlibrary();
    return 0;
}
