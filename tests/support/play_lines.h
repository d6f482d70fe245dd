// The "PLAY" lines a game reports after each play, read back, and the rules'
// invariants over consecutive lines: the whole-program demo game and the
// in-process fresh game check the same.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace support {

// One "PLAY <n> Q<p> <m:ss> <down>&<togo> <ball on> <offence> <result> <s0>-<s1> <digest8>" line.
struct PlayLine {
    int n = 0, period = 0, clock = 0, down = 0, togo = 0, offence = 0, result = 0, scores[2] = {0, 0};
    std::string spot, digest;
};

inline bool parseplay(const std::string& line, PlayLine* out)
{
    int minutes = 0, seconds = 0;
    char spot[16] = {}, digest[16] = {};
    if (std::sscanf(line.c_str(), "PLAY %d Q%d %d:%d %d&%d %15s %d %d %d-%d %15s", &out->n, &out->period, &minutes,
                    &seconds, &out->down, &out->togo, spot, &out->offence, &out->result, &out->scores[0],
                    &out->scores[1], digest) != 12)
        return false;
    out->clock = minutes * 60 + seconds;
    out->spot = spot;
    out->digest = digest;
    return true;
}

// A pinned game: its presented frames, the period its "GAME END" line names
// (8 played to its end), its plays, its score and the digest.
struct Pinned {
    uint32_t frames = 0;
    int period = 8;
    uint32_t plays = 0;
    std::string score, digest;
};

// Reads the "<key> <value>" lines of a pinned file.
inline Pinned readpinned(const std::filesystem::path& file)
{
    Pinned pinned;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "frames") words >> pinned.frames;
        if (key == "period") words >> pinned.period;
        if (key == "plays") words >> pinned.plays;
        if (key == "score") words >> pinned.score;
        if (key == "digest") words >> pinned.digest;
    }
    return pinned;
}

// The "GAME END" line a pinned game ends with.
inline std::string pinnedend(const Pinned& pinned)
{
    return "GAME END " + std::to_string(pinned.period) + " " + pinned.score + " plays " + std::to_string(pinned.plays) +
           " digest " + pinned.digest;
}

// The rules' invariants over consecutive PLAY lines (each gives the situation
// after its play).
inline void expectinvariants(const std::vector<PlayLine>& plays, const std::string& what)
{
    for (size_t i = 1; i < plays.size(); ++i) {
        const PlayLine& a = plays[i - 1];
        const PlayLine& b = plays[i];
        const std::string at = what + " play " + std::to_string(b.n);
        for (int side = 0; side < 2; ++side) {
            const int added = b.scores[side] - a.scores[side];
            EXPECT_TRUE(added == 0 || added == 1 || added == 2 || added == 3 || added == 6) << at << " adds " << added;
        }
        if (b.period == a.period) {
            EXPECT_LE(b.clock, a.clock) << at << ": the clock rose";
        }
        if (b.period != a.period) continue; // the second half's kick-off is played between the lines
        const bool scored = b.scores[0] != a.scores[0] || b.scores[1] != a.scores[1];
        if (b.result == 6 || b.result == -6) {
            EXPECT_EQ(b.down, 0) << at << ": a touchdown leads to the try";
        } else if (a.down == 0 && b.down == 0) {
            // A penalty enforced on a try keeps the down at 0: the try is
            // snapped again, scoreless and untimed.
            EXPECT_FALSE(scored) << at << ": a try snapped again scored";
            EXPECT_EQ(b.clock, a.clock) << at << ": a try snapped again ran the clock";
            EXPECT_EQ(b.offence, a.offence) << at << ": a try snapped again changed hands";
        } else if (a.down == 0 || (scored && b.result != 0)) {
            EXPECT_EQ(b.down, -1) << at << ": a try or a kick score leads to the kick-off";
        } else if (b.down != 1 && b.down != -1) {
            // An accepted penalty short of a first down plays the down again.
            EXPECT_TRUE(b.down == a.down + 1 || b.down == a.down) << at << ": short of the line to gain";
            EXPECT_EQ(b.offence, a.offence) << at << ": the offence keeps the ball";
        }
        if (b.offence != a.offence) {
            EXPECT_TRUE(scored || b.down == 1 || b.down == 0 || b.down == -1)
                << at << ": the ball changed hands without a score, turnover, kick or downs";
        }
    }
}

// The kicking game in a played game's play-by-play ("PBP " lines, prefix
// dropped): punts are kicked, each touchdown's try is kicked (good, no good
// or blocked) before the next touchdown, and the final score is the
// touchdowns', the good tries' and the good field goals' points, and a
// safety's 2 (the play-by-play has no line for a safety: its PLAY line's
// result is -2).
inline void expectkicks(const std::vector<std::string>& pbp, const std::vector<PlayLine>& plays,
                        const std::string& what)
{
    int punts = 0, touchdowns = 0, good = 0, fieldgoals = 0, safeties = 0;
    bool owed = false;
    for (const std::string& line : pbp) {
        if (line.find("A PUNT OF ") != std::string::npos) ++punts;
        if (line.rfind("A FIELD GOAL ATTEMPT OF ", 0) == 0 && line.find(" IS GOOD!") != std::string::npos) ++fieldgoals;
        if (line.find("TOUCHDOWN!") != std::string::npos) {
            EXPECT_FALSE(owed) << what << ": the touchdown before \"" << line << "\" had no try kicked";
            owed = true;
            ++touchdowns;
        }
        if (line.rfind("THE EXTRA POINT IS ", 0) == 0) {
            EXPECT_TRUE(owed) << what << ": \"" << line << "\" without a touchdown";
            owed = false;
            good += line == "THE EXTRA POINT IS GOOD!" ? 1 : 0;
        }
    }
    for (const PlayLine& play : plays)
        if (play.result == -2) ++safeties;
    EXPECT_FALSE(owed) << what << ": the last touchdown had no try kicked";
    EXPECT_GT(punts, 0) << what << ": no punt was kicked";
    ASSERT_FALSE(plays.empty()) << what;
    const PlayLine& last = plays.back();
    EXPECT_EQ(last.scores[0] + last.scores[1], 6 * touchdowns + good + 3 * fieldgoals + 2 * safeties)
        << what << ": " << touchdowns << " touchdowns, " << good << " good tries, " << fieldgoals << " field goals, "
        << safeties << " safeties";
}

} // namespace support
