// Loading and freeing the uniforms of a game: character models, texture
// sources of each kind's team, the palette sets with their dirty pairs, the
// uniform textures, the glyph sets of the jersey numbers and the work arrays.
#include "graphics/display.h"
#include "graphics/image.h"
#include "graphics/texpage.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/particle.h"
#include "scene/uniint.h"

#include <algorithm>
#include <cstring>

// Fills UNI_state with what the characters of a game are drawn from, and empties it again.
// UNI_loaduniforms releases the previous load, then for each kind checks and pins the model and
// copies the texture-source bytes; palette sets are built from the team code, and textures are
// made in those sets. The order matters: textures take a reference to a set's blended palette, and
// the work arrays are sized by the largest mesh met while the models loaded. UNI_reloadteam
// repeats the team-dependent middle steps for one kind and leaves models, glyphs and arrays alone.
// UNI_freekinds undoes it all and returns the state to its defaults.
UniformState UNI_state;
// Optional hook told of an archive entry just before it is read; it may stay null. The entries
// pinned for models and glyphs do not pass through it.
void (*UNI_readnote)(ArchiveHandle archive, int32_t entry) = nullptr;

namespace {

constexpr char UNI_UNIFORMARCHIVE[] = "igt.dat";
constexpr uint32_t UNI_UNIFORMDIRECTORY = 50100;
constexpr float UNI_PALETTESCALE = 1.125f;
constexpr int32_t UNI_CODES = 66; // team codes 0-65

// Per kind: the first texture-source entry of the model archive and the
// number of sources; the source codes (0 model archive, bit 15 clear team
// entry, bit 15 set team-and-variant entry).
constexpr int32_t UNI_FIRSTSOURCE[UNI_KINDS] = {191, 191, 198, 198};
constexpr uint32_t UNI_SOURCECOUNT[UNI_KINDS] = {7, 7, 6, 6};
// The first row serves kinds 0 and 1, the second kinds 2 and 3. With team code 5 and variant 1,
// code 604 gives entry 609, and 0x830D, whose low 15 bits are 781, gives 781 + 10 + 1 = 792.
constexpr uint16_t UNI_SOURCECODES[2][UNI_SOURCES] = {{0, 604, 0x830D, 693, 0, 516, 0}, {0, 0, 0, 0, 0, 0, 0}};
// The 32-entry palette tails of the model archive: clean, dirty.
constexpr int32_t UNI_TAILS[2][2] = {{188, 187}, {190, 189}};

// Returns a copy of the entry that the caller owns and must free with MEM_free, or null with a
// size of 0 when the entry is empty or cannot be loaded. Because the copy is owned, it outlives
// the closing of the archive at the end of a load.
uint8_t* UNI_readowned(ArchiveHandle archive, int32_t entry, uint32_t* size)
{
    if (UNI_readnote) UNI_readnote(archive, entry);
    *size = ARC_entrysize(archive, entry);
    uint8_t* bytes = *size ? ARC_loadowned(archive, entry) : nullptr;
    // The archive must not keep a pointer to memory that is freed later.
    ARC_release(archive, entry);
    if (!bytes) *size = 0;
    return bytes;
}

// The span is const for its readers, but the source owns the block, hence the cast. Clearing the
// source afterwards lets it be freed again or refilled without a double free.
void UNI_freesource(UniformSource* source)
{
    if (source->bytes.data) MEM_free(0, const_cast<uint8_t*>(source->bytes.data));
    *source = {};
}

// The texture sources of a kind for its team code and variant.
void UNI_loadtexturesources(UniformKind* kind, int32_t k)
{
    const uint16_t* codes = UNI_SOURCECODES[k >= 2];
    for (uint32_t i = 0; i < UNI_SOURCES; ++i) {
        UniformSource& source = kind->sources[i];
        UNI_freesource(&source);
        // The old bytes are freed before this test, so a source beyond the kind's count ends up
        // empty instead of keeping stale data. Kinds 2 and 3 stop at six sources, entries 198 to
        // 203.
        if (i >= UNI_SOURCECOUNT[k]) continue;
        const uint16_t code = codes[i];
        if (code == 0) {
            source.archive = UNI_state.models;
            source.entry = UNI_FIRSTSOURCE[k] + int32_t(i);
        } else if (code & 0x8000) {
            source.archive = UNI_state.uniforms;
            source.entry = kind->variant + kind->code * 2 + (code & 0x7FFF);
        } else {
            source.archive = UNI_state.uniforms;
            source.entry = code + kind->code;
        }
        uint32_t size = 0;
        const uint8_t* bytes = UNI_readowned(source.archive, source.entry, &size);
        source.bytes = {bytes, size};
        if (!bytes) APP_report("UNI_loadtexturesources - MISSING TEXTURE %d\n", source.entry);
    }
}

// 16-bit A1R5G5B5 entries into 8-8-8-8 ones; missing entries stay zero.
void UNI_readcolours(ArchiveHandle archive, int32_t entry, uint32_t count, uint16_t* out)
{
    if (UNI_readnote) UNI_readnote(archive, entry);
    const uint8_t* bytes = ARC_getentry(archive, entry);
    const uint32_t size = bytes ? ARC_entrysize(archive, entry) : 0;
    if (size < 2 * count) APP_report("UNI_loaduniforms - SHORT PALETTE %d\n", entry);
    for (uint32_t i = 0; i < count && 2 * i + 2 <= size; ++i)
        out[i] = BYTES_le16(bytes + 2 * i);
    // The release waits until the loop is done, since the loop reads the archive's own bytes and
    // not a copy.
    if (bytes) ARC_release(archive, entry);
}

// A palette made from the colours, or (when one exists) the same palette
// given them, so that textures made in it keep their palette.
PaletteHandle UNI_makepalette(PaletteHandle palette, const uint16_t* colours)
{
    PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, UNI_COLOURS, 16, const_cast<uint16_t*>(colours)};
    if (palette >= 0)
        PAL_setentries(palette, 0, UNI_COLOURS, &desc);
    else
        palette = PAL_create(&desc);
    // Scaling follows both paths because the entries have just been written unscaled. Refilling
    // all of them first keeps the factor from building up over repeated reloads.
    if (palette >= 0) PAL_scale(palette, 0, UNI_COLOURS, UNI_PALETTESCALE);
    return palette;
}

