// pigskin3d's stadium and field: the stadium model, the grass and markings
// models with the fade lines and the field-object host, the end zones and
// the midfield of the picture archive, and the second texture of the grass.
#include "scene/stadium.h"

#include "frontend/records/usersettings.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/object.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/texpage.h"
#include "onfield/records/phys.h"
#include "platform/heap.h"
#include "scene/fieldmap.h"
#include "scene/fieldmark.h"
#include "scene/fixmath.h"
#include "scene/model.h"
#include "scene/sceneint.h"
#include "scene/view.h"

#include <cmath>

namespace {

// Creates the display objects of the stadium and the ground and keeps them in SCENE_objects.
// SCENE_buildstadium makes the field surfaces from the holding archive, then three models from the
// caller's archive by editing one ModelCreate record between creates, so the order of those edits
// matters. SCENE_buildendzones adds the team-dependent surfaces and reloads the second texture,
// which the model code reaches through MODEL_secondtexture. SCENE_fadebyheading is installed as
// the grass model's callback and adjusts its render value by the main view's heading.
constexpr uint32_t VIEWRANGE = 15360; // 200 yards
constexpr int32_t ONE = 0x10000;

// The fade lines' colour by surface kind; none on grass in rain.
struct SurfaceKind {
    // Besides selecting the row, this value is the archive entry of the grass model, and the entry
    // after it holds the markings.
    uint32_t kind;
    uint8_t red, green, blue;
    bool fadelines;
};

const SurfaceKind SURFACES[] = {
    {SURFACE_GRASS, 125, 148, 114, true},      {SURFACE_GRASSSNOW, 125, 148, 130, true},
    {SURFACE_GRASSRAIN, 125, 136, 105, false}, {SURFACE_TURF, 112, 141, 110, true},
    {SURFACE_TURFSNOW, 174, 198, 192, true},
};

const SurfaceKind& surfacekind(uint32_t kind)
{
    for (const SurfaceKind& s : SURFACES)
        if (s.kind == kind) return s;
    // An unlisted kind takes the first row, so it gets the plain grass colour and has fade lines.
    return SURFACES[0];
}

// The field-surface create record, filled before each create.
FieldMapCreate fieldrecord(ArchiveHandle archive, uint16_t cellwidth, uint16_t cellheight, uint16_t across,
                           uint16_t along)
{
    // Flags, items and colours stay zero until the caller sets them.
    FieldMapCreate record = {};
    record.viewrange = VIEWRANGE;
    record.cellwidth = cellwidth;
    record.cellheight = cellheight;
    record.size[0] = across;
    record.size[1] = along;
    record.archive = archive;
    return record;
}

DisplayObject* createmodel(const ModelCreate& record, uint32_t layer, int32_t scale)
{
    DisplayObject* model = OBJ_create(SCENE_layer, MODEL_TYPE, &record);
    if (!model) return nullptr;
    // This is also the value SCENE_fadebyheading gives when the heading's sine is zero.
    MODEL_setrendervalue(model, -1.0f);
    MODEL_setscale(model, scale, scale, scale);
    MODEL_setlayer(model, layer);
    return model;
}

} // namespace

namespace {

// One end zone or the midfield of the picture archive.
DisplayObject* createsurface(FieldMapCreate record, int32_t first, uint16_t flags)
{
    // A surface takes three consecutive entries: tiles, map, palette. With first 1324 they are
    // 1324, 1325 and 1326. The record is a copy, so the caller can reuse its own.
    record.mapitem = uint16_t(first + 1);
    record.tileitem = uint16_t(first);
    record.paletteitem = uint16_t(first + 2);
    record.flags = flags;
    return OBJ_create(SCENE_layer, FMAP_TYPE, &record);
}

} // namespace

// ---- the stadium and the field ------------------------------------------------------------

