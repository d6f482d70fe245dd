// The replay buffer's layout, its frame codec and the playback position walk,
// shared by the recorder, the viewer and the replay file.
#pragma once

#include "input/ctrl.h"
#include "platform/bytes.h"

#include <cstdint>

struct DisplayObject;
struct Viewport;

constexpr int32_t REPLAY_FRAMES = 592;
constexpr int32_t REPLAY_ACTORS = 26;  // 11 + 11 players, then 4 officials
constexpr int32_t REPLAY_PLAYERS = 22; //
constexpr int32_t REPLAY_CURSORS = 9;  // controllers 0-7, then the carrier's
constexpr uint8_t REPLAY_NOACTOR = 31;
constexpr uint8_t REPLAY_LOOKBALL = 22;
constexpr uint8_t REPLAY_NOCARRIER = 3;
constexpr uint8_t REPLAY_NOPAIR = 31; // team 0's pair index with all five bits set
constexpr int32_t REPLAY_ANIMSLOTS = 4;

// Offsets in the buffer.
constexpr uint32_t RPB_STARTTICK = 0;
constexpr uint32_t RPB_OFFENCE = 4;
constexpr uint32_t RPB_MIRRORED = 6;
constexpr uint32_t RPB_WINDOW = 8;
constexpr uint32_t RPB_NEXT = 10;
constexpr uint32_t RPB_LINE = 12;
constexpr uint32_t RPB_FIRSTDOWN = 16;
constexpr uint32_t RPB_PLAYERS = 20;
constexpr uint32_t RPB_FRAMES = 64;
constexpr uint32_t RPB_KEYS = 9536;
constexpr uint32_t RPB_DELTAS = 24928;
constexpr uint32_t RPB_KEYFACING = 78800;
constexpr uint32_t RPB_DELTAFACING = 80724;
constexpr uint32_t RPB_CARRIER = 94192;
constexpr uint32_t RPB_ANIMSLOTS = 94784;
constexpr uint32_t RPB_FRAMEBYTES = 16;
constexpr uint32_t RPB_KEYBYTES = 8;
constexpr uint32_t RPB_DELTABYTES = 4;

// A decoded frame (260 bytes): the frame record, the carrier byte, the facing
// bytes and the rebuilt key records.
constexpr uint32_t RPD_BYTES = 260;
constexpr uint32_t RPD_FRAME = 9;
constexpr uint32_t RPD_CARRIER = 25;
constexpr uint32_t RPD_FACING = 26;
constexpr uint32_t RPD_KEYS = 52;

// One actor as recorded: coordinates in sixteenths of a yard (unmirrored), the
// pose reference (frame in bits 0-9, slot in bits 16-19), the 12-bit heading
// and the look-at target (0-21 a player, 22 the ball, 31 none).
struct ReplayActorSample {
    int32_t x, y, z;
    uint32_t pose;
    uint8_t turnidle;
    uint16_t heading;
    uint8_t lookat;
};

// Everything one recorded frame holds.
struct ReplaySample {
    ReplayActorSample actors[REPLAY_ACTORS];
    int32_t ballx, bally, ballz; // sixteenths of a yard
    uint16_t ballangles[3];      // 12-bit
    uint8_t ballvisible;
    uint8_t cursors[REPLAY_CURSORS]; // actor index, 31 none
    uint8_t cursorcolour;            // 4 bits
    uint8_t carrier;                 // bits 0-1 team (3 none), bits 2-5 slot
    // Engaged players drawn together: team 0's player `pair[0]` and team 1's
    // `pair[1]` (each 5 bits as recorded); without a pair all ten bits read
    // set.
    bool paired;
    uint8_t pair[2];
};

// The recorder's running state beside the buffer.
struct ReplayRecorder {
    int32_t accumulator; // 0 or 1 after each recorded frame
    int32_t unrecorded;  // ticks of the last frame not recorded
    int32_t truex[REPLAY_ACTORS], truey[REPLAY_ACTORS], truez[REPLAY_ACTORS];
};

// Where frame index f lives: keyframe f / 8, or delta slot f - f / 8 - 1.
inline bool RPB_iskey(int32_t f)
{
    return f % 8 == 0;
}
inline int32_t RPB_keyslot(int32_t f)
{
    return f / 8;
}
inline int32_t RPB_deltaslot(int32_t f)
{
    return f - f / 8 - 1;
}

