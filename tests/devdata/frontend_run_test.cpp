// The front end as a user meets it: pigskin3d on the demo data set under the
// virtual clock shows the main menu (against a golden frame), writes the
// default settings at shutdown, and a run that changes nothing writes the
// same "USET" back; a scripted walk with a keyboard and a known gamepad
// through the help, the option screens, both configuration screens, the
// demo game's start and a saved game loaded from the save folder keeps its
// changes, the edited key maps among them; a season file loads and a copy
// of it at week 30 is refused with the failure box; a save folder that
// cannot be written is told and the settings saved before are kept.
#include "devdata/demoset.h"
#include "frontend/usersettings.h"
#include "host/inputscript.h"
#include "input/ctrl.h"
#include "support/frontend_walk.h"
#include "support/golden.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/save_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 400; // real time

using support::GameRun;

GameRun rungame(const fs::path& set, const std::string& keys, const fs::path& dump, uint32_t frames = 0)
{
    // A run that never ends (a lost ESC) fails instead of holding the tests.
    return support::run_game(GAME_PROGRAM, set, set / devdata::DEMO_DISC, keys, dump, frames, RUNSECONDS);
}

// The "USET" chunk of the settings file: the chunks follow a 12-byte header,
// each {tag, length (its 12-byte header included), sum} and its data.
std::vector<uint8_t> usetof(const fs::path& set)
{
    std::vector<uint8_t> file = support::read_file(set / "save" / "KRVK99 SETTINGS");
    size_t at = 12;
    while (at + 12 <= file.size()) {
        uint32_t length = uint32_t(file[at + 4]) | uint32_t(file[at + 5]) << 8 | uint32_t(file[at + 6]) << 16 |
                          uint32_t(file[at + 7]) << 24;
        if (length < 12 || at + length > file.size()) break;
        if (std::string(file.begin() + long(at), file.begin() + long(at + 4)) == "USET")
            return {file.begin() + long(at + 12), file.begin() + long(at + length)};
        at += length;
    }
    return {};
}

