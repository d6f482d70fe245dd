// Model files: the check of every offset, count and index of an entry, the
// one-time relocation of a loaded entry (normals, face normals, faces sorted
// by material) and the table of loaded entries with their user counts.
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/model.h"
#include "scene/modelint.h"

#include <cmath>

namespace {

// Opens, shares and closes model files that are used directly in their archive entries' bytes.
// MODEL_openentry fetches the bytes and returns the existing record if they are already set up;
// otherwise it runs MODEL_check, allocates the decoded arrays and lets MODEL_relocate rewrite the
// bytes in place. The relocation follows offsets and indices without testing them, so it may run
// only on bytes that passed the check. Records live in one fixed table, where a null base marks a
// free slot, and MODEL_closeentry empties a record when its last user leaves.
constexpr uint32_t MODEL_ENTRIES = 64;
constexpr uint32_t MODEL_MAXPALETTE = 256;
constexpr uint32_t MODEL_MAXTEXTURESIDE = 1024;
constexpr uint8_t MODEL_FLAGBYTE = 8;
// Far beyond any model's coordinates and texture repeats: a larger value
// (or one that is not a number) would reach the draw as an infinity.
constexpr float MODEL_MAXVALUE = 1.0e9f;

// The array never moves, so the pointers handed to users stay valid for as long as their record is
// in use.
ModelEntry entries[MODEL_ENTRIES];

// The offset is tested first so that size - offset cannot wrap, and the product is taken in 64
// bits so that a huge count cannot wrap either. With size 100, offset 68, count 3 and stride 12,
// 36 bytes are wanted and 32 remain, so it fails. A count of zero fits even at offset == size.
bool MODEL_fits(uint32_t size, uint64_t offset, uint64_t count, uint64_t stride)
{
    return offset <= size && count * stride <= size - offset;
}

// Bits per pixel a texture of the kind may have.
bool MODEL_bitsfit(uint32_t kind, uint32_t bits)
{
    switch (kind) {
    case 1:
        return bits == 4 || bits == 8;
    case 2:
    case 3:
        return bits == 16;
    case 4:
        return bits == 24 || bits == 32;
    case 5:
        return bits == 32;
    default:
        return false;
    }
}

// The table itself must already be known to lie in the file; this checks what each record points
// to, at 4 bytes per palette entry.
const char* MODEL_checkpalettes(const uint8_t* bytes, uint32_t size, uint32_t count, uint32_t table)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* palette = bytes + table + i * MODEL_PALETTEBYTES;
        const uint32_t entries = BYTES_le32(palette + 4);
        if (entries > MODEL_MAXPALETTE) return "PALETTE TOO LONG";
        if (!MODEL_fits(size, BYTES_le32(palette + 8), entries, 4)) return "PALETTE OUTSIDE THE FILE";
    }
    return nullptr;
}

const char* MODEL_checktextures(const uint8_t* bytes, uint32_t size, uint32_t count, uint32_t table, uint32_t palettes)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* texture = bytes + table + i * MODEL_TEXTUREBYTES;
        const uint32_t width = BYTES_le32(texture + 4);
        const uint32_t height = BYTES_le32(texture + 8);
        const uint32_t bits = BYTES_le32(texture + 12);
        const uint32_t kind = BYTES_le32(texture + 16);
        if (width == 0 || height == 0 || width > MODEL_MAXTEXTURESIDE || height > MODEL_MAXTEXTURESIDE)
            return "BAD TEXTURE SIZE";
        if (!MODEL_bitsfit(kind, bits)) return "BAD TEXTURE FORMAT";
        // Of the kinds, only 1 has its palette index checked. In a file without palettes even
        // index 0 is refused.
        if (kind == 1 && BYTES_le32(texture + 24) >= palettes) return "PALETTE INDEX OUT OF RANGE";
        // Rows are rounded up to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8
        // gives 3 bytes.
        const uint64_t row = (uint64_t{width} * bits + 7) / 8;
        if (!MODEL_fits(size, BYTES_le32(texture + 40), height, row)) return "PIXELS OUTSIDE THE FILE";
    }
    return nullptr;
}

