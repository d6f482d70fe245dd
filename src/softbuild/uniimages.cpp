// pigskinsw's uniform loading: the image sets of "igt.dat" (one sub-archive
// per team and one for the officials) copied into owned blocks, the kind
// textures made and refilled from them, the glyph sheets of the model
// archive, one side reloaded, and the teardown.
#include "graphics/display.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "scene/uniform.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <cstring>

// Holds the state that the figure code shares: models, images, textures, glyph sheets and work
// buffers. UNI_loaduniforms fills it kind by kind, first the model, then the images, then the
// textures made from those images. UNI_reloadside repeats the last two steps for one kind and
// leaves the models and sheets alone. Kinds 0 and 1 are players, 2 and 3 officials. Images are
// copies owned here, while models and sheets point at entries held in the model archive, so
// UNI_freeuniforms must release them while that handle is still set.
SoftUniformState UNI_soft;

namespace {

const char* const UNI_IGTNAME = "igt.dat";
constexpr uint8_t UNI_NONE = 0xFF;

// The image of each material slot by uniform flag (1, 0) and variant for the
// players; the officials' by kind 2 or 3.  UNI_NONE: the figure's number
// texture or nothing.
constexpr uint8_t UNI_PLAYERIMAGES[2][SWUNI_SLOTS][2] = {
    {{18, 18}, {22, 22}, {UNI_NONE, UNI_NONE}, {4, 6}, {24, 25}, {10, 10}, {26, 26}}, // flag 0
    {{16, 16}, {20, 20}, {UNI_NONE, UNI_NONE}, {0, 2}, {24, 25}, {8, 8}, {26, 26}},   // flag 1
};
// Indexed by kind - 2. The two rows differ only in slot 2, and both variants of a slot use the
// same image.
constexpr uint8_t UNI_OFFICIALIMAGES[2][SWUNI_SLOTS] = {
    {5, UNI_NONE, 6, 1, 4, 0, UNI_NONE}, // kind 2
    {5, UNI_NONE, 7, 1, 4, 0, UNI_NONE}, // kind 3
};

// "igt.dat" when open, else opened; *opened tells the caller to close it.
ArchiveHandle UNI_igt(bool* opened)
{
    ArchiveHandle igt = ARC_findbyname(UNI_IGTNAME);
    *opened = igt == ARC_NONE;
    // *opened is true even when this open fails, which is why callers also compare the handle with
    // ARC_NONE before closing it.
    if (*opened) igt = ARC_open(UNI_IGTNAME, SWUNI_IGTDIRECTORY);
    return igt;
}

// Goes through all SWUNI_IMAGES places rather than imagecount, so gaps left by failed entries do
// not matter. The cleared pointers keep a second call from freeing a block twice.
void UNI_freeimages(SoftUniformKind* kind)
{
    for (uint32_t i = 0; i < SWUNI_IMAGES; i++) {
        if (kind->images[i]) MEM_free(0, kind->images[i]);
        kind->images[i] = nullptr;
        kind->imagesizes[i] = 0;
    }
    kind->imagecount = 0;
}

// The bytes stay in the archive and are not copied. The entry number is kept so that
// UNI_releasesheet can give them back; a sheet that was not found has null bytes and size 0.
UniformGlyphSheet UNI_sheet(ArchiveHandle models, int32_t entry, uint8_t width, uint8_t height)
{
    UniformGlyphSheet sheet = {nullptr, 0, entry, width, height};
    if (models == ARC_NONE) return sheet;
    sheet.bytes = ARC_getentry(models, entry);
    sheet.size = sheet.bytes ? ARC_entrysize(models, entry) : 0;
    return sheet;
}

void UNI_releasesheet(UniformGlyphSheet* sheet)
{
    if (sheet->bytes && UNI_soft.models != ARC_NONE) ARC_release(UNI_soft.models, sheet->entry);
    *sheet = {};
}

} // namespace

