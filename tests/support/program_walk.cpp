// Scripted walks through the running program's screens.
#include "support/program_walk.h"

#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "devdata/savedgame_writer.h"
#include "frontend/usersettings.h"
#include "platform/bytes.h"
#include "support/program_folder.h"
#include "support/save_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace support {

// Turns lists of key presses and pointer moves into the timed text of an input script, runs the
// program on it and reads from the log which screens were entered. The key lists drive both sides:
// walk_events writes the presses, while walk_pressat and walk_screens work out from the same keys
// when a press falls and which screens should follow. run_game ties this together and also derives
// a frame limit from the script's last event. The functions at the end patch the settings or the
// default saved game on disk, so they have to be called before the run that should see the change.
std::string walk_spacetwice()
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n";
    for (uint32_t at : {2500u, 5000u}) {
        text += std::to_string(at) + " keyboard down SPACE\n";
        text += std::to_string(at + 100) + " keyboard up SPACE\n";
    }
    return text;
}

std::string walk_devices(const std::string& padname, uint32_t buttons)
{
    return "device keyboard keyboard\ndevice mouse mouse\ndevice pad1 gamepad buttons " + std::to_string(buttons) +
           " name " + padname + "\n";
}

namespace {

// The time from a key's press to the next one's.
uint32_t keyspan(const WalkKey& key)
{
    // The gap is counted from the release, since the hold is added to it. An explicit after wins,
    // and zero means it was not given: hold 100 and after 500 put the next press 600 later.
    return key.hold + (key.after ? key.after : key.enters ? WALK_SCREENGAP : WALK_KEYGAP);
}

} // namespace

std::string walk_events(uint32_t first, const WalkKey* keys, size_t count)
{
    std::string text;
    uint32_t at = first;
    for (size_t i = 0; i < count; i++) {
        const WalkKey& key = keys[i];
        // A key with an empty name is a pause: it writes no events but still moves the time on.
        if (key.name[0] != 0) {
            text += std::to_string(at) + " keyboard down " + key.name + "\n";
            text += std::to_string(at + key.hold) + " keyboard up " + key.name + "\n";
        }
        at += keyspan(key);
    }
    return text;
}

std::string walk_script(const std::string& devices, const WalkKey* keys, size_t count)
{
    return devices + walk_events(WALK_FIRSTKEY, keys, count);
}

std::string walk_keyboard(uint32_t first, const std::vector<WalkKey>& keys)
{
    std::string text = "device keyboard keyboard\n";
    uint32_t at = first;
    for (const WalkKey& key : keys) {
        if (key.name[0] != 0) {
            text += std::to_string(at) + " keyboard down " + key.name + "\n";
            text += std::to_string(at + key.hold) + " keyboard up " + key.name + "\n";
        }
        // Here the gap runs from press to press, without the hold that keyspan adds. The times of
        // walk_pressat therefore do not fit a script made by this function.
        at += key.after ? key.after : key.enters ? WALK_SCREENGAP : WALK_KEYGAP;
    }
    return text;
}

namespace {

std::string mouseline(uint32_t at, const std::string& action)
{
    return std::to_string(at) + " mouse " + action + "\n";
}

std::string mousemove(int32_t dx, int32_t dy)
{
    return "move " + std::to_string(dx) + " " + std::to_string(dy);
}

} // namespace

std::string walk_pointat(uint32_t at, int32_t x, int32_t y)
{
    // The mouse only knows relative moves, so the large negative one first drives the pointer into
    // the top left corner, which makes the last move land at a known place. That move is twice the
    // wanted distance: x 100 is sent as 200.
    return mouseline(at, mousemove(1, 1)) + mouseline(at + 100, mousemove(-4000, -4000)) +
           mouseline(at + 200, mousemove(2 * x, 2 * y));
}

std::string walk_click(uint32_t at, int32_t x, int32_t y)
{
    // The button goes down only after the last move of walk_pointat at +200. The click ends at
    // +400, so the next action must start later than that.
    return walk_pointat(at, x, y) + mouseline(at + 300, "down 1") + mouseline(at + 400, "up 1");
}