// count floats at p, each a number within MODEL_MAXVALUE.
bool MODEL_sanefloats(const uint8_t* p, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const float value = MODEL_float(p + 4 * i);
        if (!std::isfinite(value) || std::fabs(value) > MODEL_MAXVALUE) return false;
    }
    return true;
}

const char* MODEL_checkfaces(const uint8_t* bytes, uint32_t size, const ModelEntry& m)
{
    for (uint32_t i = 0; i < m.facecount; ++i) {
        const uint8_t* face = bytes + m.faces + i * MODEL_FACEBYTES;
        // MODEL_relocate indexes the decoded vertices with these three words, so one bad index
        // would read past the array.
        for (uint32_t k = 0; k < 3; ++k)
            if (BYTES_le32(face + 4 + 4 * k) >= m.vertexcount) return "VERTEX INDEX OUT OF RANGE";
        if (!MODEL_sanefloats(face + 16, 6)) return "BAD TEXTURE COORDINATE";
        // A face's first word is an offset relative to the material area. Adding in 64 bits keeps
        // a large one from wrapping back into the file.
        const uint64_t material = uint64_t{m.materials} + BYTES_le32(face);
        if (!MODEL_fits(size, material, 1, MODEL_MATERIALBYTES)) return "MATERIAL OUTSIDE THE FILE";
        const uint8_t* record = bytes + material;
        // The texture index and the opacity are checked only when their flag is set, so an
        // untextured or opaque material may hold anything there. The opacity at 44 is the last
        // float of the 48 bytes checked above.
        if ((record[0] & MAT_TEXTURED) && BYTES_le32(record + 36) >= m.texturecount)
            return "TEXTURE INDEX OUT OF RANGE";
        if ((record[0] & MAT_OPACITY) && !MODEL_sanefloats(record + 44, 1)) return "BAD OPACITY";
    }
    return nullptr;
}

// There is one normal per vertex, so a single count covers both tables.
const char* MODEL_checkvertices(const uint8_t* bytes, const ModelEntry& m)
{
    for (uint32_t i = 0; i < m.vertexcount; ++i) {
        if (!MODEL_sanefloats(bytes + m.vertices + i * MODEL_VECBYTES, 3)) return "BAD VERTEX";
        if (!MODEL_sanefloats(bytes + m.normals + i * MODEL_VECBYTES, 3)) return "BAD NORMAL";
    }
    return nullptr;
}

// The header's offsets and counts, without checking them.
ModelEntry MODEL_readheader(const uint8_t* bytes)
{
    // The last word read ends at byte 68, which is MODEL_HEADERBYTES, so the caller must have made
    // sure of that many bytes. Fields that are not in the header start as zero or null.
    ModelEntry m = {};
    m.palettecount = BYTES_le32(bytes + 12);
    m.palettes = BYTES_le32(bytes + 16);
    m.texturecount = BYTES_le32(bytes + 20);
    m.textures = BYTES_le32(bytes + 24);
    m.materials = BYTES_le32(bytes + 32);
    m.vertexcount = BYTES_le32(bytes + 36);
    m.vertices = BYTES_le32(bytes + 40);
    m.normals = BYTES_le32(bytes + 44);
    m.facecount = BYTES_le32(bytes + 48);
    m.faces = BYTES_le32(bytes + 52);
    m.facenormals = BYTES_le32(bytes + 56);
    m.points = BYTES_le32(bytes + 64);
    return m;
}

FloatVec MODEL_readvec(const uint8_t* p)
{
    return {MODEL_float(p), MODEL_float(p + 4), MODEL_float(p + 8)};
}

void MODEL_writevec(uint8_t* p, const FloatVec& v)
{
    MODEL_putfloat(p, v.x);
    MODEL_putfloat(p + 4, v.y);
    MODEL_putfloat(p + 8, v.z);
}

FloatVec MODEL_normalised(const FloatVec& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negated test so that a NaN length also takes this way out; a vector of zero
    // length is returned unchanged instead of being divided by zero.
    if (!(length > 0.0f)) return v;
    return {v.x / length, v.y / length, v.z / length};
}

void MODEL_swapbytes(uint8_t* a, uint8_t* b, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}