void UNI_freeset(PaletteSet* set)
{
    for (PaletteHandle* p : {&set->clean, &set->dirty, &set->blended})
        if (*p >= 0) PAL_release(*p);
    *set = {};
}

// Both variants' palette sets of a kind (6 + 2k + v) from its team's pairs
// and the kind's tails.
void UNI_buildsets(int32_t k)
{
    const UniformKind& kind = UNI_state.kinds[k];
    uint16_t tails[2][UNI_TAILCOLOURS] = {};
    for (uint32_t d = 0; d < 2; ++d)
        UNI_readcolours(UNI_state.models, UNI_TAILS[k >= 2][d], UNI_TAILCOLOURS, tails[d]);
    for (int32_t v = 0; v < 2; ++v) {
        PaletteSet& set = UNI_state.sets[6 + 2 * k + v];
        uint16_t colours[2][UNI_COLOURS] = {};
        const int32_t first[2] = {UNI_CLEANPALETTES, UNI_DIRTYPALETTES};
        for (uint32_t d = 0; d < 2; ++d) {
            UNI_readcolours(UNI_state.uniforms, first[d] + kind.code * 2 + v, UNI_TEAMCOLOURS, colours[d]);
            // The tail follows directly after the team's colours, so the two counts together must
            // not exceed UNI_COLOURS. Both variants share the tails read above.
            std::memcpy(colours[d] + UNI_TEAMCOLOURS, tails[d], sizeof(tails[d]));
        }
        set.clean = UNI_makepalette(set.clean, colours[0]);
        set.dirty = UNI_makepalette(set.dirty, colours[1]);
        // The blended palette starts equal to the clean one, which is what an applied value of 0
        // stands for; the two must be reset together. Refilling the existing handle also recolours
        // the number textures of characters, which were made in it and are not rebuilt here.
        set.blended = UNI_makepalette(set.blended, colours[0]);
        set.applied = 0.0f;
    }
}

