// pigskinsw's model file: the "1FMP" entry read into a block of our own,
// every offset, mesh, face, index and texture record checked against it,
// the textures uploaded and the textured faces' pages and texel corners
// fixed up in our copy, the texel images then dropped.
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "softbuild/model.h"
#include "softbuild/texstore.h"

#include <cstring>

namespace {

// Eight bytes of magic and flags, then ten 4-byte offsets.
constexpr uint32_t HEADERBYTES = 48;
constexpr uint32_t MESHBYTES = 12;
constexpr uint32_t TEXTUREBYTES = 12;
constexpr uint32_t POINTBYTES = 12;
constexpr uint32_t VERTEXBYTES = 8;
// Must match the table in the model draw, which steps through the faces without checking them
// again. Textured kinds take at least 20 bytes, so the page word at +18 is inside each of them.
constexpr uint8_t FACEBYTES[8] = {12, 12, 20, 24, 20, 24, 28, 36};
constexpr uint8_t MAGIC[4] = {'1', 'F', 'M', 'P'};

// What check works out from the header. MODEL_load copies the offsets and counts into the
// SoftModelFile, and walkfaces and fixfaces read them from here.
struct Layout {
    uint32_t offsets[SWMODEL_OFFSETS];
    uint32_t vertexcount, meshcount, texturecount, pointcount;
    bool fixups; // the textured faces still hold texture indices
};

bool quad(uint8_t kind)
{
    return kind & 1;
}

// Walks the faces from first to end: each of a known kind, inside the range,
// its vertex indices below the count; false on the first that is not.
bool walkfaces(const uint8_t* b, uint32_t first, uint32_t end, const Layout& l, uint32_t* faces)
{
    uint32_t at = first, count = 0;
    while (at < end) {
        // The kind byte is at +3, so four bytes must remain before it can be read. Since at is
        // below end, the subtraction can't wrap.
        if (end - at < 4) return false;
        const uint8_t kind = b[at + 3];
        if (kind > 7 || end - at < FACEBYTES[kind]) return false;
        const uint32_t indices[4] = {BYTES_le16(b + at + 6), BYTES_le16(b + at + 4), BYTES_le16(b + at + 10),
                                     BYTES_le16(b + at + 8)};
        for (uint32_t k = 0; k < (quad(kind) ? 4u : 3u); ++k)
            if (indices[k] >= l.vertexcount) return false;
        // Only while the word still holds a texture index. In a relocated file it holds a page,
        // which has nothing to do with the texture count.
        if (kind >= 4 && l.fixups && (BYTES_le16(b + at + 18) & 0x7FFF) >= l.texturecount) return false;
        at += FACEBYTES[kind];
        ++count;
    }
    *faces = count;
    // Reached only when the last face ends exactly at end. The face count is stored only in this
    // case.
    return true;
}

// Returns null when the file passes, else the text for the report. Each test makes the later reads
// and subtractions valid, so their order matters; the draw and MODEL_getpoints then read without
// tests of their own.
const char* check(const uint8_t* b, uint32_t size, Layout* l)
{
    if (size < HEADERBYTES || std::memcmp(b, MAGIC, 4) != 0 || b[6] != 0 || b[7] != 2) return "NOT A MODEL FILE";
    for (uint32_t i = 0; i < SWMODEL_OFFSETS; ++i)
        l->offsets[i] = BYTES_le32(b + 8 + 4 * i);
    const uint32_t* o = l->offsets;
    const uint32_t texels = o[SWMODEL_TEXELS];
    // Meshes, faces and vertices must follow one another in this order and end before the texels.
    // That keeps the differences below from wrapping, and keeps the data inside the part that
    // remains after the texels are dropped.
    if (texels > size || o[SWMODEL_MESHES] < HEADERBYTES || o[SWMODEL_MESHES] > o[SWMODEL_FACES] ||
        o[SWMODEL_FACES] > o[SWMODEL_VERTICES] || o[SWMODEL_VERTICES] > o[SWMODEL_VERTEXEND] ||
        o[SWMODEL_VERTEXEND] > texels || (o[SWMODEL_FACES] - o[SWMODEL_MESHES]) % MESHBYTES != 0 ||
        (o[SWMODEL_VERTEXEND] - o[SWMODEL_VERTICES]) % VERTEXBYTES != 0)
        return "BAD OFFSETS";
    // Counts come from the distance between sections: 36 bytes of meshes are 3 records.
    l->meshcount = (o[SWMODEL_FACES] - o[SWMODEL_MESHES]) / MESHBYTES;
    l->vertexcount = (o[SWMODEL_VERTEXEND] - o[SWMODEL_VERTICES]) / VERTEXBYTES;
    // The draw's work arrays hold this many.
    if (l->vertexcount > SWMODEL_MAXVERTICES) return "TOO MANY VERTICES";
    l->texturecount = 0;
    if (b[4] & SWMODEL_TEXTURED) {
        if (o[SWMODEL_TEXTURES] > o[SWMODEL_EIGHTBYTE] || o[SWMODEL_EIGHTBYTE] > texels ||
            (o[SWMODEL_EIGHTBYTE] - o[SWMODEL_TEXTURES]) % TEXTUREBYTES != 0)
            return "BAD TEXTURES";
        l->texturecount = (o[SWMODEL_EIGHTBYTE] - o[SWMODEL_TEXTURES]) / TEXTUREBYTES;
        // Images are checked only when they will be uploaded; a relocated file, or one with placed
        // textures, never has them read.
        const bool upload = !(b[4] & SWMODEL_RELOCATED) && !(b[4] & SWMODEL_PLACEDTEXTURES);
        for (uint32_t t = 0; upload && t < l->texturecount; ++t) {
            const uint8_t* r = b + o[SWMODEL_TEXTURES] + TEXTUREBYTES * t;
            const uint32_t image = BYTES_le32(r + 8);
            // The record stores each side less one, so a byte of 255 means 256 texels.
            const uint64_t bytes = uint64_t{r[0] + 1u} * (r[1] + 1u);
            // Testing image against size first keeps size - image from wrapping.
            if (image < texels || image > size || bytes > size - image) return "BAD TEXTURES";
        }
    }
    l->fixups = (b[4] & SWMODEL_TEXTURED) && !(b[4] & SWMODEL_RELOCATED);
    l->pointcount = 0;
    // An offset of 0 means the file has no points.
    if (o[SWMODEL_POINTS] != 0) {
        if (o[SWMODEL_POINTS] < HEADERBYTES || o[SWMODEL_POINTS] > texels || texels - o[SWMODEL_POINTS] < 4)
            return "BAD POINTS";
        l->pointcount = BYTES_le32(b + o[SWMODEL_POINTS]);
        // Multiplied in 64 bits: a count of 0x15555556 times 12 would wrap to 8 in 32 bits and
        // pass.
        if (uint64_t{l->pointcount} * POINTBYTES > texels - o[SWMODEL_POINTS] - 4) return "BAD POINTS";
    }
    uint32_t faces = 0;
    // The whole section is walked as one run because fixfaces steps through it that way.
    if (!walkfaces(b, o[SWMODEL_FACES], o[SWMODEL_VERTICES], *l, &faces)) return "BAD FACES";
    for (uint32_t m = 0; m < l->meshcount; ++m) {
        const uint8_t* mesh = b + o[SWMODEL_MESHES] + MESHBYTES * m;
        const uint32_t first = BYTES_le32(mesh + 4), end = BYTES_le32(mesh + 8);
        if (first < o[SWMODEL_FACES] || first > end || end > o[SWMODEL_VERTICES]) return "BAD MESH";
        // Walked again for each mesh, since a range within the section could still start or stop
        // in the middle of a face.
        if (!walkfaces(b, first, end, *l, &faces)) return "BAD FACES";
        // The face count is the one walkfaces has just stored for this mesh.
        if ((mesh[2] & 1) && faces > SWMODEL_MAXSORTED) return "TOO MANY SORTED FACES";
    }
    return nullptr;
}

// Adds the texture's place to a texel corner: u in the low byte, v in the high.
void movecorner(uint8_t* half, uint8_t x, uint8_t y)
{
    // Sums wrap at 256, as texel corners are single bytes.
    half[0] = static_cast<uint8_t>(half[0] + x);
    half[1] = static_cast<uint8_t>(half[1] + y);
}

// A texture the pages had no room for: its faces name no page and draw nothing.
constexpr uint16_t NOPAGE = 0x7FFF;

// Turns each textured face's texture index into its page and moves its texel corners to the
// texture's place on that page. It must run only once per file, as a second run would take pages
// for indices.
void fixfaces(uint8_t* b, const Layout& l, const SoftModelFile* file)
{
    const uint32_t* o = l.offsets;
    for (uint32_t at = o[SWMODEL_FACES]; at < o[SWMODEL_VERTICES]; at += FACEBYTES[b[at + 3]]) {
        const uint8_t kind = b[at + 3];
        if (kind < 4) continue;
        const uint16_t word = BYTES_le16(b + at + 18);
        const uint32_t index = word & 0x7FFF;
        const uint8_t* r = b + o[SWMODEL_TEXTURES] + TEXTUREBYTES * index;
        // False when the texture, or the whole texture table, could not be made.
        const bool placed = (b[4] & SWMODEL_PLACEDTEXTURES) || (file->textures && file->textures[index]);
        // Bit 15, the keyed flag, survives: 0x8003 with record 3 on page 12 becomes 0x800C.
        BYTES_putle16(b + at + 18, (placed ? BYTES_le16(r + 6) : NOPAGE) | (word & 0x8000));
        const uint8_t x = r[4], y = r[5];
        movecorner(b + at + 12, x, y);
        movecorner(b + at + 16, x, y);
        // A quad's last two corners are at +20 and +22; a triangle keeps its third at +8, among
        // the vertex indices.
        if (quad(kind)) {
            movecorner(b + at + 20, x, y);
            movecorner(b + at + 22, x, y);
        } else {
            movecorner(b + at + 8, x, y);
        }
    }
}

// Uploads each image and writes its place and page back into the texture record, where fixfaces
// reads them. A failure is not fatal: the null left behind makes the faces concerned name no page.
void maketextures(SoftModelFile* file, uint8_t* b, uint32_t size)
{
    const uint32_t count = file->texturecount;
    file->textures = static_cast<Texture**>(MEM_alloc(0, count * static_cast<uint32_t>(sizeof(Texture*))));
    if (!file->textures) return;
    for (uint32_t t = 0; t < count; ++t) {
        uint8_t* r = b + file->offsets[SWMODEL_TEXTURES] + TEXTUREBYTES * t;
        const uint32_t width = r[0] + 1u, height = r[1] + 1u, image = BYTES_le32(r + 8);
        Texture* texture = TEX_create(width, height, 0, &page_format8);
        file->textures[t] = texture;
        if (!texture || image > size) continue;
        TEX_upload(texture, b + image, static_cast<int32_t>(width), &page_format8);
        r[4] = static_cast<uint8_t>(texture->x);
        r[5] = static_cast<uint8_t>(texture->y);
        BYTES_putle16(r + 6, texture->page);
    }
}

} // namespace