// Done once per loaded entry: the flag bit, unit normals, face normals from
// the file's winding, and the faces sorted by material offset.
void MODEL_relocate(ModelEntry& m)
{
    uint8_t* bytes = m.base;
    bytes[MODEL_FLAGBYTE] &= uint8_t(~1u);
    for (uint32_t i = 0; i < m.vertexcount; ++i) {
        uint8_t* normal = bytes + m.normals + i * MODEL_VECBYTES;
        MODEL_writevec(normal, MODEL_normalised(MODEL_readvec(normal)));
        // All vertices are decoded before the next loop, which reads them in the order the face
        // indices give.
        m.vertexdata[i] = MODEL_readvec(bytes + m.vertices + i * MODEL_VECBYTES);
    }
    for (uint32_t i = 0; i < m.facecount; ++i) {
        const uint8_t* face = bytes + m.faces + i * MODEL_FACEBYTES;
        const FloatVec& a = m.vertexdata[BYTES_le32(face + 4)];
        const FloatVec& b = m.vertexdata[BYTES_le32(face + 8)];
        const FloatVec& c = m.vertexdata[BYTES_le32(face + 12)];
        m.facenormaldata[i] = MODEL_facenormal(a, b, c);
    }
    // A stable exchange sort: each pass carries the smallest remaining key
    // from the end to the front, swapping only strictly larger neighbours.
    for (uint32_t pass = 0; pass + 1 < m.facecount; ++pass) {
        for (uint32_t i = m.facecount - 1; i > pass; --i) {
            uint8_t* low = bytes + m.faces + (i - 1) * MODEL_FACEBYTES;
            uint8_t* high = low + MODEL_FACEBYTES;
            // The key is the face's first word, its material offset. Equal keys are left alone, so
            // faces of one material keep their file order.
            if (BYTES_le32(low) <= BYTES_le32(high)) continue;
            MODEL_swapbytes(low, high, MODEL_FACEBYTES);
            // The normal moves along with its face, so that index i means the same face in both
            // arrays.
            const FloatVec t = m.facenormaldata[i - 1];
            m.facenormaldata[i - 1] = m.facenormaldata[i];
            m.facenormaldata[i] = t;
        }
    }
    // Written back only after the sort, so the file's own normals follow the new face order too.
    for (uint32_t i = 0; i < m.facecount; ++i)
        MODEL_writevec(bytes + m.facenormals + i * MODEL_VECBYTES, m.facenormaldata[i]);
}

void MODEL_freedecoded(ModelEntry& m)
{
    MEM_free(0, m.vertexdata);
    MEM_free(0, m.facenormaldata);
    m.vertexdata = nullptr;
    m.facenormaldata = nullptr;
}

ModelEntry* MODEL_lookup(ArchiveHandle archive, int32_t entry)
{
    for (ModelEntry& m : entries)
        if (m.base && m.archive == archive && m.entry == entry) return &m;
    return nullptr;
}

} // namespace

