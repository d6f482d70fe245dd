// The game's 3D scene on the demo data set, as the game start builds it, for
// the scene tests and the scene benchmark: a temporary folder mounted as
// drive T: with the demo archives, heap 0, the headless Direct3D screen, the
// in-game type table, the main viewport with a fixed camera record, the
// stadium set-up in its order, the ball with its shadow, 22 players, the
// markers (after the shadow, as in the game), 4
// officials as dressed characters playing demo clips, and the teardown with
// the game end's calls.
#pragma once

#include "frontend/usersettings.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "support/d3d_screen.h"

#include <cstdint>
#include <filesystem>

struct ActorRecord;
struct DisplayLayer;
struct DisplayObject;
struct Viewport;

namespace support {

struct SceneConditions {
    uint16_t stadium = 5;
    int16_t night = 0;
    int16_t weather = 0; // 0 fair, 1 rain, 2 wind, 3 snow
    int16_t kind = 0;    // 11 practice
    uint8_t hposts = 1;
    uint16_t teams[2] = {0, 1};
    // Options: PLAYERS, STADIUM DETAIL, WEATHER, SHADOWS, FIELD, SIDELINES.
    uint8_t players = 3, stadiumdetail = 1, weatheroption = 1, shadows = 1, field = 0, sidelines = 1;
    uint32_t seed = 1999;
};

// The game options and the game's conditions, teams and uniform sets the
// conditions name, as the front end leaves them (inline: pigskinsw's rig
// takes it without this rig's device).
inline void setsceneconditions(const SceneConditions& c)
{
    uint8_t* bytes = FE_usersettings.bytes;
    bytes[USET_PLAYERS] = c.players;
    bytes[USET_STADIUM] = c.stadiumdetail;
    bytes[USET_WEATHER] = c.weatheroption;
    bytes[USET_SHADOWS] = c.shadows;
    bytes[USET_FIELD] = c.field;
    bytes[USET_SIDELINES] = c.sidelines;
    GAME_conditions.stadium = c.stadium;
    // The sky takes the wind before the game draws its own: none, as at start-up.
    GAME_conditions.winddirection = 0;
    GAME_conditions.windstrength = 0;
    GAME_state.night = c.night;
    GAME_state.weather = c.weather;
    GAME_state.kind = c.kind;
    GAME_setup.hposts = c.hposts;
    for (int32_t side = 0; side < 2; ++side) {
        GAME_teams[side].info[0] = uint8_t(c.teams[side]);
        GAME_teams[side].uniformset = uint8_t(side);
    }
}

class SceneRig {
public:
    // Heap of heapbytes; the screen of width x height, not opened yet.
    SceneRig(uint16_t width, uint16_t height, uint32_t heapbytes = 48 << 20);
    ~SceneRig();
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;

    // Opens the screen (once) and builds the scene; false when a step failed.
    bool build(const SceneConditions& conditions);
    // The game end's calls; the screen stays open.
    void teardown();
    // The kick-off camera: behind one end zone, looking down the field.
    void kickoffcamera();
    // One game frame: per-object callbacks, the animation of the figures,
    // the ball in its holder's hand, the frame render.  With steady, the clock first moves on far enough
    // that every frame counts the most game ticks (15), whatever the file
    // threads' waits do to the virtual clock, so that frames repeat exactly.
    void frame();
    bool steady = true;

    // The drive's folder, where the demo archives lie.
    const std::filesystem::path& folder() const { return dir; }

    D3DScreen screen;
    Viewport* view = nullptr;
    DisplayLayer* layer = nullptr;
    DisplayObject* officials[4] = {};
    bool built = false;

private:
    std::filesystem::path dir;
    bool opened = false;
    uint16_t holding = 0xFFFF, models = 0xFFFF;
};

} // namespace support
