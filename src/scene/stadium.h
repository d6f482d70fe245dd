// The stadium of a game and the scene set-up built from it: the static
// stadium and light tables, the lookups by team and conditions, and the
// operations the game loader runs in order to build (and rebuild) the 3D
// stadium: surfaces, sky, precipitation, end zones, lights and the ball.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct DisplayLayer;
struct DisplayObject;
struct Texture;

// Flags of a stadium row.
constexpr uint8_t STADIUM_OPENAIR = 0x01;
constexpr uint8_t STADIUM_TURF = 0x02;
constexpr uint8_t STADIUM_NODIRT = STADIUM_TURF; // artificial turf soils no uniform
constexpr uint8_t STADIUM_NOWIND = 0x04;
constexpr uint8_t STADIUM_NOPRECIP = 0x08; // no rain or snow
constexpr uint8_t STADIUM_ENCLOSED = 0x10; // read by the crowd
constexpr uint8_t STADIUM_EXTRA = 0x20;    // not read

constexpr uint32_t STADIUM_ROWS = 121; // 120 selectable and one never chosen
constexpr uint32_t STADIUM_COUNT = 40;
constexpr uint32_t STADIUM_NIGHTROWS = 40;
constexpr uint32_t STADIUM_SNOWROWS = 80;
constexpr uint32_t STADIUM_HIGHDETAIL = 81; // added to the model entry at high stadium detail

// One row of the stadium table, 11 bytes packed.
#pragma pack(push, 1)
struct StadiumRecord {
    uint16_t model;   // stadium model entry in "model01.dat"
    uint8_t flags;    // STADIUM_*
    uint8_t lightrow; // into SCENE_lighttable
    char capacity[7]; // seating capacity as text, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(StadiumRecord) == 11);

// One row of the light table: count, three 12-bit directions, three 8.8 levels.
struct StadiumLights {
    int16_t count;
    int16_t direction[3];
    int16_t level[3];
};

extern const StadiumRecord SCENE_stadiums[STADIUM_ROWS];
extern const StadiumLights SCENE_lighttable[3];
// The stadium names the front end shows, by stadium number.
extern const char* const SCENE_stadiumnames[STADIUM_COUNT];

// Weather states of the game conditions.
constexpr int16_t WEATHER_FAIR = 0;
constexpr int16_t WEATHER_RAIN = 1;
constexpr int16_t WEATHER_WIND = 2;
constexpr int16_t WEATHER_SNOW = 3;

// Surface kinds: the grass model's entry in "model01.dat"; the markings are
// the next entry.
constexpr uint32_t SURFACE_GRASS = 208;
constexpr uint32_t SURFACE_GRASSSNOW = 210;
constexpr uint32_t SURFACE_GRASSRAIN = 212;
constexpr uint32_t SURFACE_TURF = 214;
constexpr uint32_t SURFACE_TURFSNOW = 216;

// The row index of the game: the stadium's day, night or snow row (the day
// row in practice); a stadium number outside 0-39 counts as 0.
uint32_t SCENE_stadiumrowindex();
// The record of that row.
const StadiumRecord* SCENE_stadiumrow();
// The home stadium of a team number (120 gives 0; 40 and above is folded
// once); a number still outside 0-39 gives 0 with a report.
int32_t SCENE_teamhome(int32_t team);
// Copies a light row into the light table the figures read.
void SCENE_setconditions(uint32_t lightrow);

// What the set-up made, kept for the teardown, the rebuild and the tests.
struct SceneObjects {
    DisplayObject* stadium;
    DisplayObject* grass;
    DisplayObject* markings;
    DisplayObject* fadelines; // null without
    DisplayObject* host;
    DisplayObject* sky; // null under a roof
    DisplayObject* precipitation[4];
    DisplayObject* endzones[2];
    DisplayObject* midfield;
    DisplayObject* figuregroup;
    uint32_t surface; // SURFACE_*
    // pigskinsw: the flat colour of the field (a game-palette index) by
    // stadium and weather, which the ground fill shows where no turf is drawn.
    uint8_t fieldcolour;
};
extern SceneObjects SCENE_objects;
// The layer the set-up creates into (the game's scene layer), set by the
// game loader before the first step.
extern DisplayLayer* SCENE_layer;
// The display layer of the player figures (the figure group's).
extern DisplayLayer* SCENE_figurelayer;
// The second texture of the two-texture grass pass; it outlives a game.
extern Texture* SCENE_secondtexture;

// Opacity of the end zones, the midfield and the markings by the weather and
// the surface.
uint8_t SCENE_surfaceopacity();

// The sky picture of "holding.dat" and the clear colour by weather and night.
struct SkyChoice {
    uint16_t entry;
    uint8_t red, green, blue;
};
SkyChoice SCENE_skychoice();

// The surface kind of the stadium row and the weather (SURFACE_*), kept in
// the scene objects; sets the ground's traction, the field-effect table and
// the field effects' archive (the in-game one) with it.
uint32_t SCENE_choosesurface();
void SCENE_buildstadium(ArchiveHandle models);
void SCENE_fadebyheading(DisplayObject* grass);
void SCENE_setsky();
void SCENE_setweather();
void SCENE_buildendzones();
void SCENE_loadsecondtexture();
void SCENE_setlighting();
void SCENE_createball(ArchiveHandle models);
ArchiveHandle SCENE_openportraits();
// pigskinsw's game start, once the scene stands: with field detail off the
// grass and the field-effect set hidden (a snow field's flat colour shown
// as 123); the shadow, players and weather options; the ground fill moved
// from the root view to the main view in the field's flat colour.
void SCENE_applydetail();
// pigskinsw's field detail changed during a game (the in-game DETAILsetting
// form, once the settings are stored): a ground colour of 123 goes back to
// the field's flat colour; off hides the grass and the field-effect set (a
// snow field's ground turns 123 again), on shows them.  Nothing without a
// game scene.
void SCENE_setfielddetail(uint8_t on);
// pigskinsw's machine test: the grass, when a game scene has it, shown with
// field detail on and hidden with it off.
void SCENE_showgrass(uint8_t on);
// The set-up's figure group (the name the software build's callers use).
inline void SCENE_createfiguregroup()
{
    SCENE_setlighting();
}
// Forgets the objects of a torn-down scene layer (their layer destroyed them).
void SCENE_forget();
// The program's own part of that: pigskinsw's surfaces forget the view whose
// ground fill they turn on (the game's, destroyed with it).
void SCENE_forgetground();
