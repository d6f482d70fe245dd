// Inside the sound-driver stand-in: the output sink that takes every mixed block.
#pragma once

#include <cstdint>
#include <string>

// The sinks named by an output setting: unset (the sound device when the
// program has a window), "null", "sdl" (the sound device) or "wav:FILE" (the
// file, and the device too with a window); false with a message for a
// setting it does not know.
struct SndOutputSpec {
    bool wav = false;
    bool device = false;
    std::string path;
};
bool SNDDRV_parseoutput(const char* desc, SndOutputSpec* out, std::string* error);

// The WAV sink: one open file at a time.  Opening the same file with the same
// rate and channel count again goes on appending (a pause or a restart keeps
// one recording); anything else starts the file anew.
bool SNDDRV_wavopen(const std::string& path, int32_t rate, int32_t channels);
// Appends frames of the output format code (1, 2, 4 or 8) as 16-bit samples.
void SNDDRV_wavwrite(const uint8_t* data, int32_t frames, int32_t format);
// Brings the header's sizes up to date and flushes, so that the file is whole
// whenever output stops.
void SNDDRV_wavfinish();
void SNDDRV_wavclose();

// The sound device (with the window back end): a short queue of finished
// blocks that the device's own thread takes from.  When the queue runs dry the
// device plays silence and counts an underrun; a block that finds the queue
// full is dropped and counted, so the producer never waits.
bool SNDDRV_deviceopen(int32_t rate, int32_t channels, bool eightbit, std::string* error);
void SNDDRV_devicewrite(const uint8_t* data, int32_t frames);
// Frames the queue takes before it holds its target (paced output tops it
// up to there).
int32_t SNDDRV_devicespace();
// Lets the device play what is queued (a short while at most), then closes it.
void SNDDRV_deviceclose();
struct SndDeviceCounts {
    uint64_t underruns = 0; // callbacks that found too little queued
    uint64_t dropped = 0;   // frames that found the queue full
    uint64_t played = 0;    // frames of mixed sound handed to the device
};
SndDeviceCounts SNDDRV_devicecounts();

// A second producer's way into the same output (the DirectSound stand-in):
// opened while the driver is stopped, by the output setting the driver would
// use; false when the output is the driver's now or goes nowhere.  Frames are
// 16-bit, of the channel count given at the open.
bool SNDDRV_sideopen(int32_t rate, int32_t channels);
void SNDDRV_sidewrite(const uint8_t* data, int32_t frames);
void SNDDRV_sideclose();
