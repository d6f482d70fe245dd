// Injuries: the in-game lists of both sides, the season's list "SINJ" and the
// injured-player camera.
#pragma once

#include <cstdint>

struct ActorRecord;

// One injured player: u16 roster key, u8 injury id, u8 status (top 3 bits the
// state, low 5 bits a count).
struct InjuryEntry {
    uint16_t key; // 0xFFFF: a free entry
    uint8_t id;
    uint8_t status;
};

constexpr uint16_t INJ_FREEKEY = 0xFFFF;
constexpr uint8_t INJ_HURT = 0xE0;     // hurt in this game, length not decided
constexpr uint8_t INJ_QUARTERS = 0x20; // + n: out for n more quarters
constexpr uint8_t INJ_WEEKS = 0x40;    // + n: out for n more weeks
constexpr uint8_t INJ_SEASON = 0x60;   // out for the season
constexpr uint8_t INJ_HEALED = 0x80;   // not live
constexpr uint32_t INJ_KINDS = 80;
constexpr uint32_t INJ_GROUPS = 6;
constexpr uint32_t INJ_PERSIDE = 4;
constexpr uint32_t INJ_SEASONMAX = 120;
constexpr uint32_t INJ_CHUNKSIZE = 484; // u16 count, 120 entries of 4 bytes
constexpr int32_t INJ_NONE = 11;        // a field asked of nobody

// The fields INJ_getinjury and INJ_getseasoninjury give.
enum InjuryField : int32_t {
    INJFIELD_BODYPART = 0,
    INJFIELD_ID = 1,
    INJFIELD_NAME = 2, // the id again: its name comes from INJ_injuryname (an address is no 32-bit field)
    INJFIELD_KEY = 3,
    INJFIELD_STATUS = 4,
    INJFIELD_GROUP = 5,
};

// The injury's name ("ANKLE SPRAIN"), null for an id outside the table.
const char* INJ_injuryname(int32_t id);

int32_t INJ_rollontackle(ActorRecord* actor);
// The injury check after a play of the player chosen for it (value 1 after a
// celebration, else 5); 1 when he is hurt.
int32_t INJ_checkplayer(ActorRecord* actor, int32_t value);
int32_t INJ_isinjured(const ActorRecord* actor);
// A field of the side's n-th injured player (from the season's list while it
// is loaded), INJ_NONE when there is none.
int32_t INJ_getinjury(int32_t team, int32_t n, int32_t field);
// A field of the given player's entry in the season's list, INJ_NONE when
// he has none or no season list is loaded.
int32_t INJ_getseasoninjury(int32_t key, int32_t field);
// The animation a fallen injured player lies in.
constexpr int32_t INJ_LYINGANIM = 27;
// 1 when the fallen actor's lying animation for his injury is loaded (the
// caller starts it).
int32_t INJ_fallanimation(const ActorRecord* actor);
// The on-field simulation's name for INJ_fallanimation.
int32_t INJ_animready(const ActorRecord* actor);
// 0 when the side's roster slot holds a player with a live injury, else 1.
int32_t INJ_canplay(int32_t side, int32_t slot);
// Both sides' in-game injury lists from the season's list, at a game's set-up.
void INJ_loadgameinjuries();
void INJ_enable();
void INJ_disable();
// The season injury list: loaded from and saved into the current save slot,
// cleared at a season start, advanced by one week.
void INJ_loadseason();
void INJ_clearseason();
void INJ_saveseason();
int32_t INJ_seasonloaded();
void INJ_advanceweek();
// The game's injuries as the quick simulator makes them: a player's injury
// roll (his entry in the side's in-game list, or -1), the entry's duration,
// one quarter's step of both lists, and the game's injuries into the season.
int32_t INJ_rollforplayer(int32_t team, int32_t player);
void INJ_pickduration(int32_t team, int32_t entry);
void INJ_mergegameinjuries();
// The injuries' step at the start of each period.
void INJ_quarterstep();
// After every play: the stoppage for a player hurt on it, else pending
// lengths decided by chance.
void INJ_afterplay();
// The injured-player camera: follows the actor's node (modes 1-4), released
// by INJ_stopcamera; the followed actor (nullptr when none) and the mode (0).
void INJ_startcamera(ActorRecord* actor, int32_t mode);
void INJ_stopcamera();
// Drops a close-up without giving anything back: its player and the main
// camera's words went with a torn-down game.
void INJ_forgetcamera();
ActorRecord* INJ_cameratarget();
int32_t INJ_cameramode();
// The close-up's distance from the player (yards, 20 fraction bits).
int32_t INJ_cameradistance();
