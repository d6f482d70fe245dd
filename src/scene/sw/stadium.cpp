// pigskinsw's stadium and field: one stadium model, the grass as a turf grid
// of the in-game archive's tiles, the field markings and the field-effect
// set; the end zones as turf grids of the picture archive; the detail
// options the game start applies once the scene stands; and field detail
// turned off or on during a game.
#include "scene/stadium.h"
#include "frontend/records/usersettings.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "platform/heap.h"
#include "scene/fieldmap.h"
#include "scene/model.h"
#include "scene/sceneint.h"
#include "scene/stadiummodel.h"
#include "scene/uniform.h"
#include "scene/view.h"
#include "scene/weather.h"
#include "softbuild/field.h"
#include "softbuild/model.h"

namespace {

constexpr uint32_t STANDSBUCKET = 24;
constexpr uint32_t ENDZONEBUCKET = 27;
constexpr uint32_t GRASSBUCKET = 30;
// The stands are stored in the other program's units: 8.0 there is 8 x 5/6 here.
constexpr int32_t STANDSSCALE = 8 * 0xD555;
constexpr uint16_t MARKINGSCOLOUR = 31; // the game palette's line white
constexpr uint16_t ENDZONEENTRY = 3274;
constexpr uint16_t ENDZONETURFENTRY = 3661;
constexpr int16_t ENDZONEOFFSET = 4224; // an end zone's centre, in the grids' units
constexpr uint8_t DETAILOFFCOLOUR = 123;
// This program keeps its field detail (0 off, 1 on) in the byte the other
// program uses for the stadium's detail; the other's field byte stays unread.
constexpr uint32_t FIELDDETAIL = USET_STADIUM;

// The grass's tile images (the map is the next entry) and the flat field
// colour, by the surface kind the stadium row and the weather chose.
struct GrassChoice {
    uint32_t surface;
    uint16_t tiles;
    uint8_t colour;
};

constexpr GrassChoice GRASS[] = {
    {SURFACE_TURF, 0, 120},     {SURFACE_GRASS, 3, 109},     {SURFACE_TURFSNOW, 12, 31},
    {SURFACE_GRASSSNOW, 9, 30}, {SURFACE_GRASSRAIN, 6, 102},
};

GrassChoice grasschoice(uint32_t surface)
{
    for (const GrassChoice& g : GRASS)
        if (g.surface == surface) return g;
    return GRASS[1];
}

SoftFieldMapCreate fieldrecord(ArchiveHandle archive, uint16_t kind, uint16_t tiles, uint16_t cellwidth,
                               uint16_t cellheight)
{
    SoftFieldMapCreate record{};
    record.cellwidth = cellwidth;
    record.cellheight = cellheight;
    record.archive = archive;
    record.kind = kind;
    record.tileentry = tiles;
    record.mapentry = uint16_t(tiles + 1);
    return record;
}

// The grass and the field-effect set, shown with field detail on, hidden
// with it off (the ground fill shows the field's flat colour there).
void showsurfaces(bool on)
{
    for (DisplayObject* surface : {SCENE_objects.grass, SCENE_objects.host}) {
        if (!surface) continue;
        if (on)
            OBJ_show(surface);
        else
            OBJ_hide(surface);
    }
}

// A snow field's flat colour (near-white 30 or 31) is not shown as the
// ground without the surfaces: 123 is.
bool snowfield(uint8_t flat)
{
    return flat == 30 || flat == 31;
}

} // namespace