// Sign-extends the low `bits` bits.
inline int32_t RPB_signed(uint32_t value, int32_t bits)
{
    const uint32_t m = 1u << (bits - 1);
    value &= (1u << bits) - 1;
    return static_cast<int32_t>(value ^ m) - static_cast<int32_t>(m);
}

// Writes the header at the snap (window and next frame 0).
void RPB_writeheader(uint8_t* buffer, uint32_t starttick, int32_t offence, int32_t mirrored, int32_t line,
                     int32_t firstdown, const uint16_t players[REPLAY_PLAYERS]);
// Records one frame at the next frame index with the ticks it covers, then
// advances the ring.
void RPB_writeframe(uint8_t* buffer, ReplayRecorder& rec, const ReplaySample& sample, int32_t ticks);
// Rebuilds frame `frame` into a decoded frame.
void RPB_decode(const uint8_t* buffer, int32_t frame, uint8_t* out);
// The ticks covered of frame `frame`.
int32_t RPB_ticks(const uint8_t* buffer, int32_t frame);
// A decoded frame's actor: coordinates, pose, turn-idle, heading, look-at.
ReplayActorSample RPD_actor(const uint8_t* decoded, int32_t actor);
// The pose reference an actor's record of frame `frame` holds, read straight
// from its key or delta record (every frame records the pose); its turn-idle
// flag too when asked.
uint32_t RPB_pose(const uint8_t* buffer, int32_t frame, int32_t actor, bool* turnidle = nullptr);
// A decoded frame's ball, cursors and carrier (the actors left untouched).
void RPD_frame(const uint8_t* decoded, ReplaySample& out);

// The frame pair for a playback position (1/256 tick from the window start):
// the position is clamped to 0 and to the newest frame.
struct ReplaySeek {
    int32_t position;
    int32_t current, next;
    int32_t fraction; // 0-255
    int32_t ticks;    // covered ticks of the step between the pair
};
ReplaySeek RPB_seek(const uint8_t* buffer, int32_t position);

// The pose-timing table for a frame pair: each actor's two blend weights
// (little-endian 16-bit, in 1/4096 of a pose step) at the current and at the
// next frame.  A turn-idle actor holding his pose across the pair gets the
// share of the whole recorded hold that has passed at each frame; one whose
// pose changes gets the share of its own hold passed at the current frame,
// then 4096; an actor whose last step turned, 0 then 4096 (his next pose
// stands for both frames).
constexpr uint32_t RPT_BYTES = REPLAY_ACTORS * 4;
constexpr int32_t RPT_WHOLE = 4096;
void RPB_posetiming(const uint8_t* buffer, const ReplaySeek& seek, uint8_t* table);
// An actor's blend weight in the table at fraction/256 of the pair's step.
uint16_t RPB_timedblend(const uint8_t* table, int32_t actor, int32_t fraction);

// The checks a buffer from outside passes before anything of it is used;
// false after one report when refused.
bool RPB_check(ByteSpan buffer);

// A 12-bit angle blended the short way round from a to b by fraction/256.
int32_t RPB_blendangle(int32_t a, int32_t b, int32_t fraction);

// The replay's state beside its buffer: the recorder's flags, the viewer's
// mode and position, and its decode buffers.
struct ReplayGlobals {
    uint8_t* buffer;
    uint8_t* decoded[3]; // current, next and a scratch frame
    uint8_t* timing;     // 26 pose-timing pairs (RPB_posetiming)
    int32_t recording, available;
    uint16_t watched;
    ReplayRecorder recorder;
    uint32_t mode; // 0 none, 1 paused, 2 playing, 3 fast forward, 4 rewind, 5 slow, 6 machine test
    int32_t active, highlight, machinetest;
    int32_t savescene = 1;
    bool pointer;                  // a pointer context was pushed for the playback
    void (*viewcamera)(Viewport*); // the main view's camera before the viewer's
    void* viewcameradata;
    int32_t position; // 1/256 tick from the window start
    ReplaySeek seek;
};
extern ReplayGlobals REPLAY_g;

// Fills a sample from the live scene (unmirrored coordinates).
void REPLAY_samplescene(ReplaySample& out);
// The recorded index (0-21) of the player whose figure this is, or -1.
int32_t RPB_playerindex(const DisplayObject* figure);

