// INSTANT REPLAY from the pause box in both programs on the demo data set:
// the keyboard takes the home side, calls its plays and pauses at a dead
// ball; the third item opens the viewer on the play just recorded, 5 (target
// mode) is held for three seconds and ESC goes back to the box, which opens
// again.  The viewer's frames show the camera mode's icon in the top left
// corner before and after, and the target mode's while 5 is held.
#include "devdata/demoset.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace replaymenu {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 300;             // real time
constexpr uint32_t DUMPFROM = 200, DUMPTO = 560; // the pause and the viewer lie between
constexpr uint32_t ICONX = 8, ICONY = 8, ICONW = 64, ICONH = 24;

std::string press(uint32_t ms, const std::string& key, uint32_t held = 100)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + held) +
           " keyboard up " + key + "\n";
}

// The select key every second from 2 s until callsto, then the pause at
// pauseat and the viewer's keys.
std::string replayscript(uint32_t pauseat, uint32_t callsto)
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms < callsto; ms += 1000)
        text += press(ms, "D");
    text += press(pauseat, "ESCAPE") + press(pauseat + 1500, "DOWN") + press(pauseat + 2000, "DOWN");
    text += press(pauseat + 3000, "RETURN") + press(pauseat + 6000, "5", 3000) + press(pauseat + 12000, "ESCAPE");
    return text;
}

// The icon corner of a frame: its pixels when it shows one of the viewer's
// icons (a white frame round a green panel), else nothing.
std::vector<uint32_t> icon(const support::PpmImage& frame)
{
    const auto at = [&](uint32_t x, uint32_t y) { return frame.rgb[size_t(y) * frame.width + x]; };
    const auto white = [](uint32_t c) { return (c >> 16 & 0xFF) > 180 && (c >> 8 & 0xFF) > 180 && (c & 0xFF) > 180; };
    const auto green = [](uint32_t c) {
        const uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        return g > r + 30 && g > b + 30;
    };
    if (frame.width < ICONX + ICONW || !white(at(ICONX, ICONY)) || !white(at(ICONX + ICONW - 1, ICONY + ICONH - 1)) ||
        !green(at(ICONX + 3, ICONY + ICONH - 4)))
        return {};
    std::vector<uint32_t> pixels;
    for (uint32_t y = ICONY; y < ICONY + ICONH; ++y)
        for (uint32_t x = ICONX; x < ICONX + ICONW; ++x)
            pixels.push_back(at(x, y));
    return pixels;
}

void instantreplay(const std::string& program, bool soft, uint32_t pauseat, uint32_t callsto)
{
    const fs::path set = support::make_temp_dir("replaymenu");
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    const fs::path home = soft ? set / devdata::DEMO_SWFOLDER : set, disc = set / devdata::DEMO_DISC;
    const std::string script = replayscript(pauseat, callsto);
    support::write_file(home / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const fs::path dump = set / "frames";
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(home) +
        " PIGSKIN_DISC=" + support::shell_quoted(disc) + " PIGSKIN_INPUT=" + support::shell_quoted(home / "input.txt") +
        " PIGSKIN_SEED=1 PIGSKIN_FRAMES=" + std::to_string(DUMPTO) + " PIGSKIN_DUMP=" + support::shell_quoted(dump) +
        " PIGSKIN_DUMP_FROM=" + std::to_string(DUMPFROM) + " PIGSKIN_DUMP_TO=" + std::to_string(DUMPTO);
    const support::ProgramRun run = support::run_program(program, environment, home / "log.txt", RUNSECONDS);
    ASSERT_EQ(run.code, 0) << run.log;
    const size_t paused = run.log.find("SCREEN PAUSED - player x"), view = run.log.find("REPLAY view ");
    const size_t end = run.log.find("REPLAY view end"), again = run.log.find("SCREEN PAUSED - player !");
    ASSERT_NE(paused, std::string::npos) << run.log;
    ASSERT_NE(view, std::string::npos) << "INSTANT REPLAY opened the viewer\n" << run.log;
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(paused, view);
    EXPECT_LT(end, again) << "the box came back after the viewer";
    // The icons of the viewer's frames, a run of equal ones kept once when
    // it is more than a frame long (a frame at the change may show either).
    std::vector<std::vector<uint32_t>> runs;
    std::vector<uint32_t> last;
    uint32_t length = 0;
    for (uint32_t n = DUMPFROM; n <= DUMPTO; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", n);
        support::PpmImage frame;
        if (!support::ppm_read(dump / name, support::PpmKind::binary, &frame)) continue;
        const std::vector<uint32_t> shown = icon(frame);
        length = shown == last ? length + 1 : 1;
        last = shown;
        if (!shown.empty() && length == 2 && (runs.empty() || runs.back() != shown)) runs.push_back(shown);
    }
    ASSERT_EQ(runs.size(), 3u) << "the camera mode's icon, the target mode's while 5 was held, the camera mode's";
    EXPECT_EQ(runs[0], runs[2]);
    EXPECT_NE(runs[0], runs[1]);
    fs::remove_all(set);
}

TEST(InstantReplay, TheViewerOpensFromThePauseBoxWithItsModeIconsInPigskin3d)
{
    instantreplay(GAME_PROGRAM, false, 24000, 23000);
}

TEST(InstantReplay, TheViewerOpensFromThePauseBoxWithItsModeIconsInPigskinsw)
{
    // The presses stop once the kick-off's return is called, before its
    // catch (select presses through pigskinsw's return of this seed's kick
    // can leave the play never ended), and the pause waits for its end.
    instantreplay(SOFT_PROGRAM, true, 30000, 18000);
}

} // namespace replaymenu