void SCENE_buildstadium(ArchiveHandle models)
{
    const StadiumRecord* row = SCENE_stadiumrow();
    const ArchiveHandle holding = SCENE_holdingarchive();
    const uint32_t kind = SCENE_choosesurface();
    const SurfaceKind& surface = surfacekind(kind);

    FieldMapCreate record = fieldrecord(holding, 768, 384, 96, 48);
    // Cleared first because a kind without fade lines creates none, and the test at the end of
    // this function must then find null.
    SCENE_objects.fadelines = nullptr;
    if (surface.fadelines) {
        FieldMapCreate fade = record;
        fade.flags = FMAP_FADE;
        fade.red = surface.red;
        fade.green = surface.green;
        fade.blue = surface.blue;
        SCENE_objects.fadelines = OBJ_create(SCENE_layer, FMAP_TYPE, &fade);
        if (SCENE_objects.fadelines) FMAP_flatten(SCENE_objects.fadelines, 0);
    }
    // Copied from the plain record, not from fade, so the fade flag and colours do not carry over.
    FieldMapCreate host = record;
    host.mapitem = uint16_t(FMAP_MARKHOST);
    SCENE_objects.host = OBJ_create(SCENE_layer, FMAP_TYPE, &host);
    MEM_flushdeferred();

    ModelCreate model = {0, 0, nullptr, row->model, models};
    // The high-detail model lies a fixed number of entries after the one the stadium row names.
    if (SCENE_option(USET_STADIUM) == 1) model.entry += STADIUM_HIGHDETAIL;
    SCENE_objects.stadium = createmodel(model, 8, 8 * ONE);

    // The grass: the model the two-texture pass lays the second texture over.
    model.entry = kind;
    // The two flags exclude each other: the setting selects either texture memory or the
    // two-texture pass for the grass.
    if (SCENE_option(USET_FIELD) == 1) {
        model.flags = uint8_t((model.flags | MODEL_CREATETEXMEMORY) & ~MODEL_CREATETWOTEXTURE);
    } else {
        model.flags = uint8_t((model.flags & ~MODEL_CREATETEXMEMORY) | MODEL_CREATETWOTEXTURE);
    }
    SCENE_objects.grass = createmodel(model, 12, 16 * ONE);
    // Assigned even when creation failed, so the two-texture pass is not left with the pointer to
    // an earlier model.
    MODEL_twotexturemodel = SCENE_objects.grass;
    if (SCENE_objects.grass) {
        SCENE_objects.grass->callback = SCENE_fadebyheading;
        MODEL_clearflags(SCENE_objects.grass, MODEL_CULL);
    }

    model.entry = kind + 1;
    // The markings never take the two-texture flag, but they keep the texture-memory flag if the
    // field setting chose it for the grass.
    model.flags = uint8_t(model.flags & ~MODEL_CREATETWOTEXTURE);
    SCENE_objects.markings = createmodel(model, 10, 16 * ONE);
    if (SCENE_objects.markings) {
        MODEL_setalpha(SCENE_objects.markings, SCENE_surfaceopacity());
        MODEL_clearflags(SCENE_objects.markings, MODEL_CULL);
    }
    model.flags = uint8_t(model.flags & ~MODEL_CREATETEXMEMORY);

    if (SCENE_objects.fadelines) OBJ_show(SCENE_objects.fadelines);
}

void SCENE_fadebyheading(DisplayObject* grass)
{
    // Without a main view the heading is 0 and the result is -1.0.
    const uint16_t heading = GAME_mainview ? GAME_mainview->anglez : 0;
    // The absolute value makes opposite headings fade alike.
    const double s = std::fabs(double(FIX_sin(heading)) / 65536.0);
    double value = -1.0 - s;
    // The extra term starts at zero, so there is no jump at 0.8, then falls steeply: s 0.5 gives
    // -1.5, s 0.9 gives -2.9 and s 1.0 gives -4.0.
    if (s > 0.8) value -= 10.0 * (s - 0.8);
    MODEL_setrendervalue(grass, float(value));
}

// ---- end zones and the second texture -------------------------------------------------------