// An 8-bit texture from a texture source: in a palette set's blended
// palette, or (set -1) in the image's own palette.
UniformTexture UNI_maketexture(const UniformSource& source, int32_t set, uint32_t flags)
{
    UniformTexture out;
    const ByteSpan b = source.bytes;
    if (!b.data) return out;
    const uint32_t width = BYTES_le16(b, UNI_IMAGEWIDTH), height = BYTES_le16(b, UNI_IMAGEHEIGHT);
    const uint64_t pixels = uint64_t{width} * height;
    if (width == 0 || height == 0 || !BYTES_fits(b, UNI_IMAGEPIXELS, size_t(pixels))) {
        APP_report("UNI_maketexture - BAD IMAGE %d\n", source.entry);
        ARC_refused(source.archive, source.entry);
        return out;
    }
    PaletteHandle palette = -1;
    if (set >= 0) {
        // Takes a reference of its own so that the release at the end is right for both a shared
        // palette and one created below.
        palette = PAL_addref(UNI_state.sets[set].blended);
    } else {
        // The stored palette offset counts from the start of the pixels, not of the entry: an
        // offset of 8192 means UNI_IMAGEPIXELS + 8192. Colours past the end of the bytes stay
        // zero.
        const uint32_t at = UNI_IMAGEPIXELS + BYTES_le32(b, UNI_IMAGEPALETTE);
        uint16_t colours[UNI_COLOURS] = {};
        for (uint32_t i = 0; i < UNI_COLOURS && BYTES_fits(b, at + 2 * i, 2); ++i)
            colours[i] = BYTES_le16(b, at + 2 * i);
        PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, UNI_COLOURS, 16, colours};
        palette = PAL_create(&desc);
    }
    if (palette < 0) return out;
    const PixelFormat format = {8, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, palette};
    out.texture = TEX_create(width, height, flags, &format);
    // With one byte per pixel, the row pitch equals the width.
    if (out.texture) TEX_upload(out.texture, b.data + UNI_IMAGEPIXELS, int32_t(width), &format);
    out.set = set;
    // Gives back the reference taken or created above; without this, one would be left over for
    // every texture made.
    PAL_release(palette);
    return out;
}

void UNI_freetexture(UniformTexture* t)
{
    if (t->texture) TEX_free(t->texture);
    *t = {};
}

// The uniform textures of a kind (the table of which source goes with which
// palette set).
void UNI_maketextures(int32_t k)
{
    UniformKind& kind = UNI_state.kinds[k];
    const UniformSource* s = kind.sources;
    const int32_t base = 6 + 2 * k;
    if (k < 2) {
        kind.a = UNI_maketexture(s[1], -1, TEX_OWNPAGE);
        kind.b = UNI_maketexture(s[4], base, TEX_OWNPAGE);
        kind.c = UNI_maketexture(s[6], base, TEX_OWNPAGE);
        kind.d = UNI_maketexture(s[5], base, TEX_OWNPAGE);
        // Both variants use the same source pixels and differ in their palette set.
        for (int32_t v = 0; v < 2; ++v) {
            kind.e[v] = UNI_maketexture(s[0], base + v, TEX_OWNPAGE);
            kind.f[v] = UNI_maketexture(s[2], base + v, TEX_OWNPAGE);
        }
    } else {
        kind.b = UNI_maketexture(s[1], base, TEX_OWNPOW2);
        kind.g = UNI_maketexture(s[3], base, TEX_OWNPAGE);
        kind.h = UNI_maketexture(s[4], base, TEX_OWNPOW2);
        for (int32_t v = 0; v < 2; ++v) {
            kind.e[v] = UNI_maketexture(s[5], base + v, TEX_OWNPAGE);
            kind.f[v] = UNI_maketexture(s[2], base + v, TEX_OWNPAGE);
        }
    }
}

void UNI_freetextures(UniformKind* kind)
{
    for (UniformTexture* t : {&kind->a, &kind->b, &kind->c, &kind->d, &kind->e[0], &kind->e[1], &kind->f[0],
                              &kind->f[1], &kind->g, &kind->h})
        UNI_freetexture(t);
}

// On success the entry stays pinned, because kind.model points into it; UNI_freekinds releases it.
// A failed check releases it here. If UNI_setupmeshes fails, float arrays already allocated
// remain, and the caller has to free them.
bool UNI_loadmodel(int32_t k)
{
    UniformKind& kind = UNI_state.kinds[k];
    const int32_t entry = int32_t(UNI_MODELENTRY[k]);
    uint8_t* bytes = ARC_pinentry(UNI_state.models, entry);
    const uint32_t size = bytes ? ARC_entrysize(UNI_state.models, entry) : 0;
    if (!bytes || !UNI_relocatemodel(bytes, size)) {
        APP_report("UNI_setupmeshes - BAD MODEL %d\n", entry);
        if (bytes) ARC_release(UNI_state.models, entry);
        return false;
    }
    // Must be set before UNI_setupmeshes, which reads the model through the kind.
    kind.model = {bytes, size};
    return UNI_setupmeshes(&kind);
}

