// Model objects (display type 8): creation from a model file or a template,
// their palettes and textures, destruction, the setters the scene and the
// on-field code use, and riding on a character.
#include "scene/model.h"

#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/anim.h"
#include "scene/modelint.h"
#include "scene/sceneobj.h"

// Manages the ModelInstance behind a display object, from creation to release. MODEL_create either
// opens a file entry and builds work arrays, palettes and textures, or copies a template's
// instance, in which case the copy borrows all of those from the template. The setters merely
// store values; MODEL_draw registers a callback, and the matrix is built from the stored values
// when that callback runs. A null file marks an instance with nothing to draw or release. A
// template has to outlive its copies, since MODEL_destroy frees the shared resources with the
// template.
const uint32_t MODEL_instancebytes = sizeof(ModelInstance);

DisplayObject* MODEL_twotexturemodel = nullptr;
Texture* MODEL_secondtexture = nullptr;

namespace {

constexpr double MODEL_TURN = 6.283185307;            // radians a turn, as the angles use it
constexpr double MODEL_TOUNITS = 0.15915494309644432; // turns a radian
constexpr double MODEL_TOWORLD = 0.20833333333333331; // 1 / 4.8

// Entries whose keyed palettes are drawn without the colour key.
bool MODEL_keeppalette(uint32_t entry)
{
    return entry == 208 || entry == 210 || entry == 212 || entry == 214 || entry == 216;
}

// Angles come in as 4096 units a turn, so 1024 becomes about 1.5708.
float MODEL_radians(int32_t angle)
{
    return static_cast<float>(angle * MODEL_TURN * (1.0 / 4096));
}

// The mask brings the result into 0 to 4095, so a negative angle reads back as its positive
// equivalent: -1.6 radians is about -1043 units and returns 3053.
int16_t MODEL_units(float radians)
{
    return static_cast<int16_t>(MODEL_trunc(double(radians) * 4096 * MODEL_TOUNITS) & 0xFFF);
}

void MODEL_makepalettes(ModelInstance* instance)
{
    const ModelEntry* m = instance->file;
    // The extra element keeps the request above zero bytes when the count is 0. If the allocation
    // fails, palettes stays null and MODEL_textureformat falls back to handle -1.
    instance->palettes = static_cast<PaletteHandle*>(MEM_alloc(0, (m->palettecount + 1) * sizeof(PaletteHandle)));
    if (!instance->palettes) return;
    for (uint32_t i = 0; i < m->palettecount; ++i) {
        uint8_t* palette = m->base + m->palettes + i * MODEL_PALETTEBYTES;
        PaletteDesc desc = {0x000000FF,
                            0x0000FF00,
                            0x00FF0000,
                            0xFF000000,
                            BYTES_le32(palette + 4),
                            32,
                            m->base + BYTES_le32(palette + 8)};
        instance->palettes[i] = PAL_create(&desc);
    }
}

// The pixel format a texture entry's pixels are in.
PixelFormat MODEL_textureformat(const ModelInstance* instance, const uint8_t* texture)
{
    const ModelEntry* m = instance->file;
    PixelFormat format = {};
    format.bits = BYTES_le32(texture + 12);
    format.palette = -1;
    // The word at byte 16 selects the layout: 1 is palettised, 2 is 5-6-5, 3 is 1-5-5-5 with
    // alpha, 4 is 8-8-8 without alpha, and the rest are taken as 8-8-8-8 with alpha.
    switch (BYTES_le32(texture + 16)) {
    case 1: {
        const uint32_t index = BYTES_le32(texture + 24);
        format.kind = PF_PALETTISED;
        format.palette = instance->palettes ? instance->palettes[index] : -1;
        const uint8_t* palette = m->base + m->palettes + index * MODEL_PALETTEBYTES;
        // Bit 0 of the palette's first word asks for index 0 to be the colour key, unless the
        // entry is one of the exceptions.
        if ((BYTES_le32(palette) & 1) && !MODEL_keeppalette(instance->entry)) {
            format.kind = PF_PALETTISED | PF_COLOURKEY;
            format.colourkey = 0;
        }
        break;
    }
    case 2:
        format = {format.bits, PF_MASKED, 0, 0, 0, 0xF800, 0x07E0, 0x001F, 0, -1};
        break;
    case 3:
        format = {format.bits, PF_MASKED, 0, 0, 0, 0x7C00, 0x03E0, 0x001F, 0x8000, -1};
        break;
    case 4:
        format = {format.bits, PF_MASKED, 0, 0, 0, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, -1};
        break;
    default:
        format = {format.bits, PF_MASKED, 0, 0, 0, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, -1};
        break;
    }
    return format;
}

// Has to follow MODEL_makepalettes, because the format of a palettised texture carries the
// palette's handle.
void MODEL_maketextures(ModelInstance* instance, const ModelCreate* record)
{
    const ModelEntry* m = instance->file;
    instance->textures = static_cast<Texture**>(MEM_alloc(0, (m->texturecount + 1) * sizeof(Texture*)));
    if (!instance->textures) return;
    for (uint32_t i = 0; i < m->texturecount; ++i) {
        const uint8_t* texture = m->base + m->textures + i * MODEL_TEXTUREBYTES;
        const PixelFormat format = MODEL_textureformat(instance, texture);
        uint32_t flags = (BYTES_le32(texture) & 2) ? TEX_OWNPAGE : 0;
        if (record->flags & MODEL_CREATETEXMEMORY) {
            flags |= TEX_MIPMAP;
            // This flag later makes MODEL_emitfaces set the level-of-detail bias from rendervalue.
            instance->flags2 |= MODEL_TEXMEMORY;
        }
        const uint32_t width = BYTES_le32(texture + 4);
        Texture* made = TEX_create(width, BYTES_le32(texture + 8), flags, &format);
        // The pitch is in bytes: 64 pixels of 16 bits give 128.
        if (made) TEX_upload(made, m->base + BYTES_le32(texture + 40), int32_t(width * format.bits / 8), &format);
        // A failed creation is stored as null, which both MODEL_destroy and the drawing code test
        // for.
        instance->textures[i] = made;
    }
}

// The arrays drawing works in, one set per model object; false without memory.
bool MODEL_makework(ModelInstance* instance)
{
    const ModelEntry* m = instance->file;
    const uint32_t vertices = m->vertexcount + 1;
    instance->transformed = static_cast<FloatVec*>(MEM_alloc(0, vertices * MODEL_VECBYTES));
    instance->screen = static_cast<FloatVec*>(MEM_alloc(0, vertices * MODEL_VECBYTES));
    instance->facenormals = static_cast<FloatVec*>(MEM_alloc(0, (m->facecount + 1) * MODEL_VECBYTES));
    instance->nearflags = static_cast<uint8_t*>(MEM_alloc(0, vertices));
    // One failure makes the whole set unusable; the arrays that did succeed are left for the
    // caller to release through MODEL_freework.
    return instance->transformed && instance->screen && instance->facenormals && instance->nearflags;
}

void MODEL_freework(ModelInstance* instance)
{
    MEM_free(0, instance->transformed);
    MEM_free(0, instance->screen);
    MEM_free(0, instance->facenormals);
    MEM_free(0, instance->nearflags);
    instance->transformed = instance->screen = instance->facenormals = nullptr;
    instance->nearflags = nullptr;
}

// Runs for template copies too, so a copy starts at scale 1 with culling on whatever the template
// had, while its opacity, angles and layer carry over.
void MODEL_defaults(ModelInstance* instance)
{
    instance->scalex = instance->scaley = instance->scalez = 1.0f;
    instance->rendervalue = -0.5f;
    instance->flags |= MODEL_CULL;
}

} // namespace