// The caller must store the returned pointer, because the texture passed in may have been freed.
// An image that is absent, too short or without a positive size leaves the old texture as it was.
Texture* UNI_imagetexture(Texture* texture, const uint8_t* image, uint32_t size)
{
    if (!image || size < SWUNI_IMAGEHEADER) return texture;
    const ByteSpan span = {image, size};
    // Read as signed, so a word of 0xFFFF becomes -1 and is refused. A 32 by 16 image needs 512
    // bytes after its header.
    const int32_t width = int16_t(BYTES_le16(span, 4)), height = int16_t(BYTES_le16(span, 6));
    if (width <= 0 || height <= 0 || !BYTES_fits(span, SWUNI_IMAGEHEADER, size_t(width) * size_t(height)))
        return texture;
    // A texture of another size is remade: the upload reads the texture's
    // rows from the image, which must hold them all.
    if (texture && (texture->width != width || texture->height != height)) {
        TEX_free(texture);
        texture = nullptr;
    }
    if (!texture) texture = TEX_create(uint32_t(width), uint32_t(height), 0, &page_format8);
    if (texture) TEX_upload(texture, image + SWUNI_IMAGEHEADER, width, &page_format8);
    return texture;
}

// The old images go first, so a set that cannot be opened leaves the kind with none.
// UNI_maketextures then keeps the textures it already has.
void UNI_loadteamimages(ArchiveHandle igt, int32_t kind, uint16_t team)
{
    SoftUniformKind& k = UNI_soft.kinds[kind];
    UNI_freeimages(&k);
    const bool players = kind < 2;
    // The remainder keeps any team number within the sets that follow the base entry.
    const int32_t entry = (players ? SWUNI_TEAMBASE : SWUNI_OFFICIALSET) + team % SWUNI_TEAMSETS;
    const ArchiveHandle set = igt == ARC_NONE ? ARC_NONE : ARC_opensub(igt, entry);
    if (set == ARC_NONE) return;
    k.imagecount = players ? SWUNI_IMAGES : SWUNI_OFFICIALIMAGES;
    for (uint32_t i = 0; i < k.imagecount; i++) {
        const uint32_t size = ARC_entrysize(set, int32_t(i));
        const uint8_t* bytes = size ? ARC_getentry(set, int32_t(i)) : nullptr;
        if (!bytes) continue;
        // Blocks are whole words; the bytes past the entry are zero.
        const uint32_t rounded = (size + 3) & ~3u;
        // An entry of 10 bytes gets a block of 12, the last two zero.
        k.images[i] = static_cast<uint8_t*>(MEM_alloc(0, rounded));
        if (k.images[i]) {
            std::memcpy(k.images[i], bytes, size);
            std::memset(k.images[i] + size, 0, rounded - size);
            // The entry's own size is kept, not the rounded one, so the check in UNI_imagetexture
            // does not count the padding as pixels.
            k.imagesizes[i] = size;
        }
        ARC_release(set, int32_t(i));
    }
    ARC_close(set);
}

// Needs the kind's images loaded. Existing textures of the right size are refilled in place, and
// slots marked UNI_NONE are not touched.
void UNI_maketextures(int32_t kind, uint16_t flag)
{
    SoftUniformKind& k = UNI_soft.kinds[kind];
    const bool players = kind < 2;
    for (uint32_t slot = 0; slot < SWUNI_SLOTS; slot++) {
        for (uint32_t variant = 0; variant < 2; variant++) {
            const uint8_t image =
                players ? UNI_PLAYERIMAGES[flag ? 1 : 0][slot][variant] : UNI_OFFICIALIMAGES[kind - 2][slot];
            if (image == UNI_NONE || image >= SWUNI_IMAGES) continue;
            k.textures[slot][variant] =
                UNI_imagetexture(k.textures[slot][variant], k.images[image], k.imagesizes[image]);
        }
    }
    if (!players) {
        k.numberbase = 2;
        k.numbercolour = 3;
    } else {
        // The two number colours swap with the flag: 12 on 14 becomes 14 on 12.
        k.numberbase = flag ? 12 : 14;
        k.numbercolour = flag ? 14 : 12;
    }
}