void UNI_allocarrays()
{
    // The largest vertex count over all loaded models, so every model must be loaded before this.
    // The minimum of 1 avoids zero-sized requests when no model loaded, so a null result means
    // failure.
    const uint32_t n = std::max(UNI_state.largest, 1u);
    UNI_state.light = static_cast<uint8_t*>(MEM_alloc(0, n));
    UNI_state.transformed = static_cast<FloatVec*>(MEM_alloc(0, n * sizeof(FloatVec)));
    UNI_state.shadow = static_cast<FloatVec*>(MEM_alloc(0, n * sizeof(FloatVec)));
    UNI_state.scratch = static_cast<FloatVec*>(MEM_alloc(0, n * sizeof(FloatVec)));
    UNI_state.work = static_cast<uint8_t*>(MEM_alloc(0, UNI_WORKBYTES));
    if (!UNI_state.light || !UNI_state.transformed || !UNI_state.shadow || !UNI_state.scratch || !UNI_state.work)
        APP_report("UNI_loaduniforms - OUT OF MEMORY\n");
}

void UNI_freearray(void* block)
{
    if (block) MEM_free(0, block);
}

} // namespace

// Team numbers pass through unchanged when they are in range. Negative numbers, numbers at or
// above the count, and all numbers when no count function is set become UNI_NOTEAM; so does 66 or
// more, whatever the count.
int32_t UNI_teamcode(int32_t team)
{
    const uint32_t count = UNI_teamcount ? UNI_teamcount() : 0;
    const int32_t code = team >= 0 && uint32_t(team) < count ? team : UNI_NOTEAM;
    // The entry ranges leave room for codes 0-65 only.
    return code < UNI_CODES ? code : UNI_NOTEAM;
}

void UNI_loaduniforms(ArchiveHandle models, const uint8_t*, const int32_t teams[UNI_KINDS],
                      const uint8_t variants[UNI_KINDS])
{
    // Frees the previous load first, since the steps below overwrite handles and pointers. It also
    // sets the largest vertex count back to its default.
    UNI_freeuniforms();
    UniformState& u = UNI_state;
    u.models = models;
    u.uniforms = ARC_findbyname(UNI_UNIFORMARCHIVE);
    // An archive that was already open is borrowed and left open; one opened here is closed at the
    // end.
    const bool opened = u.uniforms == ARC_NONE;
    if (opened) u.uniforms = ARC_open(UNI_UNIFORMARCHIVE, UNI_UNIFORMDIRECTORY);
    // The franchise's custom uniform entry; no franchise supplies one here.
    if (UNI_readnote) UNI_readnote(u.uniforms, UNI_CUSTOMENTRY);
    if (ARC_getentry(u.uniforms, UNI_CUSTOMENTRY)) ARC_release(u.uniforms, UNI_CUSTOMENTRY);
    const int32_t width = DISP_width(), height = DISP_height();
    // Limits run left, right, top, bottom. On a 640 by 480 display the head rectangle is 10, 630,
    // 10, 470 and the box rectangle -1, 641, -1, 481.
    const int32_t head[4] = {10, width - 10, 10, height - 10};
    const int32_t box[4] = {-1, width + 1, -1, height + 1};
    std::copy(head, head + 4, u.headrect);
    std::copy(box, box + 4, u.boxrect);
    bool good = true;
    for (int32_t k = 0; k < int32_t(UNI_KINDS); ++k) {
        UniformKind& kind = u.kinds[k];
        kind.team = teams[k];
        kind.code = UNI_teamcode(teams[k]);
        // Kinds 0 and 1 take the opposite of the variant passed in, so 0 becomes 1; kinds 2 and 3
        // take it as it is. The mask keeps the value usable as an index of 0 or 1.
        kind.variant = uint8_t((variants[k] ^ (k < 2 ? 1 : 0)) & 1);
        // A kind whose model fails is not drawn; the others are.
        if (!UNI_loadmodel(k)) {
            UNI_freemeshes(&kind);
            kind.model = {};
        }
        UNI_loadtexturesources(&kind, k);
    }
    // Palette sets come before the textures, which take references to the blended palettes.
    for (int32_t k = 0; k < int32_t(UNI_KINDS); ++k)
        UNI_buildsets(k);
    for (int32_t k = 0; k < int32_t(UNI_KINDS); ++k)
        UNI_maketextures(k);
    UNI_allocarrays();
    // Success depends on the work arrays alone; a failed model or a missing texture does not clear
    // it. UNI_reloadteam does nothing unless this ends up true.
    good = good && UNI_state.light && UNI_state.transformed && UNI_state.shadow && UNI_state.scratch && UNI_state.work;
    const int32_t glyphs[3] = {UNI_LETTERS, UNI_BIGDIGITS, UNI_SMALLDIGITS};
    for (uint32_t g = 0; g < 3; ++g) {
        // Pinned because u.glyphs keeps pointers to the bytes until UNI_freekinds. The order of
        // letters, big digits, small digits is relied on by index when numbers are drawn.
        const uint8_t* bytes = ARC_pinentry(models, glyphs[g]);
        u.glyphs[g] = {bytes, bytes ? ARC_entrysize(models, glyphs[g]) : 0};
    }
    // Has to precede the close below, as it is handed the archive.
    PART_start(u.uniforms, UNI_PUFFENTRY);
    UNI_particles = 1;
    if (opened) ARC_close(u.uniforms);
    u.uniforms = ARC_NONE;
    u.loaded = good;
}