// There are three outcomes: a copy of a template, a blank instance when there is no record, or an
// instance with its own file. If the entry cannot be opened or the work arrays cannot be had, file
// ends up null and the object stays valid but draws nothing.
void MODEL_create(DisplayObject* object, const void* parameters)
{
    ModelInstance* instance = MODEL_instance(object);
    const auto* record = static_cast<const ModelCreate*>(parameters);
    if (record && record->templ) {
        *instance = *MODEL_instance(record->templ);
        // The mark tells MODEL_destroy that the file, textures, palettes and work arrays belong to
        // the template.
        instance->flags |= MODEL_TEMPLATECOPY;
        MODEL_defaults(instance);
        return;
    }
    *instance = {};
    instance->opacity = 1.0f;
    MODEL_defaults(instance);
    if (!record) return;
    instance->archive = record->archive;
    instance->entry = record->entry;
    instance->layer = MODEL_DEFAULTLAYER;
    instance->file = MODEL_openentry(record->archive, int32_t(record->entry));
    if (!instance->file) return;
    if (!MODEL_makework(instance)) {
        APP_report("MODEL_create - OUT OF MEMORY\n");
        MODEL_freework(instance);
        MODEL_closeentry(instance->file);
        instance->file = nullptr;
        return;
    }
    if (instance->file->texturecount > 0) {
        MODEL_makepalettes(instance);
        MODEL_maketextures(instance, record);
    }
    if (record->flags & MODEL_CREATETWOTEXTURE) instance->flags2 |= MODEL_TWOTEXTURE;
}

