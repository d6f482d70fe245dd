// Host settings from the environment (see README.md):
//   PIGSKIN_HOME        the program's folder: data, "save\", "SNAPSHOT\" (default: the executable's folder)
//   PIGSKIN_DISC        a folder that stands for the title disc in a CD-ROM drive
//   PIGSKIN_DISC_LABEL  that disc's volume label (default: the folder's name)
//   PIGSKIN_CLOCK       real | virtual
//   PIGSKIN_FRAMES      end the run cleanly after N presented frames
//   PIGSKIN_DUMP        a folder: presented frames are written there as image files
//   PIGSKIN_DUMP_EVERY  N: only every Nth presented frame is written (numbered as before)
//   PIGSKIN_SEED        0-4294967295: the seed a game on the field starts with
//   PIGSKIN_MSGBOX      ok | cancel | retry | yes | no: the answer of every message box
//   PIGSKIN_LOG         1: diagnostic reports go to standard error
//   PIGSKIN_VIDEO       auto | sdl | headless: a real window or none
//   PIGSKIN_FULLSCREEN  1: the window starts full screen
//   PIGSKIN_FAULTFRAME  tests: the game thread faults when it presents frame N
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Where the window goes: nowhere (tests, CI) or into a real window.
enum class HostVideo : uint8_t { Headless, Sdl };

struct HostSettings {
    std::string home; // absolute, without a trailing separator
    std::string disc; // empty: no disc in the drive
    std::string disc_label;
    bool virtual_clock = false;
    uint32_t frames = 0; // 0: run until the program ends
    std::string dump;
    int msgbox_answer = 0; // 0: the default policy, else a HOST_ID* answer
    bool log = false;
    HostVideo video = HostVideo::Headless; // auto is resolved when the settings are read
    bool fullscreen = false;
    uint32_t fault_frame = 0; // 0: never; else the frame whose presenting faults (the crash path's tests)
    bool has_seed = false;    // PIGSKIN_SEED given: the game start seeds the generator with seed
    uint32_t seed = 0;
    uint32_t dump_every = 1; // PIGSKIN_DUMP writes every Nth presented frame
    uint32_t dump_from = 1;  // ... from this presented frame on
    uint32_t dump_to = 0;    // ... up to this one; 0: to the end
};

// Reads the environment; argv0 locates the executable's folder.  On a bad
// value writes a message to *error and returns false (the program then exits
// with code 2) and applies nothing.  Applies the clock, logging and
// message-box settings.
bool HOST_settingsload(const char* argv0, std::string* error);

// The parsing of HOST_settingsload over any source of values (tests): lookup
// gives a variable's value or null when it is unset; an empty value counts as
// unset.  Folders must exist (PIGSKIN_DUMP is created when missing) and are
// made absolute.  Every bad value adds one line to *error.
using HostSettingLookup = std::function<const char*(const char* name)>;
bool HOST_settingsparse(const char* argv0, const HostSettingLookup& lookup, HostSettings* out, std::string* error);

// The settings in force: the defaults (home empty) until they are loaded or set.
const HostSettings& HOST_settings();
// Replaces the settings (tests); applies them as HOST_settingsload does.
void HOST_setsettings(const HostSettings& settings);

// The program's own environment variables (SetEnvironmentVariable): kept with
// the settings, never written to the real environment.  A null value removes
// the variable.
void HOST_setvariable(const char* name, const char* value);
// false when the variable is not set.
bool HOST_getvariable(const char* name, std::string* value);
