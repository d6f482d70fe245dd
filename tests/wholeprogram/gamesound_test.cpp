// The demo game heard as a user hears it: pigskin3d on the demo data set
// under the virtual clock, SPACEBAR twice on the main menu, the computer on
// both sides, everything mixed written to a WAV file.  A seeded game, whose
// frames step its own time, and an unseeded one, which goes by the clock,
// each cut short after a few minutes of play: the game's recording lasts as
// long as the game ran, the crowd's bed sounds all through it but for the
// highlights shown between plays, which stop it and start it afresh after
// them, the plays' whistles are heard, and hardly a sample reaches full
// scale.  A game that scores: the crowd rises at its touchdown and again at
// the kicked try.
#include "devdata/demoset.h"
#include "sound/fx.h"
#include "support/play_lines.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"
#include "support/wav_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the folder's files are compiled in batches.
namespace gamesoundtest {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 500; // real time: a hang guard
constexpr uint32_t FPSEVERY = 30;    // frames a "fps:" line (drawn or not)
constexpr double SEEDEDFRAMEMS = 51; // a seeded game's step: 3 game ticks of 17 ms
constexpr int32_t WINDOWMS = 20;     // the whistles are looked for in 20 ms windows
constexpr double CROWDLEVEL = 300;   // RMS of a second in which the crowd is heard
constexpr double FULLSCALE_MOST = 1e-5;
constexpr uint32_t BEFORESNAP = 10; // seconds of the crowd a play's rise is measured against
constexpr double SCORERISE = 1.2;   // the crowd at a score against the crowd before its snap

// One output run of the sound driver, from its stop line.
struct SoundStop {
    uint64_t frames = 0, bygame = 0, skipped = 0;
    uint32_t from = 0, to = 0;
};

struct GameSound {
    int code = -1;
    std::string log;
    support::WavData wav;
    std::vector<SoundStop> stops;
    size_t game = 0;        // the game's output run: the first to start after "GAME START"
    uint64_t gamefirst = 0; // its first frame in the recording
    uint32_t fpslines = 0;  // between "GAME START" and its stop line
    uint32_t plays = 0;     // PLAY lines in it
    // Its other lines, each with the number of "fps:" lines before it.
    std::vector<std::pair<uint32_t, std::string>> lines;
};

// The number in ", N<text>" of the line, 0 when the line has no such part.
uint64_t countbefore(const std::string& line, const char* text)
{
    const size_t at = line.find(text);
    const size_t comma = at == std::string::npos ? at : line.rfind(", ", at);
    return comma == std::string::npos ? 0 : std::stoull(line.substr(comma + 2, at - comma - 2));
}

GameSound playgame(const fs::path& set, const char* seed, uint32_t frames)
{
    support::write_file(set / "input.txt", [] {
        std::string s = support::walk_spacetwice();
        return std::vector<uint8_t>(s.begin(), s.end());
    }());
    const fs::path wavpath = set / "game.wav";
    std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
        " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
        " PIGSKIN_AUDIO=" + support::shell_quoted("wav:" + wavpath.string()) +
        " PIGSKIN_FRAMES=" + std::to_string(frames);
    if (seed) environment += std::string(" PIGSKIN_SEED=") + seed;
    support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    GameSound out;
    out.code = run.code;
    out.log = run.log;
    bool started = false, ended = false;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("GAME START", 0) == 0) started = true;
        if (started && !ended && line.rfind("fps: ", 0) == 0) out.fpslines++;
        if (started && !ended && line.rfind("PLAY ", 0) == 0) out.plays++;
        if (started && !ended && line.rfind("fps: ", 0) != 0) out.lines.emplace_back(out.fpslines, line);
        SoundStop stop;
        unsigned long long made = 0;
        int rate = 0, channels = 0;
        char sink[16] = {};
        if (std::sscanf(line.c_str(), "SOUND %d Hz %d %15s stopped: %llu frames from %u ms to %u ms", &rate, &channels,
                        sink, &made, &stop.from, &stop.to) != 6)
            continue;
        stop.frames = made;
        // What follows names the frames made by a game's own time, then any
        // time a jump of the clock skipped (the machine's load can make one).
        stop.bygame = countbefore(line, " of them by a game's own time");
        stop.skipped = countbefore(line, " frames of time skipped");
        if (started && !ended) {
            out.game = out.stops.size();
            ended = true;
        }
        out.stops.push_back(stop);
    }
    EXPECT_TRUE(ended) << "no output of the game stopped";
    for (size_t i = 0; i < out.game; ++i)
        out.gamefirst += out.stops[i].frames;
    out.wav = support::wav_read(wavpath);
    fs::remove(wavpath);
    return out;
}