// The entry is closed last because its counts drive the loops above. Clearing the instance at the
// end makes a second call return at the null file test.
void MODEL_destroy(DisplayObject* object)
{
    ModelInstance* instance = MODEL_instance(object);
    if ((instance->flags & MODEL_TEMPLATECOPY) || !instance->file) return;
    const ModelEntry* m = instance->file;
    if (instance->textures) {
        for (uint32_t i = 0; i < m->texturecount; ++i)
            if (instance->textures[i]) TEX_free(instance->textures[i]);
        MEM_free(0, instance->textures);
    }
    if (instance->palettes) {
        for (uint32_t i = 0; i < m->palettecount; ++i)
            if (instance->palettes[i] >= 0) PAL_release(instance->palettes[i]);
        MEM_free(0, instance->palettes);
    }
    MODEL_freework(instance);
    MODEL_closeentry(instance->file);
    // MODEL_emitfaces compares objects with this pointer, so it must not go on naming a destroyed
    // one.
    if (MODEL_twotexturemodel == object) MODEL_twotexturemodel = nullptr;
    *instance = {};
}

int32_t MODEL_update(DisplayObject*)
{
    return 0;
}

// Registers the callback under the instance's layer instead of drawing. Without a file nothing is
// registered.
void MODEL_draw(DisplayObject* object, OrderingTable* table)
{
    const ModelInstance* instance = MODEL_instance(object);
    if (instance->file) RENDER_adddrawcallback(table, MODEL_drawcallback, object, instance->layer);
}

void MODEL_prepare(uint32_t) {}

void MODEL_freewordarray() {}

// Sets a lasting mode rather than a one-time mark: while the flag is on, each draw takes the
// position from the object again, and the ZYX and attached rotation orders can apply.
// MODEL_clearflags can turn it off.
void MODEL_setdirty(DisplayObject* object)
{
    MODEL_instance(object)->flags |= MODEL_PLACED;
}

void MODEL_setangles(DisplayObject* object, int16_t x, int16_t y, int16_t z)
{
    ModelInstance* instance = MODEL_instance(object);
    instance->anglex = MODEL_radians(x);
    instance->angley = MODEL_radians(y);
    instance->anglez = MODEL_radians(z);
}

void MODEL_getangles(DisplayObject* object, int16_t* x, int16_t* y, int16_t* z)
{
    const ModelInstance* instance = MODEL_instance(object);
    *x = MODEL_units(instance->anglex);
    *y = MODEL_units(instance->angley);
    *z = MODEL_units(instance->anglez);
}

// Scales are 16.16 fixed point, so 0x18000 is stored as 1.5.
void MODEL_setscale(DisplayObject* object, int32_t x, int32_t y, int32_t z)
{
    ModelInstance* instance = MODEL_instance(object);
    instance->scalex = static_cast<float>(x * (1.0 / 65536));
    instance->scaley = static_cast<float>(y * (1.0 / 65536));
    instance->scalez = static_cast<float>(z * (1.0 / 65536));
}

void MODEL_getscale(DisplayObject* object, int32_t* x, int32_t* y, int32_t* z)
{
    const ModelInstance* instance = MODEL_instance(object);
    *x = MODEL_trunc(double(instance->scalex) * 65536);
    *y = MODEL_trunc(double(instance->scaley) * 65536);
    *z = MODEL_trunc(double(instance->scalez) * 65536);
}

// Maps 255 to full opacity, and 128 to about 0.502. The return value is the low byte of the
// argument, not the stored opacity.
uint32_t MODEL_setalpha(DisplayObject* object, uint32_t alpha)
{
    MODEL_instance(object)->opacity = static_cast<float>(alpha * (1.0 / 255));
    return alpha & 0xFF;
}

// Reads the value in world units, 4.8 to an object unit, with the fraction dropped. For a placed
// model it is refreshed during drawing, so it reflects the last draw and not a later move.
int32_t MODEL_worldy(DisplayObject* object)
{
    return static_cast<int32_t>(MODEL_instance(object)->posy);
}