// The order of the corners sets the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping
// the last two gives (0,0,-1). With coordinates held to 1.0e9, edges reach 2.0e9, cross components
// 8.0e18 and their squared sum about 1.9e38, which a float can still hold.
FloatVec MODEL_facenormal(const FloatVec& a, const FloatVec& b, const FloatVec& c)
{
    const FloatVec u = {b.x - a.x, b.y - a.y, b.z - a.z};
    const FloatVec v = {c.x - a.x, c.y - a.y, c.z - a.z};
    return MODEL_normalised({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
}

// The order matters: the header's length comes first, then the place of each table, and only then
// the contents, whose checks walk the tables without testing their bounds again.
const char* MODEL_check(const uint8_t* bytes, uint32_t size)
{
    if (!bytes || size < MODEL_HEADERBYTES) return "FILE TOO SHORT";
    const ModelEntry m = MODEL_readheader(bytes);
    if (!MODEL_fits(size, m.palettes, m.palettecount, MODEL_PALETTEBYTES)) return "PALETTE TABLE OUTSIDE THE FILE";
    if (!MODEL_fits(size, m.textures, m.texturecount, MODEL_TEXTUREBYTES)) return "TEXTURE TABLE OUTSIDE THE FILE";
    if (m.materials > size) return "MATERIALS OUTSIDE THE FILE";
    if (!MODEL_fits(size, m.vertices, m.vertexcount, MODEL_VECBYTES)) return "VERTICES OUTSIDE THE FILE";
    if (!MODEL_fits(size, m.normals, m.vertexcount, MODEL_VECBYTES)) return "NORMALS OUTSIDE THE FILE";
    if (!MODEL_fits(size, m.faces, m.facecount, MODEL_FACEBYTES)) return "FACES OUTSIDE THE FILE";
    if (!MODEL_fits(size, m.facenormals, m.facecount, MODEL_VECBYTES)) return "FACE NORMALS OUTSIDE THE FILE";
    // The file stores no point count, so only the start of the table can be checked here.
    if (m.points > size) return "POINTS OUTSIDE THE FILE";
    if (const char* bad = MODEL_checkpalettes(bytes, size, m.palettecount, m.palettes)) return bad;
    if (const char* bad = MODEL_checktextures(bytes, size, m.texturecount, m.textures, m.palettecount)) return bad;
    if (const char* bad = MODEL_checkvertices(bytes, m)) return bad;
    return MODEL_checkfaces(bytes, size, m);
}

ModelEntry* MODEL_openentry(ArchiveHandle archive, int32_t entry)
{
    // Read before ARC_getentry, so that the failure path can tell whether the entry was in memory
    // before this call.
    const bool wasloaded = (ARC_entrystate(archive, entry) & ARC_INMEMORY) != 0;
    uint8_t* bytes = ARC_getentry(archive, entry);
    ModelEntry* known = MODEL_lookup(archive, entry);
    // The same bytes have already been relocated, so they are only counted again. A different
    // address means the entry was loaded afresh and has to go through the whole set-up.
    if (known && known->base == bytes) {
        known->users++;
        return known;
    }
    // A null pointer cannot have matched above, because MODEL_lookup skips records with a null
    // base.
    if (!bytes) {
        APP_report("MODEL_create - NO ENTRY %d\n", entry);
        return nullptr;
    }
    const uint32_t size = ARC_entrysize(archive, entry);
    const char* bad = MODEL_check(bytes, size);
    // A known record keeps its slot, so users already holding its pointer see the renewed data.
    // Only a new file searches for a free one.
    ModelEntry* slot = known;
    for (uint32_t i = 0; !slot && i < MODEL_ENTRIES; ++i)
        if (!entries[i].base) slot = &entries[i];
    if (!bad && !slot) bad = "TOO MANY MODEL FILES";
    if (!bad) {
        ModelEntry m = MODEL_readheader(bytes);
        m.archive = archive;
        m.entry = entry;
        m.base = bytes;
        m.size = size;
        // The extra element keeps the request above zero bytes for a file with no vertices or no
        // faces.
        m.vertexdata = static_cast<FloatVec*>(MEM_alloc(0, (m.vertexcount + 1) * sizeof(FloatVec)));
        m.facenormaldata = static_cast<FloatVec*>(MEM_alloc(0, (m.facecount + 1) * sizeof(FloatVec)));
        if (m.vertexdata && m.facenormaldata) {
            // A record whose entry was let go and loaded again is renewed for its users.
            m.users = known ? known->users + 1 : 1;
            // The old arrays go only once both new ones exist; their pointers are lost when the
            // slot is overwritten below.
            if (known) MODEL_freedecoded(*known);
            MODEL_relocate(m);
            *slot = m;
            return slot;
        }
        MODEL_freedecoded(m);
        bad = "OUT OF MEMORY";
    }
    APP_report("MODEL_create - %s\n", bad);
    // An entry that was in memory before the call is left there, as someone else may be using it.
    if (!wasloaded) ARC_release(archive, entry);
    return nullptr;
}

void MODEL_closeentry(ModelEntry* file)
{
    // A null pointer, an emptied record or a count already at zero is ignored, so the count cannot
    // wrap below zero.
    if (!file || !file->base || file->users == 0) return;
    if (--file->users > 0) return;
    MODEL_freedecoded(*file);
    // The release needs the archive and entry from the record, so it comes before the record is
    // cleared. Clearing nulls the base, which frees the slot.
    ARC_release(file->archive, file->entry);
    *file = {};
}

const ModelEntry* MODEL_findentry(ArchiveHandle archive, int32_t entry)
{
    return MODEL_lookup(archive, entry);
}