// The recording's frame at which the game had drawn n "fps:" lines: the
// frames between them are drawn at an even pace (a seeded game's each 51 ms
// of its own time, an unseeded one's as the virtual clock goes).
uint64_t frameat(const GameSound& run, uint32_t n)
{
    return run.gamefirst + run.stops[run.game].frames * n / std::max(run.fpslines, 1u);
}

// How far a frame of the recording may stand from where frameat puts it: a
// seeded game's sound is made by its steps, an unseeded one's may skip or
// fall behind the clock.
uint64_t slack(const GameSound& run)
{
    const SoundStop& game = run.stops[run.game];
    if (game.bygame == game.frames) return 0;
    const double heard = double(game.frames + game.skipped) * 1000 / run.wav.rate;
    const double ran = game.to - game.from;
    return game.skipped + static_cast<uint64_t>(std::abs(ran - heard) * run.wav.rate / 1000);
}

// A highlight shown between plays, in the recording's frames: it lies within
// [first, back), and [quiet, quiet + a second) within it.  It starts after the "fps:" line before its "REPLAY
// highlight" line, holds its first frame for two seconds and has returned by the next line the game reports.
struct Highlight {
    uint64_t first = 0, quiet = 0, back = 0;
};

std::vector<Highlight> highlights(const GameSound& run)
{
    const uint64_t off = slack(run);
    std::vector<Highlight> spans;
    for (size_t i = 0; i < run.lines.size(); ++i) {
        if (run.lines[i].second.rfind("REPLAY highlight", 0) != 0) continue;
        const uint32_t at = run.lines[i].first;
        const uint32_t next = i + 1 < run.lines.size() ? run.lines[i + 1].first : run.fpslines;
        Highlight h;
        h.first = std::max(frameat(run, at), run.gamefirst + off) - off;
        h.quiet = frameat(run, at + 1) + off;
        h.back = frameat(run, next + 1) + off;
        spans.push_back(h);
    }
    return spans;
}

bool inhighlight(const std::vector<Highlight>& spans, uint64_t from, uint64_t to)
{
    return std::any_of(spans.begin(), spans.end(), [&](const Highlight& h) { return from < h.back && to > h.first; });
}