// A binary PPM frame as 0x00RRGGBB pixels.
bool readframe(const fs::path& path, std::vector<uint32_t>* rgb, uint32_t* width, uint32_t* height)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int most = 0;
    in >> magic >> *width >> *height >> most;
    in.get();
    if (magic != "P6" || most != 255) return false;
    std::vector<uint8_t> bytes(size_t(*width) * *height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    rgb->resize(size_t(*width) * *height);
    for (size_t i = 0; i < rgb->size(); i++)
        (*rgb)[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return bool(in);
}

constexpr uint32_t GOLDENFRAME = 300; // the main menu has settled by then

// A part of a frame left out of the comparison: {left, top, right, bottom}.
struct Hidden {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Every fourth point of every fourth row of a dumped frame (keeps the golden
// files small), against the golden image of that name, the hidden part black.

void expectgoldenframe(const fs::path& dump, uint32_t frame, const std::string& golden, Hidden hidden = {})
{
    std::vector<uint32_t> rgb;
    uint32_t width = 0, height = 0;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
    ASSERT_TRUE(readframe(dump / name, &rgb, &width, &height)) << name;
    std::vector<uint32_t> points;
    for (uint32_t y = 0; y < height; y += 4)
        for (uint32_t x = 0; x < width; x += 4)
            points.push_back(x >= hidden.left && x < hidden.right && y >= hidden.top && y < hidden.bottom
                                 ? 0
                                 : rgb[size_t(y) * width + x]);
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", golden, points, width / 4, height / 4);
}

// ---- the walk ---------------------------------------------------------------------------------

using Key = support::WalkKey;

constexpr uint32_t LOADTIME = support::WALK_LOADTIME;
constexpr uint32_t SETTLEDFRAME = 120; // the main menu settled, before the first key
constexpr uint32_t HELPFRAME = 170;    // F1 held
constexpr uint32_t LOADINGFRAME = 9;   // the front end's loading screen, first drawn
constexpr uint32_t FILESFRAME = 300;   // SAVE / LOAD settled

// The walk through the front end, from the main menu to the program's end,
// with this program's DETAILsetting rows (shared with pigskinsw's walk).
const std::vector<Key> WALK = support::frontend_walk(support::frontend_detailrows3d());

constexpr const char* PADNAME = support::WALK_PADNAME;
constexpr uint32_t PADBUTTONS = support::WALK_PADBUTTONS;
constexpr uint32_t PADSLOT = support::WALK_PADSLOT;
std::string walkdevices()
{
    return support::frontend_walkdevices();
}

// The input script of a walk.
template <size_t N>
std::string walkscript(const Key (&walk)[N])
{
    return support::walk_script(walkdevices(), walk, N);
}
std::string walkscript(const std::vector<Key>& walk)
{
    return support::walk_script(walkdevices(), walk.data(), walk.size());
}

// The "SCREEN" lines a walk gives, in order.
template <size_t N>
std::vector<std::string> walkscreens(const Key (&walk)[N])
{
    return support::walk_screens(walk, N);
}
std::vector<std::string> walkscreens(const std::vector<Key>& walk)
{
    return support::walk_screens(walk.data(), walk.size());
}

// ---- the controller records the walk leaves ------------------------------------------------

// An entry of a key map as the settings file stores it.
struct MapEntry {
    int32_t section = -1; // 0 keys, 1 buttons, 2 stick directions; -1 unused
    uint32_t bit = 255;
    ControllerButtons output = 0;
};
constexpr uint32_t MAPENTRIES = 24;
constexpr uint32_t MAPENTRYBYTES = 12; // section, bit, output: 32 bits each, little-endian
using StoredMap = std::array<MapEntry, MAPENTRIES>;

uint32_t keycode(const char* name)
{
    int code = HOST_inputkeycode(name);
    EXPECT_GE(code, 0) << name;
    return static_cast<uint32_t>(code);
}

// A keyboard's on-field map as it comes: the numeric pad's and the arrow
// keys' directions, then the keys of effects 1-8, the pause, the extra effect
// and the second keys of the one-button effect and of the pause.
StoredMap keyboarddefaults()
{
    const std::pair<const char*, ControllerButtons> keys[] = {
        {"NUMPAD4", CTRL_LEFT}, {"NUMPAD6", CTRL_RIGHT}, {"NUMPAD8", CTRL_UP},     {"NUMPAD2", CTRL_DOWN},
        {"LEFT", CTRL_LEFT},    {"RIGHT", CTRL_RIGHT},   {"UP", CTRL_UP},          {"DOWN", CTRL_DOWN},
        {"S", CTRL_BUTTON1},    {"D", CTRL_BUTTON2},     {"F", CTRL_BUTTON3},      {"E", CTRL_BUTTON4},
        {"W", CTRL_BUTTON5},    {"R", CTRL_BUTTON6},     {"LSHIFT", CTRL_BUTTON7}, {"V", CTRL_BUTTON8},
        {"ESCAPE", CTRL_PAUSE}, {"T", CTRL_BUTTON9},     {"RETURN", CTRL_BUTTON2}, {"SPACE", CTRL_PAUSE}};
    StoredMap map{};
    for (size_t i = 0; i < std::size(keys); i++)
        map[i] = {0, keycode(keys[i].first), keys[i].second};
    return map;
}

// The known gamepad's: the stick's four directions, then buttons 1-10 for
// effects 1-8, the extra effect and the pause.
StoredMap paddefaults()
{
    StoredMap map{};
    map[0] = {2, 1, CTRL_LEFT};
    map[1] = {2, 0, CTRL_RIGHT};
    map[2] = {2, 3, CTRL_UP};
    map[3] = {2, 2, CTRL_DOWN};
    const ControllerButtons outputs[PADBUTTONS] = {CTRL_BUTTON1, CTRL_BUTTON2, CTRL_BUTTON3, CTRL_BUTTON4, CTRL_BUTTON5,
                                                   CTRL_BUTTON6, CTRL_BUTTON7, CTRL_BUTTON8, CTRL_BUTTON9, CTRL_PAUSE};
    for (uint32_t b = 0; b < PADBUTTONS; b++)
        map[8 + b] = {1, b, outputs[b]};
    return map;
}

// A controller record of the settings: the product name, zero-filled, then
// the on-field map.
std::vector<uint8_t> controllerrecord(const std::string& name, const StoredMap& map)
{
    std::vector<uint8_t> record(USET_CONTROLLERBYTES, 0);
    std::copy(name.begin(), name.end(), record.begin());
    for (uint32_t i = 0; i < MAPENTRIES; i++) {
        size_t at = USET_KEYMAPAT + i * MAPENTRYBYTES;
        support::put_le32_at(record, at, static_cast<uint32_t>(map[i].section));
        support::put_le32_at(record, at + 4, map[i].bit);
        support::put_le32_at(record, at + 8, map[i].output);
    }
    return record;
}

} // namespace

// The first frame of the front end's loading screen, and the SAVE / LOAD
// screen as it settles (its rows and free space below the title).
TEST(FrontEndRun, TheLoadingScreenAndTheFileScreenAsDrawn)
{
    fs::path set = support::make_temp_dir("frontendframes");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const Key TOFILES[] = {{"DOWN"}, {"RETURN", "GAMEinfo"}};
    fs::path dump = set / "frames";
    GameRun run = rungame(set, walkscript(TOFILES), dump, FILESFRAME);
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.screens, walkscreens(TOFILES)) << run.log;
    expectgoldenframe(dump, LOADINGFRAME, "loading");
    // The free space is the machine's own: left out.
    expectgoldenframe(dump, FILESFRAME, "save_load", {470, 110, 640, 160});
    fs::remove_all(set);
}

TEST(FrontEndRun, ShowsTheMainMenuAndKeepsTheSettings)
{
    fs::path set = support::make_temp_dir("frontendrun");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);

    // The main menu as it first settles, in a run that ends after its frames.
    fs::path dump = set / "frames";
    GameRun first = rungame(set, "", dump, GOLDENFRAME);
    EXPECT_EQ(first.code, 0) << first.log;
    EXPECT_EQ(first.screens, std::vector<std::string>{"MAINmenu"});
    expectgoldenframe(dump, GOLDENFRAME, "main_menu");
    fs::remove_all(dump);

    // The defaults were written at shutdown, at their offsets.
    std::vector<uint8_t> uset = usetof(set);
    ASSERT_EQ(uset.size(), USET_BYTES);
    EXPECT_EQ(uset[USET_QUARTERLENGTH] | uset[USET_QUARTERLENGTH + 1] << 8, 300);
    EXPECT_EQ(uset[USET_VOLUME1], 70);
    EXPECT_EQ(uset[USET_SHADOWS], 1);
    EXPECT_EQ(uset[USET_SCREENWIDTH] | uset[USET_SCREENWIDTH + 1] << 8, 640);

    // A second run that changes nothing loads them and writes the same record back.
    GameRun second = rungame(set, "", {}, GOLDENFRAME);
    EXPECT_EQ(second.code, 0) << second.log;
    EXPECT_EQ(second.screens, std::vector<std::string>{"MAINmenu"});
    EXPECT_EQ(usetof(set), uset);
    fs::remove_all(set);
}

