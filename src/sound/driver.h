// The sound-driver binding: the driver's entry points, output start and stop
// through the window thread, the output format word, reverb settings, and the
// per-channel operations that go either to the software mixer or to a buffer
// of the driver.
#pragma once

#include <cstdint>

#include "host/sounddrv.h"
#include "sound/engine.h"

struct HostModule;

struct SoundDriverTable {
    HostModule* module; // null while not loaded
    HostSndCaps caps;
    HostSndStart start;
    HostSndCall stop;
    HostSndCall mixlatency;
    HostSndFxInit fxinit;
    HostSndRecordStart recordstart;
    HostSndRecordPacket recordpacket;
    HostSndCall recordstop;
    HostSndCall serve;
    HostSndCreate3dBuf create3dbuf;
    HostSndRemoveBuf removebuf;
    HostSndPlay3d play3d;
    HostSndPos3d pos3d;
    HostSndChannelValue vol;
    HostSndChannelValue fxlevel;
    HostSndChannelValue rate;
    HostSndStopBuf stopbuf;
};
extern SoundDriverTable SND_driver;

// Format word: low byte the sample format, bits 8-13 the output rate.
enum : uint32_t {
    SND_FMT_8MONO = 1,
    SND_FMT_8STEREO = 2,
    SND_FMT_16MONO = 4,
    SND_FMT_16STEREO = 8,
    SND_RATE_11025 = 0x200,
    SND_RATE_16000 = 0x400,
    SND_RATE_22050 = 0x800,
    SND_RATE_32000 = 0x1000,
    SND_RATE_44100 = 0x2000,
    SND_SOFTPLACE = 0x10000, // software placement available
    SND_DRIVER3D = 0x20000,  // the driver places sounds in 3D
};

struct SoundOutput {
    uint32_t requested; // the word asked for
    uint32_t format;    // the word in effect
    uint16_t rate;      // Hz
    int32_t startResult;
    uint8_t serveRegistered;
    uint8_t hookInstalled;
    uint8_t firstStart;
};
extern SoundOutput SND_output;

// Reverb settings of a reverb group (only group 0 exists).
struct SoundReverb {
    int32_t type;
    int32_t level;
    int32_t depth;
    int32_t width;
};
extern SoundReverb SND_reverb;
extern int32_t SND_reverbresult; // the driver's answer to fxinit (-1: no reverb)

// ---- the driver ------------------------------------------------------------------------

// 0, -1 (library, version or set-functions entry missing) or -11.
int32_t SND_driverload();
void SND_driverunload();
// The capability word (a positive answer gains SND_SOFTPLACE), or a load error.
int32_t SND_drivercaps();
// The format word both the request and the driver's capabilities allow; 0
// when they share no sample format or no rate.
uint32_t SND_resolveformat(int32_t request, int32_t capsRequest);
// Output rate in Hz of a word's rate bits (22050, 16000, 32000, 44100, 11025
// in that order), 0 when it has none.
int32_t SND_rateofword(uint32_t word);