void UNI_loaduniforms(ArchiveHandle models, const uint16_t teams[SWUNI_KINDS], const uint16_t flags[SWUNI_KINDS])
{
    UNI_cachecreate();
    UNI_soft.frame = SWUNI_NEWFRAME;
    bool opened = false;
    const ArchiveHandle igt = UNI_igt(&opened);
    UNI_soft.models = models;
    // Each UNI_loadmodel raises this to its largest vertex count, so it starts at 0 here and is
    // read only after the loop.
    UNI_soft.largest = 0;
    for (int32_t kind = 0; kind < int32_t(SWUNI_KINDS); kind++) {
        UNI_loadmodel(models, kind < 2 ? SWUNI_PLAYERMODEL : SWUNI_OFFICIALMODEL, kind);
        UNI_loadteamimages(igt, kind, teams[kind]);
        for (auto& slot : UNI_soft.kinds[kind].textures)
            slot[0] = slot[1] = nullptr;
        UNI_maketextures(kind, flags[kind]);
    }
    if (opened && igt != ARC_NONE) ARC_close(igt);
    UNI_soft.large = UNI_sheet(models, SWUNI_LARGEDIGITS, 12, 16);
    UNI_soft.small = UNI_sheet(models, SWUNI_SMALLDIGITS, 6, 9);
    UNI_soft.font = UNI_sheet(models, SWUNI_SMALLFONT, 3, 5);
    if (UNI_soft.work) MEM_free(0, UNI_soft.work);
    // One work buffer serves all kinds, with three int32 values per vertex: 500 vertices take 6000
    // bytes. If the allocation fails the size returns to 0, so UNI_rendercache sees that it has no
    // room.
    UNI_soft.worksize = UNI_soft.largest;
    UNI_soft.work =
        UNI_soft.worksize ? static_cast<int32_t*>(MEM_alloc(0, UNI_soft.worksize * 3 * sizeof(int32_t))) : nullptr;
    if (!UNI_soft.work) UNI_soft.worksize = 0;
    if (!UNI_soft.compose) UNI_soft.compose = static_cast<uint8_t*>(MEM_alloc(0, SWUNI_COMPOSEBYTES));
}

void UNI_reloadside(int32_t kind, uint16_t team, uint16_t flag)
{
    if (kind < 0 || kind >= int32_t(SWUNI_KINDS)) return;
    bool opened = false;
    const ArchiveHandle igt = UNI_igt(&opened);
    UNI_loadteamimages(igt, kind, team);
    UNI_maketextures(kind, flag);
    if (opened && igt != ARC_NONE) ARC_close(igt);
}

// The models and sheets are released through UNI_soft.models, so that handle is cleared only after
// them. Pointers are set to null as they are freed, which lets a later load start afresh.
void UNI_freeuniforms()
{
    UNI_freemodels();
    for (SoftUniformKind& kind : UNI_soft.kinds) {
        UNI_freeimages(&kind);
        for (auto& slot : kind.textures) {
            for (Texture*& texture : slot) {
                if (texture) TEX_free(texture);
                texture = nullptr;
            }
        }
    }
    UNI_releasesheet(&UNI_soft.large);
    UNI_releasesheet(&UNI_soft.small);
    UNI_releasesheet(&UNI_soft.font);
    if (UNI_soft.compose) MEM_free(0, UNI_soft.compose);
    UNI_soft.compose = nullptr;
    if (UNI_soft.work) MEM_free(0, UNI_soft.work);
    UNI_soft.work = nullptr;
    UNI_soft.worksize = 0;
    UNI_soft.models = ARC_NONE;
    UNI_cachefree();
}