// SYSTEMoptions and SOUNDoptions as the short walk shows them (pigskinsw's
// run holds its own frames of them against these): the system settings'
// panel spans the main menu's band, the sound options name their four volume
// rows and keep their sliders inside the panel, whole at the longest value,
// and nothing of either screen is drawn right of the band (where the sound
// sliders' knobs once stood).
TEST(FrontEndRun, TheOptionScreensKeepToTheirPanels)
{
    constexpr uint32_t MENUFRAME = 120, SYSTEMFRAME = 354, SOUNDFRAME = 462;
    constexpr uint32_t BANDRIGHT = 504, TOP = 100, BOTTOM = 300;
    fs::path set = support::make_temp_dir("optionframes");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const std::vector<Key> walk = support::frontend_shortwalk();
    fs::path dump = set / "frames";
    GameRun run = rungame(set, walkscript(walk), dump, SOUNDFRAME);
    EXPECT_EQ(run.code, 0) << run.log;
    expectgoldenframe(dump, SYSTEMFRAME, "system_options");
    expectgoldenframe(dump, SOUNDFRAME, "sound_options");

    auto pixels = [&](uint32_t frame, std::vector<uint32_t>* rgb, uint32_t* width) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        uint32_t height = 0;
        return readframe(dump / name, rgb, width, &height) && height >= BOTTOM && *width > BANDRIGHT;
    };
    std::vector<uint32_t> menu;
    uint32_t width = 0;
    ASSERT_TRUE(pixels(MENUFRAME, &menu, &width));
    for (uint32_t frame : {SYSTEMFRAME, SOUNDFRAME}) {
        std::vector<uint32_t> screen;
        ASSERT_TRUE(pixels(frame, &screen, &width));
        uint32_t drawn = 0;
        for (uint32_t y = TOP; y < BOTTOM; y++)
            for (uint32_t x = BANDRIGHT; x < width; x++)
                drawn += screen[size_t(y) * width + x] != menu[size_t(y) * width + x];
        EXPECT_EQ(drawn, 0u) << "frame " << frame << ": points drawn right of the menus' band";
    }
    fs::remove_all(set);
}