const char* MODEL_checkfile(const uint8_t* bytes, uint32_t size)
{
    // The layout is needed only while checking and is thrown away.
    Layout l{};
    return check(bytes, size, &l);
}

SoftModelFile* MODEL_load(ArchiveHandle archive, int32_t entry)
{
    const uint32_t size = ARC_entrysize(archive, entry);
    uint8_t* b = size ? ARC_loadowned(archive, entry) : nullptr;
    if (!b) {
        APP_report("MODEL_load - NO ENTRY %d\n", entry);
        return nullptr;
    }
    Layout l{};
    if (const char* problem = check(b, size, &l)) {
        APP_report("MODEL_load - %s (ENTRY %d)\n", problem, entry);
        // The block is ours from ARC_loadowned on, so each refusal after that must free it.
        MEM_free(0, b);
        return nullptr;
    }
    auto* file = static_cast<SoftModelFile*>(MEM_alloc(0, sizeof(SoftModelFile)));
    if (!file) {
        MEM_free(0, b);
        return nullptr;
    }
    *file = {b, size, {}, l.vertexcount, l.meshcount, l.texturecount, l.pointcount, nullptr, 1};
    std::memcpy(file->offsets, l.offsets, sizeof l.offsets);
    // Its faces already hold pages, so nothing is uploaded or moved, and textures stays null.
    if (b[4] & SWMODEL_RELOCATED) return file; // used as it stands
    b[4] |= SWMODEL_RELOCATED;
    if (b[4] & SWMODEL_TEXTURED) {
        // The upload has to come before fixfaces, which needs the places it records, and before
        // the shrink, which cuts off the images.
        if (!(b[4] & SWMODEL_PLACEDTEXTURES)) maketextures(file, b, size);
        fixfaces(b, l, file);
        // The texel images are in the pages now.
        const uint32_t kept = l.offsets[SWMODEL_TEXELS];
        if (kept >= 4 && kept < size) {
            // The offsets still in use are below this point, so they stay valid in the shorter
            // block.
            MEM_shrink(0, b, kept);
            file->size = kept;
        }
    }
    return file;
}

// Frees at once without looking at users; MODEL_destroy does the counting and calls this for the
// last instance.
void MODEL_unload(SoftModelFile* file)
{
    if (!file) return;
    if (file->textures) {
        // Entries can be null where a texture could not be made.
        for (uint32_t t = 0; t < file->texturecount; ++t)
            if (file->textures[t]) TEX_free(file->textures[t]);
        MEM_free(0, file->textures);
    }
    MEM_free(0, file->bytes);
    MEM_free(0, file);
}
