// The game's stadium and its scene set-up: the row of the stadium table the
// conditions choose, the light rows, the surface opacity, rain and snow, and
// the scene objects' record (the stadium, field and end zones are each
// program's own: scene/hw/stadium.cpp, scene/sw/stadium.cpp; so is the sky).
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

// Turns the game's stadium number, weather and night state into scene settings, and keeps the
// pointers to the objects made from them. The stadium row is looked up afresh on each call, so
// surface, opacity and precipitation follow whatever GAME_conditions and GAME_state hold at that
// moment. SCENE_layer must be set before SCENE_setweather, which creates its object there. Results
// go to shared state: SCENE_objects, the figure lights, the traction, and the field-effect table
// and archive. SCENE_forget empties the records once the layer is gone.
SceneObjects SCENE_objects = {};
DisplayLayer* SCENE_layer = nullptr;
DisplayLayer* SCENE_figurelayer = nullptr;
Texture* SCENE_secondtexture = nullptr;

SkyChoice SCENE_skychoice()
{
    const int16_t weather = GAME_state.weather;
    if (SCENE_night()) {
        // Night is tested before the weather switch, so a windy night gets the same sky as a fair
        // one.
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

// ---- conditions ---------------------------------------------------------------------

uint32_t SCENE_stadiumrowindex()
{
    // A number of 40 or more falls back to stadium 0, which keeps the result at 119 or less, short
    // of the table's last row.
    const uint32_t stadium = GAME_conditions.stadium < STADIUM_COUNT ? GAME_conditions.stadium : 0;
    if (SCENE_practice()) return stadium;
    // Night wins over snow: stadium 5 gives row 45 on a snowy night and row 85 on a snowy day,
    // while practice has already returned 5.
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
    // Every slot is copied, not just the first count of them, so FIG_MAXLIGHTS must not exceed the
    // three entries a row holds.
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

uint32_t SCENE_choosesurface()
{
    struct SurfaceMarks {
        uint32_t kind;
        const FieldMarkRegion* marks;
        uint32_t count;
    };
    static const SurfaceMarks MARKS[] = {
        {SURFACE_GRASS, FIELD_grass, 5},         {SURFACE_GRASSSNOW, FIELD_grasssnow, 5},
        {SURFACE_GRASSRAIN, FIELD_grassrain, 5}, {SURFACE_TURF, FIELD_turf, 1},
        {SURFACE_TURFSNOW, FIELD_turfsnow, 5},
    };
    const StadiumRecord* row = SCENE_stadiumrow();
    const bool covered = (row->flags & STADIUM_NOPRECIP) != 0;
    const bool turf = (row->flags & STADIUM_TURF) != 0;

    uint32_t kind = turf ? SURFACE_TURF : SURFACE_GRASS;
    int32_t traction = 0x10000;
    if (GAME_state.weather == WEATHER_RAIN && !covered) {
        // There is no wet turf kind: rain on turf keeps SURFACE_TURF and shows only in the
        // traction, 0xC000 against 0x10000, or three quarters.
        if (!turf) kind = SURFACE_GRASSRAIN;
        traction = 0xC000;
    } else if (GAME_state.weather == WEATHER_SNOW && !covered) {
        kind = turf ? SURFACE_TURFSNOW : SURFACE_GRASSSNOW;
        traction = 0xA000;
    }
    PHYS_traction = traction;
    SCENE_objects.surface = kind;
    // Each kind chosen above has its row in MARKS; a new kind without one would leave the previous
    // field-effect table in force.
    for (const SurfaceMarks& m : MARKS)
        if (m.kind == kind) FIELD_setfxtable(m.marks, m.count);
    FIELD_archive = SCENE_holdingarchive();
    return kind;
}

// ---- weather ------------------------------------------------------------------------------

void SCENE_setweather()
{
    // Only the pointers are cleared; nothing is destroyed here. Fair weather, wind or a roof
    // leaves all four slots null.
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
        // A saved-game hook that is not set counts as no saved game. When either test fails, the
        // effect keeps the 0 stored above.
        if ((flags & STADIUM_NOWIND) == 0 && (!SCENE_hooks.savedgamepresent || SCENE_hooks.savedgamepresent() == 0))
            GAME_state.weathereffect = int16_t(443 + RAND_range(221));
        break;
    default:
        break;
    }
}

ArchiveHandle SCENE_openportraits()
{
    return ARC_open("portrait.dat", 22584);
}

// Drops pointers without destroying anything, so the layer must already be gone.
// SCENE_secondtexture is left alone because it outlives a game, and SCENE_layer must be set again
// before the next set-up.
void SCENE_forget()
{
    SCENE_objects = {};
    SCENE_sideline = {};
    SCENE_layer = nullptr;
    SCENE_figurelayer = nullptr;
    MODEL_twotexturemodel = nullptr;
    SCENE_forgetground();
}