// A save folder the program cannot write: the settings at its end are not
// saved, one line says which file and why, and the file saved before stays
// as it was.  The temporary file's name is taken by a folder as well, so
// that the write fails for a user who may write anywhere too.
TEST(FrontEndRun, AnUnwritableSaveFolderIsToldAndTheSettingsFileKept)
{
    fs::path set = support::make_temp_dir("unwritablesave");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    ASSERT_EQ(rungame(set, "", {}, GOLDENFRAME).code, 0);
    const fs::path settings = set / "save" / "KRVK99 SETTINGS";
    const std::vector<uint8_t> before = support::read_file(settings);
    ASSERT_FALSE(before.empty());
    fs::create_directory(set / "save" / "~SAVING.TMP");
    fs::permissions(set / "save", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    GameRun run = rungame(set, "", {}, GOLDENFRAME);
    fs::permissions(set / "save", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.code, 0) << run.log;
    const std::string said = "Save file \"" + settings.string() + "\" not written: ";
    const size_t at = run.log.find(said);
    ASSERT_NE(at, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Save file ", at + 1), std::string::npos) << run.log;
    const size_t end = run.log.find('\n', at);
    EXPECT_GT(end, at + said.size()) << "no reason given: " << run.log;
    EXPECT_EQ(support::read_file(settings), before);
    fs::remove_all(set);
}

TEST(FrontEndRun, AScriptedWalkKeepsItsChangesAndEndsTheProgram)
{
    fs::path set = support::make_temp_dir("frontendwalk");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    // The walk goes through the demo game's start and back to the main menu:
    // the game's last seconds will do.
    ASSERT_TRUE(support::demo_lastseconds(set, 20));
    std::string script = walkscript(WALK);

    // The walk's first frames: the settled main menu, then its help while F1
    // is held.  The run is the walk's own, cut short: the same frames.
    fs::path dump = set / "frames";
    GameRun start = rungame(set, script, dump, HELPFRAME);
    EXPECT_EQ(start.code, 0) << start.log;
    expectgoldenframe(dump, SETTLEDFRAME, "main_menu");
    expectgoldenframe(dump, HELPFRAME, "main_menu_help");
    fs::remove_all(dump);
    std::vector<uint8_t> defaults = usetof(set);
    ASSERT_EQ(defaults.size(), USET_BYTES);
    // The saved game the walk loads: a game in progress that passes its
    // checks, and a date.
    std::vector<support::SaveChunk> chunks = support::save_chunks({{"SVGM", 23098}, {"DATE", 4}}, 5);
    chunks[0].data = devdata::demo_savedgame();
    chunks[0].data[0] = 1;
    support::write_file(set / "save" / "WALK.SAV", support::make_save(chunks).bytes);

    // The whole walk; ESC on the main menu ends the program.
    GameRun walk = rungame(set, script, {});
    EXPECT_EQ(walk.code, 0) << walk.log;
    EXPECT_EQ(walk.screens, walkscreens(WALK)) << walk.log;
    std::vector<uint8_t> walked = usetof(set);
    ASSERT_EQ(walked.size(), USET_BYTES);
    std::vector<uint8_t> expected = defaults;
    expected[USET_VOLUME1] = static_cast<uint8_t>(defaults[USET_VOLUME1] + 1);
    expected[USET_SHADOWS] = 0;
    expected[USET_FIELD] = 1; // the detail screen keeps the field at HIGH
    // The configuration screens stored both controllers' records: the
    // keyboard's first function on G, and the gamepad's defaults with
    // buttons 2 and 3 swapped, in ONE BUTTON configuration.
    StoredMap keyboard = keyboarddefaults();
    keyboard[8].bit = keycode("G");
    StoredMap pad = paddefaults();
    std::swap(pad[9].bit, pad[10].bit);
    std::vector<uint8_t> records[2] = {controllerrecord("Keyboard", keyboard), controllerrecord(PADNAME, pad)};
    std::copy(records[0].begin(), records[0].end(), expected.begin() + USET_CONTROLLERS);
    std::copy(records[1].begin(), records[1].end(),
              expected.begin() + USET_CONTROLLERS + PADSLOT * USET_CONTROLLERBYTES);
    expected[USET_CONFIGS + PADSLOT] = 4;
    for (uint32_t at = 0; at < USET_BYTES; at++)
        EXPECT_EQ(walked[at], expected[at]) << "offset " << at;

    // A run on the same machine that changes nothing loads the two maps and
    // writes the same record back.  ESC asks "QUIT THE GAME?"; DOWN and
    // RETURN answer YES.
    GameRun again = rungame(set,
                            walkdevices() + "1500 keyboard down ESCAPE\n1600 keyboard up ESCAPE\n"
                                            "1900 keyboard down DOWN\n2000 keyboard up DOWN\n"
                                            "2300 keyboard down RETURN\n2400 keyboard up RETURN\n",
                            {});
    EXPECT_EQ(again.code, 0) << again.log;
    EXPECT_EQ(again.screens, std::vector<std::string>{"MAINmenu"});
    EXPECT_EQ(usetof(set), walked);
    fs::remove_all(set);
}

// ---- a season file loaded, and a damaged copy refused ---------------------------------------

namespace {

// A season of the demo roster's first 30 teams, with its games still to come:
// the chunks of a season file, the roster date the demo roster's.
std::vector<uint8_t> seasonfile(uint8_t week)
{
    std::vector<uint8_t> seas(2944, 0);
    seas[0] = 0x5A, seas[1] = 0xA5; // the season magic
    seas[2] = 300 & 0xFF, seas[3] = 300 >> 8;
    seas[4] = week;
    for (uint8_t p = 0; p < 30; p++)
        seas[6 + p] = p;
    for (size_t slot = 0; slot < 22 * 15; slot++)
        seas[66 + 6 * slot] = seas[66 + 6 * slot + 1] = 255;   // no games
    std::fill(seas.begin() + 2474, seas.begin() + 2942, 0xFF); // no players of the week
    std::vector<uint8_t> date(4);
    for (uint32_t i = 0; i < 4; i++)
        date[i] = static_cast<uint8_t>(devdata::DEMO_ROSTERDATE >> (8 * i));
    return support::make_save({{"SEAS", seas},
                               {"STAT", std::vector<uint8_t>(52368)},
                               {"ROST", std::vector<uint8_t>(5208)},
                               {"CREA", std::vector<uint8_t>(6912)},
                               {"SINJ", std::vector<uint8_t>(484)},
                               {"DATE", date}})
        .bytes;
}

constexpr uint32_t FAILUREFRAME = 725; // "LOAD FAILED. UNABLE TO" / "READ FILE." shows

// Every fourth point of the message box of a dumped frame against a golden
// image: the rest of the files screen shows the disk's free space.
void expectgoldenbox(const fs::path& dump, uint32_t frame, const std::string& golden)
{
    constexpr uint32_t LEFT = 136, TOP = 144, RIGHT = 504, BOTTOM = 296;
    std::vector<uint32_t> rgb;
    uint32_t width = 0, height = 0;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
    ASSERT_TRUE(readframe(dump / name, &rgb, &width, &height)) << name;
    ASSERT_GE(width, RIGHT);
    ASSERT_GE(height, BOTTOM);
    std::vector<uint32_t> points;
    for (uint32_t y = TOP; y < BOTTOM; y += 4)
        for (uint32_t x = LEFT; x < RIGHT; x += 4)
            points.push_back(rgb[size_t(y) * width + x]);
    support::expectgolden(fs::path(__FILE__).parent_path() / "golden", golden, points, (RIGHT - LEFT) / 4,
                          (BOTTOM - TOP) / 4);
}

// SAVE / LOAD, the season kind, the first file loaded, then the second one,
// over the season the first one made active.
const Key SEASONWALK[] = {
    {"DOWN"},                           // SAVE / LOAD
    {"RETURN", "GAMEinfo"},             // FILE TYPE: ALL
    {"LEFT"},                           // REPLAY
    {"LEFT"},                           // EXHIBITION
    {"LEFT"},                           // TOURNAMENT
    {"LEFT"},                           // FANTASY DRAFT
    {"LEFT"},                           // FRANCHISE
    {"LEFT"},                           // SEASON
    {"DOWN"},                           // SAVE NEW ("NO SEASON DATA TO SAVE." until a season is loaded)
    {"DOWN"},                           // OVERWRITE
    {"DOWN"},                           // LOAD
    {"RETURN"},                         // the season files
    {"RETURN", nullptr, 100, LOADTIME}, // "GOOD": "SEASON" / "LOADED CORRECTLY."
    {"RETURN"},                         // OK
    {"RETURN"},                         // the season files again
    {"DOWN"},                           // "WEEK30"
    {"RETURN"},                         // "WARNING.  THIS WILL ERASE" ...
    {"UP"},                             // CONTINUE
    {"RETURN", nullptr, 100, LOADTIME}, // "LOAD FAILED. UNABLE TO" / "READ FILE."
    {"RETURN"},                         // OK
    {"ESCAPE", "MAINmenu"},
    {"ESCAPE"}, // "QUIT THE GAME?"
    {"DOWN"},   // YES
    {"RETURN"}, // the program ends
};

} // namespace

TEST(FrontEndRun, ASeasonFileLoadsAndADamagedCopyIsRefused)
{
    fs::path set = support::make_temp_dir("seasonwalk");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    support::write_file(set / "save" / "GOOD.SEA0", seasonfile(3));
    // The same season at week 30, resealed: the store takes it, the season refuses it.
    support::write_file(set / "save" / "WEEK30.SEA0", seasonfile(30));

    std::string script = walkscript(SEASONWALK);
    // The failure box of the refused copy, in the walk's own run cut short.
    fs::path dump = set / "frames";
    GameRun start = rungame(set, script, dump, FAILUREFRAME);
    EXPECT_EQ(start.code, 0) << start.log;
    expectgoldenbox(dump, FAILUREFRAME, "season_load_failed");
    fs::remove_all(dump);

    GameRun walk = rungame(set, script, {});
    EXPECT_EQ(walk.code, 0) << walk.log;
    EXPECT_EQ(walk.screens, walkscreens(SEASONWALK)) << walk.log;
    size_t accepted = walk.log.find("SEAS_load SEASON ACCEPTED");
    size_t refused = walk.log.find("SEAS_load - WEEK REFUSED");
    EXPECT_NE(accepted, std::string::npos) << walk.log;
    EXPECT_NE(refused, std::string::npos) << walk.log;
    EXPECT_LT(accepted, refused);
    EXPECT_EQ(walk.log.find("REFUSED", walk.log.find('\n', refused)), std::string::npos) << "one refusal";
    fs::remove_all(set);
}
