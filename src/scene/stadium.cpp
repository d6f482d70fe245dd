// The game's stadium and its scene set-up: the row of the stadium table the
// conditions choose, the stadium model and the field surfaces, rain and snow,
// the end zones and the second texture of the grass (the sky is each
// program's own: scene/hw/sky.cpp, scene/sw/sky.cpp).
#include "scene/stadium.h"

#include "frontend/records/usersettings.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/texpage.h"
#include "onfield/records/phys.h"
#include "platform/build.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "scene/fieldmap.h"
#include "scene/fieldmark.h"
#include "scene/figure.h"
#include "scene/fixmath.h"
#include "scene/hooks.h"
#include "scene/model.h"
#include "scene/sceneint.h"
#include "scene/sceneobj.h"
#include "scene/view.h"
#include "scene/weather.h"

#include <cmath>
#include <cstring>

SceneObjects SCENE_objects = {};
DisplayLayer* SCENE_layer = nullptr;
DisplayLayer* SCENE_figurelayer = nullptr;
Texture* SCENE_secondtexture = nullptr;

namespace {

constexpr uint32_t VIEWRANGE = 15360; // 200 yards
constexpr int32_t ONE = 0x10000;

struct SurfaceKind {
    uint32_t kind;
    uint8_t red, green, blue;
    const FieldMarkRegion* marks;
    uint32_t markcount;
    bool fadelines;
};

const SurfaceKind SURFACES[] = {
    {SURFACE_GRASS, 125, 148, 114, FIELD_grass, 5, true},
    {SURFACE_GRASSSNOW, 125, 148, 130, FIELD_grasssnow, 5, true},
    {SURFACE_GRASSRAIN, 125, 136, 105, FIELD_grassrain, 5, false},
    {SURFACE_TURF, 112, 141, 110, FIELD_turf, 1, true},
    {SURFACE_TURFSNOW, 174, 198, 192, FIELD_turfsnow, 5, true},
};

const SurfaceKind& surfacekind(uint32_t kind)
{
    for (const SurfaceKind& s : SURFACES)
        if (s.kind == kind) return s;
    return SURFACES[0];
}

// The field-surface create record, filled before each create.
FieldMapCreate fieldrecord(ArchiveHandle archive, uint16_t cellwidth, uint16_t cellheight, uint16_t across,
                           uint16_t along)
{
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
    MODEL_setrendervalue(model, -1.0f);
    MODEL_setscale(model, scale, scale, scale);
    MODEL_setlayer(model, layer);
    return model;
}

} // namespace

SkyChoice SCENE_skychoice()
{
    const int16_t weather = GAME_state.weather;
    if (SCENE_night()) {
        if (weather == WEATHER_RAIN || weather == WEATHER_SNOW) return {40, 13, 14, 33};
        return {39, 0, 0, 0};
    }
    switch (weather) {
    case WEATHER_RAIN:
        return {36, 49, 49, 57};
    case WEATHER_WIND:
        return {37, 148, 164, 215};
    case WEATHER_SNOW:
        return {38, 181, 198, 198};
    default:
        return {35, 140, 173, 222};
    }
}

namespace {

// One end zone or the midfield of the picture archive.
DisplayObject* createsurface(FieldMapCreate record, int32_t first, uint16_t flags)
{
    record.mapitem = uint16_t(first + 1);
    record.tileitem = uint16_t(first);
    record.paletteitem = uint16_t(first + 2);
    record.flags = flags;
    return OBJ_create(SCENE_layer, FMAP_TYPE, &record);
}

} // namespace

// ---- conditions ---------------------------------------------------------------------

uint32_t SCENE_stadiumrowindex()
{
    const uint32_t stadium = GAME_conditions.stadium < STADIUM_COUNT ? GAME_conditions.stadium : 0;
    if (SCENE_practice()) return stadium;
    if (SCENE_night()) return stadium + STADIUM_NIGHTROWS;
    if (GAME_state.weather == WEATHER_SNOW) return stadium + STADIUM_SNOWROWS;
    return stadium;
}

const StadiumRecord* SCENE_stadiumrow()
{
    return &SCENE_stadiums[SCENE_stadiumrowindex()];
}

void SCENE_setconditions(uint32_t lightrow)
{
    const StadiumLights& row = SCENE_lighttable[lightrow < 3 ? lightrow : 0];
    FIG_lights.count = uint16_t(row.count);
    for (uint32_t n = 0; n < FIG_MAXLIGHTS; ++n) {
        FIG_lights.angle[n] = uint16_t(row.direction[n]);
        FIG_lights.level[n] = uint16_t(row.level[n]);
    }
}

uint8_t SCENE_surfaceopacity()
{
    const bool turf = (SCENE_stadiumrow()->flags & STADIUM_TURF) != 0;
    switch (GAME_state.weather) {
    case WEATHER_RAIN:
        return turf ? 255 : 102;
    case WEATHER_SNOW:
        return turf ? 191 : 153;
    default:
        return turf ? 255 : 178;
    }
}

// ---- the stadium and the field ------------------------------------------------------------

