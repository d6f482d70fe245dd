// The display as the rest of the game sees it: display start and shutdown, the
// screen size, mode changes, the frame pacing and the game tick, the unit in
// which all game time is counted.
#pragma once

#include <cstdint>

// One game tick is 17 ms of clock time.
constexpr uint32_t DISP_TICKMS = 17;

struct DisplaySettings {
    uint32_t width;
    uint32_t height;
    uint16_t depth;      // bits per pixel
    uint32_t present;    // 1: the frame is drawn and presented
    uint32_t fixedmode;  // 1: game time advances by a fixed step per frame
    uint32_t fixedstep;  // game ticks a frame in fixed-step mode
    uint32_t interval;   // in fixed-step mode only every n-th frame is drawn
    uint32_t fixedcount; // frames counted in fixed-step mode
    uint32_t lasttick;   // clock time of the last advance
    uint8_t remainder;   // milliseconds carried towards the next game tick, 0..16
    uint32_t shown;      // frames presented since display start (PIGSKIN_FRAMES)
};

extern DisplaySettings DISP_settings;

// Game ticks since the display started; only ever increased.
extern uint32_t DISP_gameticks;

// A display identity: the 16-byte GUID of a Direct3D device.
struct DisplayGuid {
    uint8_t bytes[16];
};

// Starts the display at 640 x 480 x 16; the record is not read.  1, or the
// program ends through the fatal-error path.
uint32_t DISP_start(const void* record);
// The render core, then the input devices.
void DISP_shutdown();
// An empty hook that screens call; returns its value.
int32_t DISP_hook(int32_t value);
uint16_t DISP_width();
uint16_t DISP_height();
// Stores the size, then sets the mode: 1, or 0 when the mode cannot be set
// (the size stays stored).
uint32_t DISP_setmode(uint32_t width, uint32_t height, uint32_t depth);
uint32_t DISP_modeavailable(uint32_t width, uint32_t height, uint32_t depth, uint32_t ignored);
// 1; the frame is presented by DISP_waitframe.
int32_t DISP_present();
// Waits until at least one game tick has passed since the last frame, then
// ends the frame.
void DISP_waitframe();
// The same in 16 ms steps, without waiting.
void DISP_waitframe16();
// One game tick, and the speech pump.
void DISP_tick();
// The identity of the Direct3D device in use; zeros for the primary display
// driver or another display kind.
void DISP_getdeviceguid(DisplayGuid* out);
// 0 when all 16 bytes are zero, else 1.
uint32_t DISP_guidisset(DisplayGuid guid);
uint32_t DISP_initrender();
void DISP_endframe();
void DISP_getrect(int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// The snapshot key of the window procedure.
void DISP_snapshotkey();

// What the display asks of the sound and input layers above it, set by the
// files that answer (sound/speechclip.cpp, sound/music.cpp, sound/sndoutput.cpp,
// input/ctrl.cpp, input/device.cpp); a hook left null is skipped.
struct DisplayHooks {
    void (*speech)();             // feeds the speech channel: every frame and every tick
    void (*music)();              // restarts a finished music track: every frame
    void (*controllersrestart)(); // display start: the controllers start over
    void (*devicesshutdown)();    // display shutdown: the input devices close
    // Every frame's end: the game time the frame stepped when the game steps
    // its own (fixed-step mode), 0 when it goes by the clock; the sound output
    // follows it.
    void (*gametime)(uint32_t ms);
};
extern DisplayHooks DISP_hooks;

// Tests: makes the display back end refuse to open, as a machine without a
// usable 3D device does.
extern bool DISP_refusestart;
