// The front end is heard: pigskin3d on the demo data set under the virtual
// clock, its sound written to a WAV file, records for as long as its output
// ran by the host clock, and a scripted DOWN on the main menu is followed at
// once by the cursor-move click (the front-end bank's first patch).
#include "devdata/demoset.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/sound_heard.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 400; // real time; a run that hangs fails
constexpr uint32_t FRAMES = 1500;
constexpr uint32_t KEYAT = 3000;          // ms after input starts: the main menu has settled
constexpr int32_t WINDOWMS = 10;          // the loudness is measured over 10 ms windows
constexpr int32_t LATEMS = 50;            // the click starts at most this long after the key
constexpr int32_t EARLYMS = 2 * WINDOWMS; // a serve mixes up to the clock's present, so a
                                          // click may start a serve period before its frame

// What the run's log says about its sound output and its input.
struct SoundLog {
    uint32_t inputstart = 0;
    bool inputseen = false;
    uint32_t starts = 0;
    struct Stop {
        int32_t rate, channels;
        uint64_t frames;
        uint32_t from, to; // host-clock ms
        uint64_t skipped;  // frames of time a jump of the clock skipped
    };
    std::vector<Stop> stops;
    // The skips of the output running now (the last one once it stopped):
    // host-clock ms, frames.
    std::vector<std::pair<uint32_t, uint64_t>> skips;
};

SoundLog readlog(const std::string& log)
{
    SoundLog out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        unsigned start = 0;
        if (std::sscanf(line.c_str(), "INPUT script starts at %u ms", &start) == 1) {
            out.inputstart = start;
            out.inputseen = true;
        }
        int rate = 0, channels = 0;
        char sink[16] = {};
        unsigned long long frames = 0;
        unsigned from = 0, to = 0;
        if (std::sscanf(line.c_str(), "SOUND skipped %llu frames at %u ms", &frames, &to) == 2) {
            out.skips.emplace_back(to, frames);
        } else if (std::sscanf(line.c_str(), "SOUND %d Hz %d %15s stopped: %llu frames from %u ms to %u ms", &rate,
                               &channels, sink, &frames, &from, &to) == 6) {
            const size_t at = line.find(" frames of time skipped");
            const size_t comma = at == std::string::npos ? at : line.rfind(", ", at);
            const uint64_t skipped =
                comma == std::string::npos ? 0 : std::stoull(line.substr(comma + 2, at - comma - 2));
            out.stops.push_back({rate, channels, frames, from, to, skipped});
        } else if (std::sscanf(line.c_str(), "SOUND %d Hz %d %15s", &rate, &channels, sink) == 3) {
            EXPECT_STREQ(sink, "wav") << line;
            out.starts++;
            out.skips.clear();
        }
    }
    return out;
}

// The root mean square of both channels over each 10 ms window.
std::vector<double> loudness(const support::WavData& wav)
{
    std::vector<double> out;
    size_t window = static_cast<size_t>(wav.rate / (1000 / WINDOWMS) * wav.channels);
    for (size_t at = 0; at + window <= wav.samples.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; i++)
            sum += double(wav.samples[i]) * wav.samples[i];
        out.push_back(std::sqrt(sum / double(window)));
    }
    return out;
}

// The game on the set with the input script, its sound written to the WAV
// file, ended after that many frames (0: by the script).
support::ProgramRun runwithwav(const fs::path& set, const std::string& script, const fs::path& wavpath, uint32_t frames)
{
    support::write_file(set / "input.txt", std::vector<uint8_t>(script.begin(), script.end()));
    std::string environment = "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_FRAMES=" +
                              (frames ? std::to_string(frames) : std::string()) +
                              " PIGSKIN_HOME=" + support::shell_quoted(set) +
                              " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
                              " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
                              " PIGSKIN_AUDIO=" + support::shell_quoted("wav:" + wavpath.string()) +
                              " PIGSKIN_SEED=1"; // a seeded game plays through within the matchup's time
    return support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
}

// The key at keyat (ms after input starts), placed in the recording: the
// front end's last output is its end, short of the host clock's span by the
// time its skips before the key left unmade (a loaded machine can hold a
// loading screen's wait long enough for the clock to jump).  Quiet for half a second before it,
// then within LATEMS the cursor-move click: game sound 35, the first patch
// of the front end's bank (archive entry 15), placed to the left.
void expectclick(const support::WavData& wav, const SoundLog& log, uint32_t keyat)
{
    ASSERT_FALSE(log.stops.empty());
    const SoundLog::Stop& last = log.stops.back();
    uint64_t frames = wav.samples.size() / static_cast<size_t>(wav.channels);
    ASSERT_GE(frames, last.frames);
    ASSERT_LE(last.from, log.inputstart + keyat) << "the last output starts after the key";
    int64_t keyframe =
        int64_t(frames - last.frames) + (int64_t(log.inputstart) + keyat - int64_t(last.from)) * wav.rate / 1000;
    for (const auto& [at, skipped] : log.skips)
        if (at <= log.inputstart + keyat) keyframe -= int64_t(skipped);
    int64_t keywindow = keyframe * 1000 / wav.rate / WINDOWMS;
    std::vector<double> rms = loudness(wav);
    ASSERT_LT(keywindow + LATEMS / WINDOWMS, int64_t(rms.size()));
    ASSERT_GT(keywindow, 50);
    double quiet = *std::max_element(rms.begin() + keywindow - 50, rms.begin() + keywindow - EARLYMS / WINDOWMS);
    int64_t onset = -1;
    for (int64_t w = keywindow - EARLYMS / WINDOWMS; w < int64_t(rms.size()) && onset < 0; w++)
        if (rms[size_t(w)] > std::max(4 * quiet, 200.0)) onset = w;
    ASSERT_GE(onset, 0) << "no sound after the key";
    EXPECT_LE((onset - keywindow) * WINDOWMS, LATEMS) << "the click comes late";

    int32_t first = int32_t(onset * WINDOWMS * wav.rate / 1000) + wav.rate / 100;
    int32_t count = wav.rate / 20;
    double freq = devdata::demo_soundfrequency(15, 0);
    double left = support::wav_toneamplitude(wav, 0, first, count, freq);
    EXPECT_GT(left, 1000.0);
    EXPECT_GT(left, 4 * support::wav_toneamplitude(wav, 0, first, count, devdata::demo_soundfrequency(15, 1)));
    EXPECT_GT(left, support::wav_toneamplitude(wav, 1, first, count, freq));
}

} // namespace