void SCENE_buildstadium(ArchiveHandle models)
{
    const StadiumRecord* row = SCENE_stadiumrow();
    const ArchiveHandle holding = SCENE_holdingarchive();
    const GrassChoice grass = grasschoice(SCENE_choosesurface());
    SCENE_objects.fieldcolour = grass.colour;
    // The surfaces turn the ground fill of the game's view on.
    FIELD_groundview = GAME_mainview;

    const ModelCreate stands = {0, 0, nullptr, SCENE_stadiummodel(row->model), models};
    SCENE_objects.stadium = OBJ_create(SCENE_layer, MODEL_TYPE, &stands);
    if (SCENE_objects.stadium) {
        MODEL_setscale(SCENE_objects.stadium, STANDSSCALE, STANDSSCALE, STANDSSCALE);
        MODEL_setbucket(SCENE_objects.stadium, STANDSBUCKET);
    }

    SoftFieldMapCreate record = fieldrecord(holding, FIELD_TURF, grass.tiles, 768, 384);
    SCENE_objects.grass = OBJ_create(SCENE_layer, FMAP_TYPE, &record);
    if (SCENE_objects.grass) {
        FIELD_setsubdivide(SCENE_objects.grass, 1);
        FIELD_setbucket(SCENE_objects.grass, GRASSBUCKET);
        FIELD_setkeyed(SCENE_objects.grass, 1);
        if (SCENE_option(FIELDDETAIL) == 0) OBJ_hide(SCENE_objects.grass);
    }
    record = fieldrecord(holding, FIELD_MARKINGS, 0, 0, 0);
    record.colour = MARKINGSCOLOUR;
    SCENE_objects.markings = OBJ_create(SCENE_layer, FMAP_TYPE, &record);
    record = fieldrecord(holding, FIELD_EFFECTS, 0, 0, 0);
    SCENE_objects.host = OBJ_create(SCENE_layer, FMAP_TYPE, &record);
    SCENE_objects.fadelines = nullptr;
    MEM_flushdeferred();
}

void SCENE_buildendzones()
{
    const ArchiveHandle pictures = PIC_getarchive();
    const bool turf = (SCENE_stadiumrow()->flags & STADIUM_TURF) != 0;
    const uint16_t base = turf ? ENDZONETURFENTRY : ENDZONEENTRY;
    const uint16_t flags[2] = {0, FIELD_MIRRORX | FIELD_MIRRORY};
    const int16_t origins[2] = {ENDZONEOFFSET, -ENDZONEOFFSET};
    for (int side = 0; side < 2; ++side) {
        const auto tiles = uint16_t(base + 3 * GAME_teams[side].info[0]);
        SoftFieldMapCreate record = fieldrecord(pictures, FIELD_TURF, tiles, 256, 256);
        record.flags = flags[side];
        DisplayObject* zone = OBJ_create(SCENE_layer, FMAP_TYPE, &record);
        SCENE_objects.endzones[side] = zone;
        if (!zone) continue;
        FIELD_setbucket(zone, ENDZONEBUCKET);
        SoftFieldSurface* s = FIELD_instance(zone);
        s->originy = int16_t(s->originy + origins[side]);
        FIELD_placegrid(s);
        FIELD_setkeyed(zone, 1);
    }
    SCENE_objects.midfield = nullptr;
    ARC_close(pictures);
    MEM_flushdeferred();
}

void SCENE_applydetail()
{
    const bool on = SCENE_option(FIELDDETAIL) != 0;
    if (!on) showsurfaces(false);
    UNI_setshadows(SCENE_option(USET_SHADOWS));
    UNI_setdetail(SCENE_option(USET_PLAYERS));
    WX_enable(SCENE_option(USET_WEATHER));

    VIEW_root.flags = uint8_t(VIEW_root.flags & ~VIEW_MARK);
    Viewport* main = GAME_mainview;
    if (!main) return;
    main->flags = uint8_t(main->flags | VIEW_MARK);
    const uint8_t flat = SCENE_objects.fieldcolour;
    main->groundcolour = !on && snowfield(flat) ? DETAILOFFCOLOUR : flat;
    main->red = VIEW_root.red;
    main->green = VIEW_root.green;
    main->blue = VIEW_root.blue;
}

void SCENE_setfielddetail(uint8_t on)
{
    if (!SCENE_objects.grass && !SCENE_objects.host) return;
    Viewport* main = GAME_mainview;
    const uint8_t flat = SCENE_objects.fieldcolour;
    if (main && main->groundcolour == DETAILOFFCOLOUR) main->groundcolour = flat;
    showsurfaces(on != 0);
    if (main && on == 0 && snowfield(flat)) main->groundcolour = DETAILOFFCOLOUR;
}

void SCENE_showgrass(uint8_t on)
{
    if (!SCENE_objects.grass) return;
    if (on)
        OBJ_show(SCENE_objects.grass);
    else
        OBJ_hide(SCENE_objects.grass);
}

void SCENE_forgetground()
{
    FIELD_groundview = nullptr;
}
