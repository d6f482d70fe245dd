// Scripted walks through the running program's screens: the keys of a walk,
// the input script they make, the "SCREEN" lines they should give, and a run
// of the game on a data set with such a script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace support {

// One key of a walk: pressed, held, released, and then time for what it
// does; a key that brings up a screen names it and waits for its slides.
struct WalkKey {
    const char* name;
    const char* enters = nullptr; // the "SCREEN" line it causes
    uint32_t hold = 100;          // milliseconds
    uint32_t after = 0;           // milliseconds before the next key; 0: the usual time
};

constexpr uint32_t WALK_FIRSTKEY = 2500;  // input starts during the loading screen; the menu has settled
constexpr uint32_t WALK_KEYGAP = 300;     // a move or a change on the same screen
constexpr uint32_t WALK_SCREENGAP = 1300; // the old screen slides out, the new one in
constexpr uint32_t WALK_LOADTIME = 1000;  // a file read and its result box

// A walk's wait: no key is pressed, its time passes.
constexpr char WALK_WAIT[] = "";

// The main menu's keys, appended to a walk.
// ESC and "QUIT THE GAME?" answered YES: the program ends.
void walk_quit(std::vector<WalkKey>& keys);
// From the row above SAVE / LOAD: GAMEinfo, its FILE TYPE stepped from ALL
// by that many LEFT presses; settle, when given, is the time GAMEinfo is
// given to come in (it reads every file it lists first).
constexpr int WALK_TOURNAMENTFILES = 3;  // EXHIBITION, REPLAY, TOURNAMENT
constexpr int WALK_FANTASYFILES = 4;     // ... FANTASY DRAFT
constexpr int WALK_SEASONFILES = 6;      // ... SEASON
constexpr uint32_t WALK_LISTTIME = 3000; // GAMEinfo with a league file to list
void walk_filetype(std::vector<WalkKey>& keys, int lefts, uint32_t settle = 0);
// GAMEinfo's SAVE NEW (the row below FILE TYPE), its box answered, back to
// MAINmenu.
void walk_savenew(std::vector<WalkKey>& keys);
// GAMEinfo's LOAD (three rows below FILE TYPE) of the one file listed, its
// box answered, back to MAINmenu.
void walk_loadfile(std::vector<WalkKey>& keys);

// The machine's devices: a keyboard, a mouse and a gamepad of that product
// name with that many buttons.
std::string walk_devices(const std::string& padname, uint32_t buttons);
// The input script of the keys after the devices' lines; a WALK_WAIT
// presses nothing.
std::string walk_script(const std::string& devices, const WalkKey* keys, size_t count);
// The keys' events alone, the first pressed at first milliseconds.
std::string walk_events(uint32_t first, const WalkKey* keys, size_t count);
// A keyboard's input script of the keys, the first pressed at first
// (milliseconds after input starts), each next one its time after the press
// before it; a WALK_WAIT presses nothing.
std::string walk_keyboard(uint32_t first, const std::vector<WalkKey>& keys);
// The mouse's lines (device "mouse") that put the pointer on (x, y) of the
// screen, at milliseconds after input starts and 100 and 200 after: a mouse
// at rest moves slowly at first, so a small move wakes it; the pointer moves
// half the mouse's motion and stops at the screen's edges, so a long move up
// and left puts it in the top left corner whatever it pointed at before.
std::string walk_pointat(uint32_t at, int32_t x, int32_t y);
// Button 1 clicked on (x, y), released 400 ms after at.
std::string walk_click(uint32_t at, int32_t x, int32_t y);
// Button 1 dragged from (x0, y0) to (x1, y1), released 900 ms after at.
std::string walk_drag(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A keyboard and a mouse, and SPACE pressed 2.5 s and 5 s after input starts:
// the main menu has settled, then the controller selection has, and the
// demo game starts.
std::string walk_spacetwice();
// When key index of the walk is pressed, in milliseconds after input starts.
uint32_t walk_pressat(const WalkKey* keys, size_t index);
// The "SCREEN" lines the keys give, after the first "MAINmenu".
std::vector<std::string> walk_screens(const WalkKey* keys, size_t count);
// The "SCREEN" lines the keys give after those of first.
std::vector<std::string> walk_screens(const std::vector<WalkKey>& keys, std::vector<std::string> first);

// A walk's frame budget: the frames of its keys' time and a minute more, at
// the front end's 60 frames a second; 0 for a script with no keys or with
// keys timed by a game's clock.
constexpr uint32_t WALK_BUDGETSLACK = 60000; // milliseconds
constexpr uint32_t WALK_FRAMESASECOND = 60;
uint32_t walk_framebudget(const std::string& script);

struct GameRun {
    int code = -1;
    std::vector<std::string> screens; // the "SCREEN" lines in order
    std::string log;
};
// Runs the game on the set (its title disc in disc) under the virtual clock
// with the input script and seed 1, its reports on; frames into dump when given, ended
// after that many frames when given, else a walk that does not end the program
// within its frame budget fails the test; a run that outlasts seconds of real
// time is ended (exit code 124).
GameRun run_game(const std::string& program, const std::filesystem::path& set, const std::filesystem::path& disc,
                 const std::string& script, const std::filesystem::path& dump, uint32_t frames, uint32_t seconds);
// Makes the settings file a first run wrote in the program folder home ask
// for a screen of width x height (and name width the largest width found);
// false when it holds no user settings.
bool ask_screensize(const std::filesystem::path& home, uint16_t width, uint16_t height);
// Changes the user settings ("USET") of the settings file a first run wrote
// in home, the chunk's sum and the file's sealed again; false when it holds
// none.
bool edit_usersettings(const std::filesystem::path& home, const std::function<void(uint8_t* uset)>& edit);
// Makes the default saved game of the set's "holding.dat" (the demo game the
// controller selection starts) resume in its fourth quarter with seconds
// left on the clock: a walk that goes through the demo game only to come back
// to the main menu plays its last plays, not a whole game.  False when the
// archive holds no such game.
bool demo_lastseconds(const std::filesystem::path& set, uint16_t seconds);

} // namespace support