// The callbacks handed to the driver.
int32_t SND_drivertick(intptr_t argument);
int SND_drivertext(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SND_direction(int32_t azimuth, int32_t elevation, float* out);
int32_t SND_decode(const uint8_t* source, int32_t kind, int32_t channels, int32_t first, int32_t last, int32_t frames,
                   int16_t* destination, int32_t flag, int32_t unused);

// ---- output control --------------------------------------------------------------------

// Asks the window thread to start the driver with the word and waits; the start result.
int32_t SND_outputstart(uint32_t word);
// Asks the window thread to stop the driver and waits (or stops it here when
// the message cannot be posted); frees the library.  0.
int32_t SND_outputstop();
// On the serve thread: the driver's serve call under the engine lock.
void SND_serve(uintptr_t unused);
// On the game thread at every frame's end (the display's hook): the game time
// the frame stepped, or 0 when the game goes by the clock.  A game that steps
// its own time has the output follow it: the frames are made at once, under
// the engine lock; with the clock's frames back the serve call paces again.
void SND_gametime(uint32_t ms);
int32_t SND_setformat(int32_t request, int32_t capsRequest);

int32_t SND_reverbset(int32_t group, int32_t level, int32_t type, int32_t depth, int32_t width);
int32_t SND_reverblevel(int32_t group, int32_t level);
int32_t SND_voicereverb(VoiceHandle handle, int32_t group, int32_t level);
// Whether type is one whose delay lines a driver start sets up.
bool SND_reverbactive(int32_t type);

// ---- channels --------------------------------------------------------------------------

enum : uint8_t {
    SND_KIND_SOFT = 0,
    SND_KIND_PLACED = 1,   // software with placement and phase
    SND_KIND_UNPLACED = 2, // software without placement
    SND_KIND_DRIVER = 3,   // a buffer of the driver
};

struct SoundChannel {
    uint16_t rate; // Hz
    uint8_t bits;
    uint8_t channels;
    uint8_t compression; // 0, 7 or 9
    uint8_t kind;
    uint8_t panFromVoice;
    int8_t left, right; // kind 1: the previous levels of the placement math
    uint16_t angle;     // placement, 65536 a turn
    int32_t count;      // samples
};
extern SoundChannel SND_channels[SND_VOICES];

// A sample voice's channel start.  The header is the sample-header tag list
// inside the bank; its data offset (tag 136) is taken from the bank start and
// must lie inside the bank.
struct SampleStart {
    const uint8_t* header;
    const uint8_t* bank;
    uint32_t bankBytes;
    void* driverBuffer; // the driver's buffer of a driver-resident sample (placement 3), or null
    int32_t playMode;   // 0 streamed, 1 memory (loops with a loop end), 2 fed
    int32_t slot;
    int32_t pan;
    int32_t volume;
    int32_t rateFactor; // 4096 = 1.0
    int32_t send;       // reverb send
    int32_t placed;     // the request has a placement pair
    int32_t angle;
    int32_t second;
};
int32_t SND_chanstartsample(const SampleStart* start);

// A stream voice's channel start.
struct StreamStart {
    int32_t slot;
    int32_t rate;       // Hz
    int32_t formatWord; // channels in bits 0-1, plus 8 (8-bit), 12 (compression 7) or 16 (compression 9)
    int32_t pan;
    int32_t volume;
    int32_t rateFactor;
    int32_t send;
    int32_t quality;
    int32_t placed;
    int32_t angle;
    int32_t second;
};
int32_t SND_chanstartstream(const StreamStart* start);

int32_t SND_chanvolume(int32_t slot, int32_t volume);
int32_t SND_chanpan(int32_t slot, int32_t pan);
int32_t SND_chanplace(int32_t slot, int32_t angle, int32_t second);
int32_t SND_chanrate(int32_t slot, int32_t factor);
int32_t SND_chanreverb(int32_t slot, int32_t send);
int32_t SND_chanstop(int32_t slot);

// ---- operations no part of the game calls yet --------------------------------------------

// A stop and a start of the driver under the engine lock that keep a paused flag.
void SND_driverpause();
void SND_driverresume();
bool SND_driverpaused();
// A software channel's source position in frames (-1 when its source has none).
int32_t SND_chanposition(int32_t slot);
// A software channel's remaining time in hundredths of a second; -1 below 100 Hz.
int32_t SND_chanremaining(int32_t slot);
// Sets a channel's rate from cents (software and driver channels).
int32_t SND_chanratecents(int32_t slot, int32_t cents);
// Writes silence for samples frames in the channel's format: zero samples, or
// for block ADPCM the 8 history bytes and a silent block for every 28 frames
// begun; the bytes written.
int32_t SND_chansilence(int32_t slot, uint8_t* destination, int32_t samples);

// Pan and placement: left and right levels for a volume.
void SND_panlinear(int32_t pan, int32_t volume, int32_t* left, int32_t* right);
// left and right hold the previous levels on entry (the quadrant comes from
// them) and the new signed levels on return.
void SND_panplace(int32_t angle, int32_t volume, int32_t* left, int32_t* right);
void SND_panangle(int32_t angle, int32_t volume, int32_t* left, int32_t* right);