void MODEL_settranslucent(DisplayObject* object, bool on)
{
    ModelInstance* instance = MODEL_instance(object);
    if (on)
        instance->flags |= MODEL_TRANSLUCENT;
    else
        instance->flags &= static_cast<uint8_t>(~MODEL_TRANSLUCENT);
}

void MODEL_setlayer(DisplayObject* object, uint32_t layer)
{
    MODEL_instance(object)->layer = layer;
}

// The low byte of bits goes to flags and the next byte to flags2: 0x0201 clears bit 0 of flags and
// bit 1 of flags2. Higher bits have no effect.
void MODEL_clearflags(DisplayObject* object, uint32_t bits)
{
    ModelInstance* instance = MODEL_instance(object);
    instance->flags &= static_cast<uint8_t>(~bits);
    instance->flags2 &= static_cast<uint8_t>(~(bits >> 8));
}

// The value serves as the level-of-detail bias, and only for models whose textures were created
// with MODEL_CREATETEXMEMORY.
void MODEL_setrendervalue(DisplayObject* object, float value)
{
    MODEL_instance(object)->rendervalue = value;
}

// Returns a stored point and its vector in the model's own axes: scale is applied, rotation and
// position are not. The results are 16.16 object units, so 4.8 at scale 1 becomes 65536. Without a
// file, or with an index past the end of the entry, both come back as zeros.
void MODEL_getpoint(DisplayObject* object, int32_t position[3], int32_t vector[3], uint8_t index)
{
    const ModelInstance* instance = MODEL_instance(object);
    const ModelEntry* m = instance->file;
    // The sum is done in 64 bits so that a large offset cannot wrap round and pass the size test.
    const uint64_t at = m ? uint64_t{m->points} + uint64_t{index} * MODEL_POINTBYTES : 0;
    if (!m || at + MODEL_POINTBYTES > m->size) {
        for (int k = 0; k < 3; ++k)
            position[k] = vector[k] = 0;
        return;
    }
    const uint8_t* point = m->base + at;
    const float scale[3] = {instance->scalex, instance->scaley, instance->scalez};
    for (int k = 0; k < 3; ++k) {
        position[k] = MODEL_trunc(double(MODEL_float(point + 4 * k)) * scale[k] * MODEL_TOWORLD * 65536);
        vector[k] = MODEL_trunc(double(MODEL_float(point + 12 + 4 * k)) * scale[k] * MODEL_TOWORLD * 65536);
    }
}

// Rotates entries first to last of palette 0 down by one place: with first 2 and last 4, colours A
// B C become B C A. Template copies hold the same handle, so they change together.
void MODEL_cyclepalette(DisplayObject* object, uint8_t first, uint8_t last)
{
    const ModelInstance* instance = MODEL_instance(object);
    if (!instance->file || !instance->palettes || instance->file->palettecount == 0) return;
    const PaletteHandle handle = instance->palettes[0];
    PaletteDesc* desc = PAL_get(handle);
    if (!desc || !desc->entries || first >= last || last >= desc->count) return;
    auto* entries = static_cast<uint32_t*>(desc->entries);
    const uint32_t saved = entries[first];
    for (uint32_t i = first; i < last; ++i)
        entries[i] = entries[i + 1];
    entries[last] = saved;
    // The textures are told after the entries have moved, so that they pick up the new order.
    TEX_palettechanged(handle);
}

void UNI_attachmodel(DisplayObject* model, DisplayObject* character, const float position[3], const int16_t angles[3])
{
    ModelInstance* instance = MODEL_instance(model);
    MODEL_setangles(model, angles[0], angles[1], angles[2]);
    instance->posx = position[0];
    instance->posy = position[1];
    instance->posz = position[2];
    const int32_t heading = ANIM_getheading(ANIM_characterstate(character));
    // Half a turn minus the heading, with a whole turn added to keep the difference positive:
    // heading 0 gives 2048 and heading 3000 gives 3144.
    instance->attachangle = MODEL_radians((6144 - heading) & 0xFFF);
    instance->flags |= MODEL_ATTACHED;
}

// Clears the flag alone; the position and angles given on attaching stay until they are set again.
void UNI_detachmodel(DisplayObject* model)
{
    MODEL_instance(model)->flags &= uint8_t(~MODEL_ATTACHED);
}
