// Prim sets: loading the main and alternate sets, resolving prim references
// into checked blocks, streams and item tables, and command lengths.
#include "graphics/prmint.h"
#include "platform/report.h"

// Holds two pinned archive entries, the main and the alternate prim set, and turns 16-bit prim
// references into checked views of their bytes. PRM_resolve does the work: it picks the set,
// follows the offset table, checks an optional block header and item table, then walks the whole
// command stream. The getters each resolve afresh and hand out pointers into the pinned data, so
// those pointers last only until that set is loaded again or freed.
PrimSet PRM_mainset, PRM_altset;

namespace {

// The empty item table of a prim without a 'PCGP' block.
const uint8_t PRM_noitems[PRM_ITEMTABLESKIP + 2] = {};

void PRM_release(PrimSet* set)
{
    if (set->data) ARC_release(set->archive, set->entry);
    *set = {};
}

// The old entry is released before the new one is pinned, so a failed load leaves the set empty
// rather than on its former data.
const uint8_t* PRM_pin(PrimSet* set, ArchiveHandle archive, int32_t entry)
{
    PRM_release(set);
    const uint8_t* data = ARC_pinentry(archive, entry);
    if (!data) return nullptr;
    set->archive = archive;
    set->entry = entry;
    set->data = data;
    set->size = ARC_entrysize(archive, entry);
    return data;
}

// A stream whose commands all fit and which ends with the end byte: its bytes, else 0.
uint32_t PRM_checkstream(const uint8_t* stream, uint32_t left)
{
    if (left < PRM_STREAMSKIP) return 0;
    uint32_t at = PRM_STREAMSKIP;
    while (at < left) {
        // The end byte is counted in the size, so a later walk over these bytes still meets it.
        if (stream[at] == PRM_END) return at + 1;
        uint32_t length = PRM_commandbytes(stream + at, left - at);
        // A zero length would also keep the loop from advancing, so it must end the check.
        if (!length) return 0;
        at += length;
    }
    return 0;
}

} // namespace

// Colours a drawing shape reads: 0 for a code that is not a drawing shape.
uint32_t PRM_shapecolours(uint32_t code)
{
    switch (code) {
    case 0:
    case 5:
    case 16:
    case 21:
        return 1;
    case 10:
    case 11:
    case 26:
    case 29:
        return 4;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 17:
    case 18:
    case 19:
    case 20:
    case 22:
    case 23:
    case 24:
    case 25:
        return 2;
    default:
        return 0;
    }
}

// Returns the whole command's size including its first byte, or 0 for the end byte or a command
// that runs past left.
uint32_t PRM_commandbytes(const uint8_t* command, uint32_t left)
{
    if (!left || command[0] == PRM_END) return 0;
    uint8_t first = command[0];
    uint32_t length = 1;
    if (first & PRM_CMDTEXT) {
        length += (first & PRM_TEXTCOLOURSET ? 1 : 0) + 4;
        switch (first & PRM_TEXTSOURCE) {
        case PRM_TEXTINLINE:
            // The count byte itself must lie inside the stream before it is read.
            if (length >= left) return 0;
            // With no colour byte, length is 5 here; a count of 3 at command[5] makes 5 + 1 + 3 =
            // 9 bytes.
            length += 1 + command[length];
            break;
        case PRM_TEXTGLOBAL:
        case PRM_TEXTOWN:
            length += 1;
            break;
        default:
            break;
        }
    } else {
        uint32_t code = first & PRM_SHAPEMASK;
        uint32_t colours = PRM_shapecolours(code);
        if (code == PRM_CMDSUBPRIM)
            length = 7;
        else if (code == PRM_CMDPICTURE)
            length = 6;
        else if (code == PRM_CMDTEXTBOX)
            length = 10;
        else if (colours) {
            // Each colour takes three bytes, and a keep bit drops the first or second from the
            // command. Two colours with neither kept and a code below 16 give 1 + 3 + 3 + 8 = 15.
            if (!(first & PRM_KEEPFIRST)) length += 3;
            if (colours >= 2 && !(first & PRM_KEEPSECOND)) length += 3;
            if (colours == 4) length += 6;
            length += code < 16 ? 8 : 16;
        }
    }
    return length <= left ? length : 0;
}

// A prim whose own bytes are damaged is left undrawn; the set's first such
// prim is told.
bool PRM_refuse(PrimSet& set)
{
    // The told flag is cleared whenever the set is released, so a newly loaded set can be noted
    // again.
    if (!set.told) ARC_refusednote(set.archive, set.entry, "its damaged prims are not drawn");
    set.told = true;
    return false;
}