void SCENE_buildendzones()
{
    const int32_t home = GAME_teams[0].info[0];
    const int32_t away = GAME_teams[1].info[0];
    const ArchiveHandle pictures = PIC_getarchive();
    const uint8_t opacity = SCENE_surfaceopacity();

    const FieldMapCreate record = fieldrecord(pictures, 1920, 768, 32, 32);
    const int32_t teams[2] = {home, away};
    // The second zone is mirrored on both axes, which amounts to half a turn, so the two zones
    // face opposite ways.
    const uint16_t flags[2] = {0, FMAP_MIRRORX | FMAP_MIRRORY};
    const int16_t origins[2] = {4224, -4224};
    for (int side = 0; side < 2; ++side) {
        // Each team owns three entries from 1309 on: team 5 starts at 1324.
        DisplayObject* zone = createsurface(record, 1309 + 3 * teams[side], flags[side]);
        SCENE_objects.endzones[side] = zone;
        // The slot keeps the null, and the other side is still tried.
        if (!zone) continue;
        FieldSurface* s = FMAP_instance(zone);
        // The offset is added to the origin that creation set, and the grid is reset afterwards
        // because the origin has moved.
        s->originy = int16_t(s->originy + origins[side]);
        FMAP_resetgrid(s);
        FMAP_setalpha(zone, opacity);
    }
    FieldMapCreate middle = record;
    middle.cellwidth = 768;
    SCENE_objects.midfield = createsurface(middle, 2107, FMAP_MIRRORX | FMAP_MIRRORY);
    if (SCENE_objects.midfield) {
        FMAP_flatten(SCENE_objects.midfield, 2);
        FMAP_setalpha(SCENE_objects.midfield, opacity);
    }
    ARC_close(pictures);
    SCENE_loadsecondtexture();
    MEM_flushdeferred();
}

void SCENE_loadsecondtexture()
{
    if (SCENE_secondtexture) TEX_free(SCENE_secondtexture);
    // Both pointers are cleared before anything can fail, so each early exit leaves no second
    // texture instead of a freed one.
    SCENE_secondtexture = nullptr;
    MODEL_secondtexture = nullptr;
    ArchiveHandle archive = ARC_findbyname("pix01.dat");
    // An archive that was already open belongs to someone else; only one opened here is closed at
    // the end.
    const bool opened = archive == ARC_NONE;
    if (opened) archive = ARC_open("pix01.dat", 2124);
    if (archive == ARC_NONE) return;
    constexpr int32_t ENTRY = 176;
    constexpr uint32_t SIDE = 256, HEADER = 10;
    const uint8_t* data = ARC_getentry(archive, ENTRY);
    // The entry must hold the 10-byte header and 65536 index bytes, 65546 in all, or the upload
    // would read past its end.
    if (data && ARC_entrysize(archive, ENTRY) >= HEADER + SIDE * SIDE) {
        uint32_t colours[256];
        // An opaque ramp with 5, 6 and 5 significant bits: red and blue reach 31 and green 63, so
        // index 128 becomes 0xFF102010 and index 255 becomes 0xFF1F3F1F.
        for (uint32_t i = 0; i < 256; ++i)
            colours[i] = 0xFF000000u | (i >> 3) << 16 | (i >> 2) << 8 | (i >> 3);
        PaletteDesc desc = {PAL_REDMASK, PAL_GREENMASK, PAL_BLUEMASK, PAL_ALPHAMASK, 256, 32, colours};
        const PaletteHandle palette = PAL_create(&desc);
        const PixelFormat format = {8, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, palette};
        SCENE_secondtexture = TEX_create(SIDE, SIDE, 0x80, &format);
        if (SCENE_secondtexture) TEX_upload(SCENE_secondtexture, data + HEADER, int32_t(SIDE), &format);
        if (palette != -1) PAL_release(palette);
        MODEL_secondtexture = SCENE_secondtexture;
    }
    // An entry that was found but is too short is released as well.
    if (data) ARC_release(archive, ENTRY);
    if (opened) ARC_close(archive);
}

void SCENE_forgetground()
{
    // pigskin3d's surfaces keep no view.
}