// The viewer's camera: what it follows, the target cursor, the orbit and the
// distance, in unmirrored field units (1 yard = 2^20).
constexpr int32_t RPC_BALL = 26;
constexpr int32_t RPC_CURSOR = 27;
constexpr int32_t RPC_YARD = 1 << 20;
struct ReplayCamera {
    int32_t target; // 0-25 an actor, RPC_BALL, RPC_CURSOR
    int32_t cursorx, cursory;
    int32_t cursorvisible;
    int32_t yaw, pitch, yawbase;
    int32_t distance;
    int32_t settle;         // ticks before the cursor moves after a capture
    int32_t stickx, sticky; // -16..16, read by the viewer loop
    int32_t heading;        // the camera's heading for the cursor's moves
    // Where the shown frame puts the actors and the ball.
    int32_t actorx[REPLAY_ACTORS], actory[REPLAY_ACTORS];
    int32_t ballx, bally;
};
extern ReplayCamera REPLAY_cam;

// The largest camera distance for a cursor at (x, y).
int32_t RPV_maxdistance(int32_t x, int32_t y, bool practice);
// The target the cursor at (x, y) captures: RPC_BALL, an actor 0-21, or -1.
int32_t RPV_capture(int32_t x, int32_t y);
// The playback mode's step: moves the position and applies the frame.
void RPV_modestep();
// Points the main camera at the viewer's orbit: yaw, pitch and distance.
void RPV_aimcamera();

// The highlight's camera: the shot a statistic gets, the player or ball it
// follows, and its orbit (direction, base yaw, the exponent of its swing, the
// team last seen carrying the ball, -1 none).
enum class Shot { END, FIRSTPLAYER, SECONDPLAYER, BALL, BALLBASE, SLOWBALLBASE };
struct Highlight {
    Shot shot;
    int32_t target; // an actor index or RPC_BALL
    int32_t direction, baseyaw, exponent;
    int32_t lastteam;
};
Shot RPH_shot(int32_t reason);
// Sets the main camera up for the shot; an orbit draws one random number.
Highlight RPH_choosecamera(int32_t team, int32_t reason, int32_t slot);
// The side whose controllers may end a highlight: the event's, but the other
// one for statistic 8 (a sack, the passer's side's event).
int32_t RPH_highlightedside(int32_t team, int32_t reason);
// Whether the buttons newly pressed on each controller slot end a highlight
// of the side highlighted.  With a human on each side only a controller of
// that side may end it, with its pause button; otherwise any controller's
// buttons 1-4 or pause do (speech stops), and in the attract demo any button,
// which ends the demo too (period 7).
bool RPH_skips(const uint32_t pressed[CTRL_SLOTS], int32_t highlighted, bool bothhuman);
// One frame of the orbit: its yaw by the target's distance from the centre
// line, its distance, and the turn when another team carries the ball.
void RPH_stepcamera(Highlight& h);

struct DisplayObject;
struct CharacterAnimState;
// The animation state of a recorded figure, or null when it is no character.
CharacterAnimState* RPB_anim(DisplayObject* figure);

// The viewer's HUD and the highlight's corner picture (table pictures 49-57).
// The replay controller: the pausing controller, or the first keyboard; a
// mouse hands over to the first keyboard.
int32_t RPV_replaycontroller();
// The panel for the replay controller's kind; a keyboard gets the viewer's
// key map until RPV_destroyhud gives its own back.
void RPV_createhud();
void RPV_showhud(bool shown);
void RPV_destroyhud();
DisplayObject* RPV_hud();
// The corner picture 32 pixels in from the bottom-right corner.
void RPH_showcorner();
void RPH_removecorner();
DisplayObject* RPH_corner();

// The steps the viewer and the highlight share around the recorded frames.
// The recorded animation banks into the swappable slots (reads awaited), and
// the slots' own banks back after the playback.
void RPV_loadbanks();
void RPV_restorebanks();
// The label over the followed player (recorded index 0-21) in the label mode
// of the settings; blank for the ball, an official or a mode without labels.
void RPV_createlabel();
void RPV_updatelabel(int32_t target);
void RPV_destroylabel();
DisplayObject* RPV_label();
int32_t RPV_labelled();      // the recorded index shown, -1 none
const char* RPV_labeltext(); // its text, empty when none
// The per-frame steps of the field the stopped scene update does not run:
// the goal posts' fade by the camera, the grass's, the field-side effects.
void RPV_fieldstep();
// The field's markings shown.
void RPV_showmarkings();
// The icon beside the HUD: the target mode's while button 6 is held, else
// the camera mode's (overlay table pictures 58 and 59).
void RPV_showicon(bool targetmode);
DisplayObject* RPV_icon(bool targetmode);
