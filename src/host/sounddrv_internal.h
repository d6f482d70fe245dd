// Inside the sound-driver stand-in: the output sink that takes every mixed block.
#pragma once

#include <cstdint>
#include <string>

// The sink named by an output setting ("null", "wav:FILE"); false with a message
// for a setting it does not know.
struct SndOutputSpec {
    bool wav = false;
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