TEST(FrontEndSound, TheRecordingLastsTheRunAndTheMenuMoveIsHeard)
{
    fs::path set = support::make_temp_dir("frontendsound");
    std::string error;
    ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
    std::string script =
        std::to_string(KEYAT) + " keyboard down DOWN\n" + std::to_string(KEYAT + 100) + " keyboard up DOWN\n";
    fs::path wavpath = set / "run.wav";
    support::ProgramRun run = runwithwav(set, script, wavpath, FRAMES);
    ASSERT_EQ(run.code, 0) << run.log;

    // Every start has its stop (the probe's and the front end's), the last
    // one the front end's.
    SoundLog log = readlog(run.log);
    ASSERT_TRUE(log.inputseen) << run.log;
    ASSERT_FALSE(log.stops.empty()) << run.log;
    EXPECT_EQ(log.starts, log.stops.size()) << run.log;
    const SoundLog::Stop& last = log.stops.back();

    support::WavData wav = support::sox_available() ? support::sox_decode(wavpath) : support::wav_read(wavpath);
    ASSERT_TRUE(wav.valid);
    ASSERT_EQ(wav.rate, last.rate);
    ASSERT_EQ(wav.channels, last.channels);
    uint64_t frames = wav.samples.size() / static_cast<size_t>(wav.channels);
    uint64_t produced = 0;
    for (const SoundLog::Stop& stop : log.stops)
        produced += stop.frames;
    EXPECT_EQ(frames, produced);

    // The front end's output lasted as long as it ran by the (virtual) host
    // clock, with any time a jump of the clock skipped (a loaded machine can
    // make one), and that is most of the run's presented frames at 60 a second.
    double ranms = last.to - last.from;
    double lastms = double(last.frames + last.skipped) * 1000 / last.rate;
    EXPECT_NEAR(lastms, ranms, ranms * 0.02);
    EXPECT_GT(ranms, FRAMES * 1000.0 / 60 * 0.9);

    expectclick(wav, log, KEYAT);
    fs::remove_all(set);
}

// Visiting DETAIL SETTINGS and leaving it unchanged keeps the sound on: after
// the demo game's start (where the stored detail settings are applied) the
// main menu's cursor move is still heard.
TEST(FrontEndSound, TheMenuClickIsHeardAfterTheDetailSettingsAndAGameStart)
{
    fs::path set = support::make_temp_dir("detailsound");
    std::string error;
    ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
    constexpr uint32_t MATCHUP = 4000; // the demo game's start, its matchup and the menu again
    const support::WalkKey WALK[] = {
        {"DOWN"},
        {"DOWN"}, // SYSTEM SETTINGS
        {"RETURN", "SYSTEMoptions"},
        {"DOWN"},
        {"DOWN"}, // DETAIL SETTINGS
        {"RETURN", "DETAILsetting"},
        {"ESCAPE", "SYSTEMoptions"}, // nothing changed
        {"ESCAPE", "MAINmenu"},
        {"SPACE", "CONTROLLERselect"},
        {"SPACE", "MAINmenu", 100, MATCHUP}, // the demo game, the computer's on both sides, back
        {"DOWN", nullptr, 100, 1000},        // heard
        {"ESCAPE"},                          // "QUIT THE GAME?"
        {"DOWN"},                            // YES
        {"RETURN"},
    };
    constexpr size_t HEARD = 10;
    fs::path wavpath = set / "run.wav";
    support::ProgramRun run = runwithwav(
        set, support::walk_script(support::walk_devices("Gravis GamePad Pro", 10), WALK, std::size(WALK)), wavpath, 0);
    ASSERT_EQ(run.code, 0) << run.log;
    std::vector<std::string> screens;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("SCREEN ", 0) == 0) screens.push_back(line.substr(7));
    EXPECT_EQ(screens, support::walk_screens(WALK, std::size(WALK))) << run.log;
    EXPECT_EQ(run.log.find("SOUND off"), std::string::npos) << run.log;

    SoundLog log = readlog(run.log);
    ASSERT_TRUE(log.inputseen) << run.log;
    support::WavData wav = support::sox_available() ? support::sox_decode(wavpath) : support::wav_read(wavpath);
    ASSERT_TRUE(wav.valid);
    expectclick(wav, log, support::walk_pressat(WALK, HEARD));
    fs::remove_all(set);
}