std::string walk_drag(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // The two equal moves add up to the same doubled distance that walk_pointat uses: going from x
    // 100 to 160 sends 60 twice. The button is held through both and released last.
    return walk_pointat(at, x0, y0) + mouseline(at + 300, "down 1") + mouseline(at + 500, mousemove(x1 - x0, y1 - y0)) +
           mouseline(at + 700, mousemove(x1 - x0, y1 - y0)) + mouseline(at + 900, "up 1");
}

void walk_quit(std::vector<WalkKey>& keys)
{
    keys.push_back({"ESCAPE"}); // "QUIT THE GAME?"
    keys.push_back({"DOWN"});   // YES
    keys.push_back({"RETURN"}); // the program ends
}

void walk_filetype(std::vector<WalkKey>& keys, int lefts, uint32_t settle)
{
    keys.push_back({"DOWN"});                            // SAVE / LOAD
    keys.push_back({"RETURN", "GAMEinfo", 100, settle}); // FILE TYPE: ALL
    // Each LEFT steps away from ALL, so zero leaves that type chosen.
    for (int n = 0; n < lefts; n++)
        keys.push_back({"LEFT"});
}

namespace {

// The file's box answered and GAMEinfo left.
void walk_fileresult(std::vector<WalkKey>& keys)
{
    // This RETURN acts on whatever the caller left selected. The longer wait lets the file work
    // finish before the next RETURN answers its box.
    keys.push_back({"RETURN", nullptr, 100, WALK_LOADTIME}); // "... SAVED / LOADED CORRECTLY."
    keys.push_back({"RETURN"});                              // OK
    keys.push_back({"ESCAPE", "MAINmenu"});
}

} // namespace

void walk_savenew(std::vector<WalkKey>& keys)
{
    // No RETURN follows here, because walk_fileresult begins with the one that picks this item.
    keys.push_back({"DOWN"}); // SAVE NEW
    walk_fileresult(keys);
}

void walk_loadfile(std::vector<WalkKey>& keys)
{
    for (int n = 0; n < 3; n++)
        keys.push_back({"DOWN"}); // LOAD
    keys.push_back({"RETURN"});   // the list of files
    walk_fileresult(keys);
}

uint32_t walk_pressat(const WalkKey* keys, size_t index)
{
    // Only the keys before the index are summed, so index 0 gives WALK_FIRSTKEY, the start
    // walk_script uses.
    uint32_t at = WALK_FIRSTKEY;
    for (size_t i = 0; i < index; i++)
        at += keyspan(keys[i]);
    return at;
}

std::vector<std::string> walk_screens(const WalkKey* keys, size_t count)
{
    std::vector<std::string> screens = {"MAINmenu"};
    for (size_t i = 0; i < count; i++)
        if (keys[i].enters) screens.push_back(keys[i].enters);
    return screens;
}

std::vector<std::string> walk_screens(const std::vector<WalkKey>& keys, std::vector<std::string> first)
{
    // The list was taken by value, so the screens are appended to the caller's starting list
    // without changing it.
    for (const WalkKey& key : keys)
        if (key.enters) first.push_back(key.enters);
    return first;
}

uint32_t walk_framebudget(const std::string& script)
{
    uint32_t last = 0;
    bool events = false;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#' || first == "device") continue;
        // Keys timed by a game's own clock: a game of its frames, not the walk's.
        if (first == "game") return 0;
        // Other lines that do not start with a plain number are passed over, as stoul would throw
        // on a word.
        if (!std::all_of(first.begin(), first.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) continue;
        // The largest time is kept rather than the last one read, so events need not stand in
        // order of time.
        last = std::max(last, static_cast<uint32_t>(std::stoul(first)));
        events = true;
    }
    if (!events) return 0;
    // The division drops the part of a second: a sum of 15700 counts as 15 seconds of frames.
    return (last + WALK_BUDGETSLACK) / 1000 * WALK_FRAMESASECOND;
}

