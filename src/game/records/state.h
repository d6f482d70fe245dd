// The game-wide and per-play records that game flow keeps and the on-field
// simulation and the scene read: one record of each, plain values on the game
// thread, and the play-state word's bits.
#pragma once

#include <cstdint>

struct Viewport;

struct GameState {
    int16_t kind;     // GAMEKIND_*
    int16_t saveslot; // the saved game's save slot
    int16_t period;   // 1-4, 5 overtime, 6-8 ending
    int16_t quarterlength;
    int16_t timeleft; // clock seconds left in the period
    int16_t playclock;
    int16_t scores[2];
    int16_t weather; // 0 clear, 1 rain, 2 strong wind, 3 snow
    int16_t nextweather, nextnight;
    uint8_t userside[2];
    uint8_t controllers[16];
    uint32_t flags;
    uint8_t options; // GAMEOPT_*
    uint8_t style;   // 0 traditional, 1 arcade, 2 one button
    int16_t skill;
    uint8_t fatigueon;  // 1 = fatigue is used
    uint8_t injurieson; // 1 = injuries are used
    int16_t practiceeditor;
    uint8_t practiceflag;
    int16_t crowdphase; // 2 after the snap, 3 play over
    int16_t crowdsoundword;
    int32_t presnapticks[2]; // per team: the offence's accumulated pre-snap ticks
    uint8_t practicekind;    // 0 defence, 1 offence, 2 kick return, 3 kick-off
    uint8_t practiceside;
    uint8_t practicedefenceoff;
    uint8_t practiceoffenceoff;
    int16_t stadium;
    int16_t night;
    int16_t gameclockticks; // game ticks left in the game clock's second
    int16_t weathereffect;  // set by the scene's weather set-up
    int32_t precipitationlevel;
    uint8_t precipitationon;
    uint8_t precipitationcolour[4];
    int8_t temperature;
    uint8_t weatherspare[36]; // the weather block's other bytes, kept as they came
    int16_t tossend, tosskicker;
    uint8_t lineupsource[2];
    uint8_t activecontrollers[17]; // controller slots in the game, 0xFF ends
    uint8_t controllerside[16];
};

constexpr int16_t GAMEKIND_SEASON = 1;
constexpr int16_t GAMEKIND_DEMO = 4;
constexpr int16_t GAMEKIND_PRACTICE = 11;
constexpr uint8_t GAMEOPT_CELEBRATION = 0x02;

// The play-state word.  Where two descriptions of a bit differ it stays one
// bit under both names; the saved game stores the word, so nothing is renumbered.
constexpr uint32_t PLAY_TURNOVER = 1u << 0; // the field was turned end for end this play
constexpr uint32_t PLAY_HUMANOFFENCE = 1u << 1;
constexpr uint32_t PLAY_HUMANDEFENCE = 1u << 2;
constexpr uint32_t PLAY_CROSSEDLINE = 1u << 3;
constexpr uint32_t PLAY_RECEIVERICONS = 1u << 4;
constexpr uint32_t PLAY_HURRYUP = 1u << 5;
constexpr uint32_t PLAY_PASSPLAY = 1u << 6; // a forward pass is still possible
constexpr uint32_t PLAY_RUNPLAY = 1u << 7;
constexpr uint32_t PLAY_TARGETSET = PLAY_RUNPLAY;
constexpr uint32_t PLAY_KICKPLAY = 1u << 8;
constexpr uint32_t PLAY_GAMECLOCK = 1u << 9;
constexpr uint32_t PLAY_PLAYCLOCK = 1u << 10;
constexpr uint32_t PLAY_PRESNAP = 1u << 11;
constexpr uint32_t PLAY_RUNDOWN = 1u << 12;
constexpr uint32_t PLAY_KICKMETER = 1u << 13;
constexpr uint32_t PLAY_BALLLIVE = 1u << 14;
constexpr uint32_t PLAY_KICKRECOVERABLE = 1u << 15;
constexpr uint32_t PLAY_BEHINDGOAL = PLAY_KICKRECOVERABLE;
constexpr uint32_t PLAY_KICKMETERINUSE = 1u << 16;
constexpr uint32_t PLAY_KICKOFFHOLD = PLAY_KICKMETERINUSE;
constexpr uint32_t PLAY_PITCHPENDING = 1u << 17;
constexpr uint32_t PLAY_TARGETSET2 = PLAY_PITCHPENDING;
constexpr uint32_t PLAY_TIPPED = 1u << 18;
constexpr uint32_t PLAY_SECONDHALFKICK = 1u << 19;
constexpr uint32_t PLAY_OWEDPLAY = 1u << 20;
constexpr uint32_t PLAY_RESOLVED = 1u << 21;
constexpr uint32_t PLAY_LATERAL = 1u << 22;
constexpr uint32_t PLAY_PASSOUTOFBOUNDS = PLAY_LATERAL;
constexpr uint32_t PLAY_TWOTURNOVERS = 1u << 23;
constexpr uint32_t PLAY_CONTROLSUSPENDED = 1u << 24;
constexpr uint32_t PLAY_PRACTICETOUCHDOWN = PLAY_CONTROLSUSPENDED;
constexpr uint32_t PLAY_RECEIVERINENDZONE = 1u << 25;
constexpr uint32_t PLAY_FAIRCATCH = 1u << 26;
constexpr uint32_t PLAY_KICKMARK = 1u << 27; // set by the kicks, read by nobody
constexpr uint32_t PLAY_FREEKICK = 1u << 28;
constexpr uint32_t PLAY_HALFTIMEMENU = 1u << 29;
constexpr uint32_t PLAY_TIMEOUT0 = 1u << 30;
constexpr uint32_t PLAY_AUTOSWITCH = 1u << 31;
constexpr uint32_t PLAY_TIMEOUT1 = PLAY_AUTOSWITCH;

struct PlayState {
    uint32_t flags; // PLAY_*
    int16_t offence, defence;
    uint8_t choicestate[2]; // per side: 1 = the play was chosen by the computer
    int16_t down;           // 1-4; -1 free kick; 0 the try
    int32_t line;           // line of scrimmage y, 12.20 yards
    int32_t firstdown;
    int32_t ballspotx;
    int16_t snaptime;
    int16_t nohuddle;
    int16_t offenceplay, defenceplay, offenceformation;
    int16_t callkind; // 9 a kick or trick call
    int16_t passtarget;
    int16_t playerlock, playerlockslot;
    int16_t postplaytimer;
    int16_t whistledelay;
    int16_t result; // non-zero once a result of the play has been set
    int16_t endzonereturn;
    int16_t shortendzone;
    int32_t spotwords[2]; // the two spot words behind the line of scrimmage
    int32_t deadballx, deadbally;
    uint8_t playcounted;     // the snap marked the play for the fatigue bookkeeping
    int16_t celebrationkind; // the touchdown celebration's kind, set by game flow
    int16_t goalpostx;       // the goal posts' x offset in whole yards
    // The play sequence's own words.
    int16_t defenceformation; // the defence's called formation, -1 = from the play
    int16_t applycountdown;   // frames until the chosen plays are applied
    int16_t playcallstate;    // the play-calling screen's state word, 0 closed
    uint8_t sideplaystate[2]; // per side: 2 between plays, 0 walking to the line, 1 set
    int16_t quicksnap;
};

extern GameState GAME_state;
extern PlayState GAME_play;
// The main 3D view of the game (its flipped state and camera yaw).
extern Viewport* GAME_mainview;