bool PRM_resolve(uint16_t prim, PrimView* view, const char* who)
{
    *view = {};
    PrimSet& set = prim & PRM_ALTERNATE ? PRM_altset : PRM_mainset;
    if (!set.data) return false;
    // The low two bits play no part in the index: reference 0x0008 gives index 2, whose offset is
    // read at byte 8.
    uint32_t index = (prim >> 2) & 0x1FFF;
    // An index beyond the set is reported but does not mark the set as damaged, unlike the
    // failures below.
    if ((index + 1) * 4 > set.size) {
        APP_report("%s - PRIM %04X OUTSIDE ITS SET\n", who, prim);
        return false;
    }
    uint32_t offset = BYTES_le32(set.data + index * 4);
    if (offset >= set.size) {
        APP_report("%s - PRIM %04X OUTSIDE ITS SET\n", who, prim);
        return PRM_refuse(set);
    }
    const uint8_t* data = set.data + offset;
    uint32_t left = set.size - offset;
    view->data = data;
    const uint8_t* stream = data;
    uint32_t streamleft = left;
    if (left >= 4 && BYTES_le32(data) == PRM_TAG) {
        // A header cut short yields left as the offset, which the range check below then rejects.
        uint32_t streamat = left >= PRM_BLOCKBYTES ? BYTES_le32(data + PRM_BLOCKSTREAM) : left;
        uint32_t itemsat = left >= PRM_BLOCKBYTES ? BYTES_le32(data + PRM_BLOCKITEMS) : left;
        if (streamat >= left || itemsat >= left || left - itemsat < PRM_ITEMTABLESKIP + 2) {
            APP_report("%s - PRIM %04X BAD BLOCK\n", who, prim);
            return PRM_refuse(set);
        }
        const uint8_t* table = data + itemsat;
        uint32_t count = BYTES_le16(table + PRM_ITEMTABLESKIP);
        if (count * PRM_ITEMBYTES > left - itemsat - (PRM_ITEMTABLESKIP + 2)) {
            APP_report("%s - PRIM %04X ITEM TABLE TOO LONG\n", who, prim);
            return PRM_refuse(set);
        }
        view->itemtable = table;
        view->itemcount = static_cast<uint16_t>(count);
        stream = data + streamat;
        streamleft = left - streamat;
    }
    // A prim without the tag is a bare command stream starting at its first byte, with no item
    // table.
    uint32_t bytes = PRM_checkstream(stream, streamleft);
    if (!bytes) {
        APP_report("%s - PRIM %04X BAD COMMAND STREAM\n", who, prim);
        *view = {};
        return PRM_refuse(set);
    }
    view->stream = stream;
    view->streambytes = bytes;
    return true;
}

const uint8_t* prmLoadPrims(ArchiveHandle archive, int32_t entry)
{
    const uint8_t* data = PRM_pin(&PRM_mainset, archive, entry);
    // The global strings and pictures are dropped with the old main set, even if loading fails, so
    // they must be set after this call.
    PRM_globalstrings = nullptr;
    PRM_globalpictures = nullptr;
    // An alternate set already loaded is kept; otherwise one is tried from the same archive, and
    // its failure does not affect the result.
    if (data && !PRM_altset.data) PRM_pin(&PRM_altset, archive, PRM_ALTENTRY);
    return data;
}

const uint8_t* prmLoadAltPrims(ArchiveHandle archive, int32_t entry)
{
    return PRM_pin(&PRM_altset, archive, entry);
}

int32_t prmPrimsLoaded()
{
    return PRM_mainset.data ? 1 : 0;
}

void prmFreePrims()
{
    PRM_release(&PRM_mainset);
    PRM_release(&PRM_altset);
}

const uint8_t* prmGetPrimData(uint16_t prim)
{
    PrimView view;
    return PRM_resolve(prim, &view, "prmGetPrimData") ? view.data : nullptr;
}

const uint8_t* prmGetPrim(uint16_t prim)
{
    PrimView view;
    return PRM_resolve(prim, &view, "prmGetPrim") ? view.stream : nullptr;
}

uint32_t PRM_primbytes(uint16_t prim)
{
    PrimView view;
    return PRM_resolve(prim, &view, "PRM_primbytes") ? view.streambytes : 0;
}

// Never returns null: the empty table has a zero count, so prmGetItems and PRM_itemcount need no
// check of their own.
const uint8_t* prmGetItemTable(uint16_t prim)
{
    PrimView view;
    if (PRM_resolve(prim, &view, "prmGetItemTable") && view.itemtable) return view.itemtable;
    return PRM_noitems;
}

const uint8_t* prmGetItems(uint16_t prim)
{
    return prmGetItemTable(prim) + PRM_ITEMTABLESKIP + 2;
}

uint16_t PRM_itemcount(uint16_t prim)
{
    return BYTES_le16(prmGetItemTable(prim) + PRM_ITEMTABLESKIP);
}

uint16_t PRM_itemkey(const uint8_t* item)
{
    return item ? BYTES_le16(item) : 0;
}