void SCENE_buildstadium(ArchiveHandle models)
{
    const StadiumRecord* row = SCENE_stadiumrow();
    const ArchiveHandle holding = SCENE_holdingarchive();
    const bool covered = (row->flags & STADIUM_NOPRECIP) != 0;
    const bool turf = (row->flags & STADIUM_TURF) != 0;

    uint32_t kind = turf ? SURFACE_TURF : SURFACE_GRASS;
    int32_t traction = ONE;
    if (GAME_state.weather == WEATHER_RAIN && !covered) {
        if (!turf) kind = SURFACE_GRASSRAIN;
        traction = 0xC000;
    } else if (GAME_state.weather == WEATHER_SNOW && !covered) {
        kind = turf ? SURFACE_TURFSNOW : SURFACE_GRASSSNOW;
        traction = 0xA000;
    }
    PHYS_traction = traction;
    SCENE_objects.surface = kind;
    const SurfaceKind& surface = surfacekind(kind);
    FIELD_setfxtable(surface.marks, surface.markcount);
    FIELD_archive = holding;

    FieldMapCreate record = fieldrecord(holding, 768, 384, 96, 48);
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
    FieldMapCreate host = record;
    host.mapitem = uint16_t(FMAP_MARKHOST);
    SCENE_objects.host = OBJ_create(SCENE_layer, FMAP_TYPE, &host);
    MEM_flushdeferred();

    ModelCreate model = {0, 0, nullptr, row->model, models};
    if (SCENE_option(USET_STADIUM) == 1) model.entry += STADIUM_HIGHDETAIL;
    SCENE_objects.stadium = createmodel(model, 8, 8 * ONE);

    // The grass: the model the two-texture pass lays the second texture over.
    model.entry = kind;
    if (SCENE_option(USET_FIELD) == 1) {
        model.flags = uint8_t((model.flags | MODEL_CREATETEXMEMORY) & ~MODEL_CREATETWOTEXTURE);
    } else {
        model.flags = uint8_t((model.flags & ~MODEL_CREATETEXMEMORY) | MODEL_CREATETWOTEXTURE);
    }
    SCENE_objects.grass = createmodel(model, 12, 16 * ONE);
    MODEL_twotexturemodel = SCENE_objects.grass;
    if (SCENE_objects.grass) {
        SCENE_objects.grass->callback = SCENE_fadebyheading;
        MODEL_clearflags(SCENE_objects.grass, MODEL_CULL);
    }

    model.entry = kind + 1;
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
    const uint16_t heading = GAME_mainview ? GAME_mainview->anglez : 0;
    const double s = std::fabs(double(FIX_sin(heading)) / 65536.0);
    double value = -1.0 - s;
    if (s > 0.8) value -= 10.0 * (s - 0.8);
    MODEL_setrendervalue(grass, float(value));
}

// ---- weather ------------------------------------------------------------------------------

void SCENE_setweather()
{
    for (DisplayObject*& slot : SCENE_objects.precipitation)
        slot = nullptr;
    GAME_state.weathereffect = 0;
    const uint8_t flags = SCENE_stadiumrow()->flags;
    const ArchiveHandle holding = SCENE_holdingarchive();
    switch (GAME_state.weather) {
    case WEATHER_RAIN:
        if ((flags & STADIUM_NOPRECIP) == 0) {
            const WeatherCreate rain = {holding, BUILD_variant.precipitation[0], WX_RAIN, 0};
            SCENE_objects.precipitation[0] = OBJ_create(SCENE_layer, WX_TYPE, &rain);
            if (BUILD_variant.precipitationenable) WX_enable(SCENE_option(USET_WEATHER));
        }
        break;
    case WEATHER_SNOW:
        if ((flags & STADIUM_NOPRECIP) == 0) {
            const WeatherCreate snow = {holding, BUILD_variant.precipitation[1], WX_SNOW, 4};
            SCENE_objects.precipitation[0] = OBJ_create(SCENE_layer, WX_TYPE, &snow);
            if (BUILD_variant.precipitationenable) WX_enable(SCENE_option(USET_WEATHER));
        }
        break;
    case WEATHER_WIND:
        if ((flags & STADIUM_NOWIND) == 0 && (!SCENE_hooks.savedgamepresent || SCENE_hooks.savedgamepresent() == 0))
            GAME_state.weathereffect = int16_t(443 + RAND_range(221));
        break;
    default:
        break;
    }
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
    const uint16_t flags[2] = {0, FMAP_MIRRORX | FMAP_MIRRORY};
    const int16_t origins[2] = {4224, -4224};
    for (int side = 0; side < 2; ++side) {
        DisplayObject* zone = createsurface(record, 1309 + 3 * teams[side], flags[side]);
        SCENE_objects.endzones[side] = zone;
        if (!zone) continue;
        FieldSurface* s = FMAP_instance(zone);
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
    SCENE_secondtexture = nullptr;
    MODEL_secondtexture = nullptr;
    ArchiveHandle archive = ARC_findbyname("pix01.dat");
    const bool opened = archive == ARC_NONE;
    if (opened) archive = ARC_open("pix01.dat", 2124);
    if (archive == ARC_NONE) return;
    constexpr int32_t ENTRY = 176;
    constexpr uint32_t SIDE = 256, HEADER = 10;
    const uint8_t* data = ARC_getentry(archive, ENTRY);
    if (data && ARC_entrysize(archive, ENTRY) >= HEADER + SIDE * SIDE) {
        uint32_t colours[256];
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
    if (data) ARC_release(archive, ENTRY);
    if (opened) ARC_close(archive);
}

ArchiveHandle SCENE_openportraits()
{
    return ARC_open("portrait.dat", 22584);
}

void SCENE_forget()
{
    SCENE_objects = {};
    SCENE_sideline = {};
    SCENE_layer = nullptr;
    SCENE_figurelayer = nullptr;
    MODEL_twotexturemodel = nullptr;
}
