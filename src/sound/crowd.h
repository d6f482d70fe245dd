// The stadium crowd of an on-field game: the game set's music track as the
// crowd bed, placed ambient cues, a circling crowd loop, chant and roar loops
// driven by the game situation, hits placed around the listener, reactions
// from small cue lists and two screen cues.
#pragma once

#include <cstdint>

struct ActorRecord;

constexpr int32_t CROWD_LISTS = 12;
constexpr int32_t CROWD_LISTMAX = 3;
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

// The crowd reads the game from the records that own it: the game and play
// state (game/records), the ball carrier, the actors and the camera
// (onfield/records), the main view, the season week (league/records) and the
// stadium row.

struct CrowdState {
    uint8_t volume = 127; // the user's crowd volume, 0..127
    int32_t cueTimer;     // game ticks to the next ambient cue
    int32_t lastCue;      // -1
    int32_t level;        // the crowd bed's level at the start
    uint8_t loopOn, loopStarted, chant, roar;
    uint16_t loopAngle;
    int16_t phase;      // 2 after the snap (game flow's phase word, when set, wins)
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

// The crowd as a new process has it (the user's volume kept): a game starts
// from it, so that its cues and hits fall as in the process's first game.
void CROWD_clear();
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
void CROWD_hitsound(const ActorRecord* actor, int32_t strength, int32_t kind, int32_t flags);
void CROWD_reactionlater();
void CROWD_roarchance();
void CROWD_cueleft();
void CROWD_cueright();
int32_t CROWD_commentchance(int32_t n, int32_t percent);