GameRun run_game(const std::string& program, const std::filesystem::path& set, const std::filesystem::path& disc,
                 const std::string& script, const std::filesystem::path& dump, uint32_t frames, uint32_t seconds)
{
    write_file(set / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    // A walk that ends the program itself ends it within its budget, or it
    // strayed (into a prompt that waits, say) and fails here, not at the
    // real-time limit.
    const uint32_t budget = frames == 0 ? walk_framebudget(script) : 0;
    // A frame count given by the caller leaves the budget at 0, which also switches off the budget
    // failure below.
    if (budget) frames = budget;
    std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + shell_quoted(set) +
        " PIGSKIN_DISC=" + shell_quoted(disc) + " PIGSKIN_INPUT=" + shell_quoted(set / "input.txt") +
        // A game the walk starts is the seed's, in fixed steps, and takes no
        // time of the clock that the input script keeps.
        " PIGSKIN_SEED=1";
    if (!dump.empty()) environment += " PIGSKIN_DUMP=" + shell_quoted(dump);
    if (frames) environment += " PIGSKIN_FRAMES=" + std::to_string(frames);
    ProgramRun ran = run_program(program, environment, set / "log.txt", seconds);
    GameRun run;
    run.code = ran.code;
    run.log = ran.log;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("SCREEN ", 0) == 0) run.screens.push_back(line.substr(7));
    // Running out of frames is a failure only under a derived budget; with the caller's own count
    // it is the expected end. The failure is recorded without stopping, so the caller still gets
    // the log and screens.
    if (budget && run.log.find("DISP - RUN ENDS AFTER") != std::string::npos)
        ADD_FAILURE() << "the walk did not end the program within its budget of " << budget
                      << " frames: it was on SCREEN " << (run.screens.empty() ? "(none)" : run.screens.back());
    return run;
}

bool ask_screensize(const std::filesystem::path& home, uint16_t width, uint16_t height)
{
    return edit_usersettings(home, [&](uint8_t* data) {
        BYTES_putle16(data + USET_SCREENWIDTH, width);
        BYTES_putle16(data + USET_SCREENHEIGHT, height);
        BYTES_putle16(data + USET_SCREENSIZE, width);
    });
}

bool edit_usersettings(const std::filesystem::path& home, const std::function<void(uint8_t* uset)>& edit)
{
    const std::filesystem::path file = home / "save" / "KRVK99 SETTINGS";
    std::vector<uint8_t> bytes = read_file(file);
    for (size_t at : save_chunkplaces(bytes)) {
        // Only the first USET chunk is edited. A file without one is never written back, and the
        // result is false.
        if (std::string(bytes.begin() + long(at), bytes.begin() + long(at + 4)) != "USET") continue;
        uint8_t* data = bytes.data() + at + kSaveHeaderBytes;
        edit(data);
        const uint32_t length = get_le32_at(bytes, at + kSaveChunkLengthAt);
        // The chunk's length includes its header, so the header is taken off to sum just the data.
        // This sum is stored before the file is resealed, so that the seal is made with the final
        // bytes in place. The edit must stay within the existing length, which does not change.
        put_le32_at(bytes, at + kSaveChunkSumAt, byte_sum(data, length - kSaveHeaderBytes));
        reseal_save(bytes);
        write_file(file, bytes);
        return true;
    }
    return false;
}

bool demo_lastseconds(const std::filesystem::path& set, uint16_t seconds)
{
    // The default saved game is a stored entry of "holding.dat": its
    // directory entry gives where it lies and its size, its image lies
    // behind the entry's header.
    using namespace devdata;
    constexpr uint32_t ENTRY = DEMO_HOLDINGSAVEDGAME * ARCHIVE_ENTRYBYTES;
    constexpr uint32_t OFFSET = 0, SIZE = 4, PACKED = 8;
    const std::filesystem::path file = set / "holding.dat";
    std::vector<uint8_t> holding = read_file(file);
    // The directory record must lie inside the file before its fields are read, and a packed entry
    // is refused because its fields could not be patched in place.
    if (holding.size() < ENTRY + ARCHIVE_ENTRYBYTES || BYTES_le32(holding.data() + ENTRY + PACKED) != 0) return false;
    const uint32_t at = BYTES_le32(holding.data() + ENTRY + OFFSET) + DEMO_SAVEDGAMEHEADER;
    // The entry must be large enough for the header and the image, and the image must end inside
    // the file. Nothing has been written yet, so a refusal leaves the archive as it was.
    if (BYTES_le32(holding.data() + ENTRY + SIZE) < DEMO_SAVEDGAMEHEADER + kSavedGameBytes ||
        size_t(at) + kSavedGameBytes > holding.size())
        return false;
    BYTES_putle16(holding.data() + at + kSavedGamePeriodAt, 4);
    BYTES_putle16(holding.data() + at + kSavedGameTimeLeftAt, seconds);
    write_file(file, holding);
    return true;
}

} // namespace support
