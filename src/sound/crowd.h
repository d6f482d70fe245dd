// The stadium crowd of an on-field game: the game set's music track as the
// crowd bed, placed ambient cues, a circling crowd loop, chant and roar loops
// driven by the game situation, hits placed around the listener, reactions
// from small cue lists and two screen cues.
#pragma once

#include <cstdint>

constexpr int32_t CROWD_LISTS = 12;
constexpr int32_t CROWD_LISTMAX = 3;
constexpr int32_t CROWD_ACTORS = 22;
constexpr uint16_t CROWD_NOSOUND = 0xFFFF;

// A reaction list: a count and that many (sound, volume) entries.
struct CrowdCueList {
    uint16_t count;
    struct {
        uint16_t sound; // CROWD_NOSOUND = nothing
        uint16_t volume;
    } entries[CROWD_LISTMAX];
};
extern const CrowdCueList CROWD_lists[CROWD_LISTS];

// What the crowd reads of game flow, the on-field simulation, the camera and
// the scene, written by their owners (and by tests) before the crowd runs.
struct CrowdGame {
    int16_t gameKind;   // 1 season, 11 practice, ...
    int16_t seasonWeek; // 0-16 regular season, 17-20 playoffs
    int16_t period;     // 1-4, 5 overtime
    int16_t periodTime; // seconds a period lasts
    int16_t timeLeft;   // seconds left in the period
    int16_t down;       // 0 or -1: no down in progress
    int16_t offence;    // the side that has the ball, 0 or 1
    int32_t scrimmage;  // the line of scrimmage, 12.20 yards along the field
    int16_t scores[2];
    uint32_t playFlags;   // bit 0: field turned this play; 0x4000: ball live
    int16_t flowWords[2]; // further words that must be 0 for the situation loops
    uint8_t introSound;   // the game state that plays sound 33 at the start
    uint8_t speechBusy;   // a speech phrase plays
    uint8_t stadiumFlags; // the stadium row's flag byte (bit 4: the crowd's reverb)
    uint8_t teamHome;     // the home table's answer for the game's team word
    int16_t carrier;      // the ball carrier's actor index, -1 none
    uint8_t carrierHuman; // a human controls the carrier
    int16_t humanPlayer;  // the first active human controller's actor, -1 none
    int16_t cameraState;  // 5: the camera follows its target figure
    int16_t cameraTarget; // the camera target's actor index, -1 none
    uint8_t viewFlipped;
    int16_t cameraHeading;                              // 12-bit
    int32_t actorX[CROWD_ACTORS], actorY[CROWD_ACTORS]; // 12.20 yards
};
extern CrowdGame CROWD_game;

constexpr int16_t CROWD_PRACTICE = 11;
constexpr int16_t CROWD_SEASON = 1;
constexpr uint32_t CROWD_BALLLIVE = 0x4000;

struct CrowdState {
    uint8_t volume = 127; // the user's crowd volume, 0..127
    int32_t cueTimer;     // game ticks to the next ambient cue
    int32_t lastCue;      // -1
    int32_t level;        // the crowd bed's level at the start
    uint8_t loopOn, loopStarted, chant, roar;
    uint16_t loopAngle;
    int16_t phase;      // 2 after the snap, 3 when play is over
    uint32_t gameTicks; // game ticks counted by CROWD_update
    uint32_t lastHit;   // gameTicks of the last hit sound
    int32_t hits;       // hit sounds since the snap
    uint8_t hitUsed[5][5];
    int32_t reactions;       // reaction markers waiting, 0..3
    int32_t alternatives[2]; // archive entries of bank index 2: loaded first, then the other
    int32_t loadedAlternative;
    uint8_t intro;
};
extern CrowdState CROWD_state;

// scaled(v) = v * crowd volume / 128, 128 -> 127, negative -> 0.
int32_t CROWD_scale(int32_t v);

void CROWD_reset();
void CROWD_setup();
void CROWD_swapbank(int32_t n);
void CROWD_init();
void CROWD_update();
void CROWD_playreaction(int32_t row);
void CROWD_playreaction2(int32_t row);
void CROWD_startloop();
void CROWD_snap();
void CROWD_stopchant();
void CROWD_stoploops();
void CROWD_pause();
void CROWD_resume();
void CROWD_hitsound(int32_t actor, int32_t strength, int32_t kind, int32_t flags);
void CROWD_reactionlater();
void CROWD_roarchance();
void CROWD_cueleft();
void CROWD_cueright();
int32_t CROWD_commentchance(int32_t n, int32_t percent);