// The mean square of both channels over frames [first, first + count).
double rms(const support::WavData& wav, uint64_t first, uint64_t count)
{
    double sum = 0;
    size_t from = static_cast<size_t>(first) * static_cast<size_t>(wav.channels);
    size_t to = std::min(wav.samples.size(), static_cast<size_t>(first + count) * static_cast<size_t>(wav.channels));
    for (size_t i = from; i < to; ++i)
        sum += double(wav.samples[i]) * wav.samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The amplitude of the f Hz component of channel c over frames [first,
// first + count) (Goertzel's single bin: the recordings last minutes).
double tone(const support::WavData& wav, int32_t c, uint64_t first, int32_t count, double f)
{
    const double k = 2 * std::cos(2 * M_PI * f / wav.rate);
    double s1 = 0, s2 = 0;
    const size_t channels = static_cast<size_t>(wav.channels);
    size_t at = static_cast<size_t>(first) * channels + static_cast<size_t>(c);
    for (int32_t i = 0; i < count && at < wav.samples.size(); ++i, at += channels) {
        const double s = wav.samples[at] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / count;
}

// The whistles (game sounds 27 and 32, the plays' ends; the kick's too) heard
// in the game's part of the recording: each a tone of its patch standing out
// of its neighbourhood, counted where it starts.
uint32_t whistles(const GameSound& run)
{
    const support::WavData& wav = run.wav;
    std::vector<double> tones;
    for (int32_t sound : {27, 32}) {
        const SoundTableEntry& e = SND_soundtable[sound];
        tones.push_back(devdata::demo_soundfrequency(SND_sets[FX_GAMESET][FX_GAMESET_BANK1].entry, e.patch));
        EXPECT_EQ(e.bank, FX_GAMESET_BANK1);
    }
    const int32_t window = wav.rate * WINDOWMS / 1000;
    const uint64_t frames = run.stops[run.game].frames;
    uint32_t onsets = 0;
    bool before = false;
    for (uint64_t at = 0; at + static_cast<uint64_t>(window) <= frames; at += static_cast<uint64_t>(window)) {
        const uint64_t first = run.gamefirst + at;
        bool heard = false;
        for (double f : tones) {
            double a = 0, around = 0;
            for (int32_t c = 0; c < wav.channels; ++c) {
                a += tone(wav, c, first, window, f);
                around += std::max(tone(wav, c, first, window, f - 100), tone(wav, c, first, window, f + 100));
            }
            heard = heard || (a > 1000 && a > 4 * around);
        }
        if (heard && !before) onsets++;
        before = heard;
    }
    return onsets;
}

// What both runs must show: the recording holds every run's frames, hardly a
// full-scale sample, and the crowd in nearly every second of the game outside
// its highlights; a highlight is shown with the crowd stopped, and the crowd
// is back in the second after it.
void expectheard(const GameSound& run, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(run.wav.valid);
    ASSERT_EQ(run.wav.channels, 2);
    uint64_t written = 0;
    for (const SoundStop& stop : run.stops)
        written += stop.frames;
    EXPECT_EQ(run.wav.samples.size(), written * 2);
    size_t full = 0;
    for (int16_t s : run.wav.samples)
        full += s == 32767 || s == -32768;
    EXPECT_LT(double(full), FULLSCALE_MOST * double(run.wav.samples.size())) << full << " samples at full scale";

    const uint64_t second = static_cast<uint64_t>(run.wav.rate);
    const SoundStop& game = run.stops[run.game];
    const uint64_t end = run.gamefirst + game.frames;
    const auto spans = highlights(run);
    uint32_t seconds = 0, crowded = 0;
    for (uint64_t at = run.gamefirst; at + second <= end; at += second) {
        if (inhighlight(spans, at, at + second)) continue;
        ++seconds;
        crowded += rms(run.wav, at, second) > CROWDLEVEL;
    }
    EXPECT_GE(crowded, seconds * 95 / 100) << "of " << seconds << " seconds outside the " << spans.size()
                                           << " highlights the crowd is heard in " << crowded;
    for (const Highlight& h : spans) {
        if (h.quiet + second <= end)
            EXPECT_LT(rms(run.wav, h.quiet, second), CROWDLEVEL)
                << "the crowd is stopped in the highlight at " << h.quiet;
        if (h.back + second <= end)
            EXPECT_GT(rms(run.wav, h.back, second), CROWDLEVEL)
                << "the crowd is back after the highlight, at " << h.back;
    }
}

class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("gamesound");
        std::string error;
        ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
    }
    void TearDown() override { fs::remove_all(set); }
    fs::path set;
};

// A seeded game's frames step its time by 51 ms without moving the clock:
// its sound is made by those steps, all of it, and lasts as long as its
// frames (a "fps:" line every 30), not the few host-clock milliseconds the
// game took.
TEST_F(GameSoundTest, ASeededGameIsHeardForAllItsFrames)
{
    GameSound run = playgame(set, "1", 700);
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_FALSE(run.stops.empty());
    const SoundStop& game = run.stops[run.game];
    EXPECT_EQ(game.bygame, game.frames) << "all of the game's sound by its own time";
    const double heard = double(game.frames) / run.wav.rate;
    const double ran = run.fpslines * FPSEVERY * SEEDEDFRAMEMS / 1000;
    EXPECT_NEAR(heard, ran, 2 * FPSEVERY * SEEDEDFRAMEMS / 1000);
    EXPECT_GT(heard, 240) << "the run holds minutes of the game";
    expectheard(run, "seeded");
    EXPECT_GE(whistles(run), run.plays) << "every play ends with a whistle";
}

// An unseeded game goes by the virtual clock: its sound, with any time a jump
// of the clock skipped, lasts what the clock says it ran.
TEST_F(GameSoundTest, AnUnseededGameIsHeardForAsLongAsTheClockRan)
{
    GameSound run = playgame(set, nullptr, 4000);
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_FALSE(run.stops.empty());
    const SoundStop& game = run.stops[run.game];
    EXPECT_EQ(game.bygame, 0u);
    const double heard = double(game.frames + game.skipped) * 1000 / run.wav.rate;
    const double ran = game.to - game.from;
    EXPECT_NEAR(heard, ran, ran * 0.02);
    EXPECT_GT(heard, 40000) << "the run holds most of a minute of the game";
    expectheard(run, "unseeded");
    EXPECT_GE(whistles(run), std::max(run.plays, 1u)) << "the kick's whistle, and every play ends with one";
}

// The crowd's loudest second (stepped by a quarter) in frames [from, to).
double loudest(const support::WavData& wav, uint64_t from, uint64_t to)
{
    const uint64_t second = static_cast<uint64_t>(wav.rate);
    double most = 0;
    for (uint64_t at = from; at + second <= to; at += second / 4)
        most = std::max(most, rms(wav, at, second));
    return most;
}

// The crowd's median second (stepped by a quarter) in frames [from, to),
// leaving out the highlights' frames.
double usual(const GameSound& run, uint64_t from, uint64_t to)
{
    const uint64_t second = static_cast<uint64_t>(run.wav.rate);
    const auto spans = highlights(run);
    std::vector<double> levels;
    for (uint64_t at = from; at + second <= to; at += second / 4)
        if (!inhighlight(spans, at, at + second)) levels.push_back(rms(run.wav, at, second));
    if (levels.empty()) return 0;
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    return levels[levels.size() / 2];
}

// The demo game of seed 5 scores a touchdown on its third play and kicks its
// try in its first 600 frames, the home side both times: the score's cue
// (the home crowd's cheer marker) sends the crowd's bed up to the top of its
// track, its cheer with it, so the crowd between the play's snap and just
// after its result is louder than it was in the seconds before the snap.
TEST_F(GameSoundTest, TheCrowdRisesAtATouchdownAndAtTheKickedTry)
{
    GameSound run = playgame(set, "5", 600);
    ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_FALSE(run.stops.empty());
    const uint64_t second = static_cast<uint64_t>(run.wav.rate);
    const uint64_t end = run.gamefirst + run.stops[run.game].frames;
    // Each play's snap, its first play-by-play line (its result) and its PLAY line.
    struct Play {
        uint32_t snap = 0, result = 0;
        support::PlayLine line;
    };
    std::vector<Play> plays;
    Play next;
    bool snapped = false, told = false;
    for (const auto& [fps, line] : run.lines) {
        if (line.rfind("SNAP ", 0) == 0) {
            next.snap = fps;
            snapped = true;
            told = false;
        }
        if (snapped && !told && line.rfind("PBP ", 0) == 0) {
            next.result = fps;
            told = true;
        }
        if (snapped && told && support::parseplay(line, &next.line)) {
            plays.push_back(next);
            snapped = false;
        }
    }
    std::vector<std::string> scored;
    for (const Play& play : plays) {
        const bool touchdown = play.line.result == 6, kicked = play.line.result == 1;
        if (!touchdown && !kicked) continue;
        const uint64_t snap = frameat(run, play.snap);
        // The result's line comes when the play is over: a kick's cue came
        // earlier, in its flight, a touchdown's just before the line.
        const uint64_t over = std::min(frameat(run, play.result + 2), end);
        scored.push_back(touchdown ? "touchdown" : "try");
        ASSERT_GE(snap, run.gamefirst + BEFORESNAP * second) << scored.back();
        ASSERT_GT(over, snap + second) << scored.back();
        const double before = usual(run, snap - BEFORESNAP * second, snap);
        const double at = loudest(run.wav, snap, over);
        EXPECT_GT(at, SCORERISE * before) << "the crowd rises at the " << scored.back() << " (play " << play.line.n
                                          << "): " << at << " against " << before << " before its snap";
    }
    EXPECT_EQ(scored, (std::vector<std::string>{"touchdown", "try"})) << run.log;
}

} // namespace
} // namespace gamesoundtest