// Also works when nothing was loaded, because each release is guarded by a handle, pointer or
// entry state. The number textures belong to the characters and are not freed here; UNI_freenumber
// does that for each object.
void UNI_freekinds()
{
    UniformState& u = UNI_state;
    PART_stop();
    for (UniformKind& kind : u.kinds) {
        UNI_freetextures(&kind);
        UNI_freemeshes(&kind);
        for (UniformSource& s : kind.sources)
            UNI_freesource(&s);
        kind.model = {};
    }
    for (PaletteSet& set : u.sets)
        UNI_freeset(&set);
    if (u.models != ARC_NONE) {
        // An entry that failed to load or was already released is not in memory, so the state test
        // prevents an unmatched release.
        for (uint32_t entry : {UNI_MODELENTRY[0], UNI_MODELENTRY[2]})
            if (ARC_entrystate(u.models, int32_t(entry)) & ARC_INMEMORY) ARC_release(u.models, int32_t(entry));
        for (int32_t entry : {UNI_LETTERS, UNI_BIGDIGITS, UNI_SMALLDIGITS})
            if (ARC_entrystate(u.models, entry) & ARC_INMEMORY) ARC_release(u.models, entry);
    }
    for (void* block : {static_cast<void*>(u.light), static_cast<void*>(u.transformed), static_cast<void*>(u.shadow),
                        static_cast<void*>(u.scratch), static_cast<void*>(u.work)})
        UNI_freearray(block);
    u = UniformState{};
}

// Ignored for a kind out of range or before a successful load. The model, its meshes and the work
// arrays do not depend on the team and are kept.
void UNI_reloadteam(int32_t k, int32_t team, uint8_t variant)
{
    if (k < 0 || k >= int32_t(UNI_KINDS) || !UNI_state.loaded) return;
    UniformState& u = UNI_state;
    UniformKind& kind = u.kinds[k];
    u.uniforms = ARC_findbyname(UNI_UNIFORMARCHIVE);
    const bool opened = u.uniforms == ARC_NONE;
    if (opened) u.uniforms = ARC_open(UNI_UNIFORMARCHIVE, UNI_UNIFORMDIRECTORY);
    kind.team = team;
    kind.code = UNI_teamcode(team);
    // The variant byte as the game's load takes it (flipped for the players).
    kind.variant = uint8_t((variant ^ (k < 2 ? 1 : 0)) & 1);
    // The old textures go first because UNI_maketextures overwrites them; the new code and variant
    // must already be set for the entries chosen next.
    UNI_freetextures(&kind);
    UNI_loadtexturesources(&kind, k);
    UNI_buildsets(k);
    UNI_maketextures(k);
    if (opened) ARC_close(u.uniforms);
    u.uniforms = ARC_NONE;
}

// Lends the handle without adding a reference, so the caller must not release it. The variant
// picks the set directly, without the flip applied at load: kind 1, variant 0 gives set 8.
// Out-of-range arguments give -1.
PaletteHandle UNI_cleanpalette(int32_t kind, int32_t variant)
{
    if (kind < 0 || kind >= int32_t(UNI_KINDS) || variant < 0 || variant > 1) return -1;
    return UNI_state.sets[6 + 2 * kind + variant].clean;
}
