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

// The kicking game in a played game's log, read from its "PBP ", "CALL ",
// "KICK " and "PENALTY " lines in their order (prefixes kept): every punt
// called on a fourth down ends in a punt kicked, a blocked punt or a flag,
// and every field goal called (a try's too) in a place kick or a flag, never
// in a holder or kicker stopped with the ball; punts are kicked; each
// touchdown's try is kicked, by the kick's own line, before the next
// touchdown; and the final score is the touchdowns', the good tries' and the
// good field goals' points, and a safety's 2 (the play-by-play has no line
// for a safety: its PLAY line's result is -2).
inline void expectkicks(const std::vector<std::string>& lines, const std::vector<PlayLine>& plays,
                        const std::string& what)
{
    int punts = 0, touchdowns = 0, good = 0, fieldgoals = 0, safeties = 0;
    bool owed = false;     // a touchdown whose try has not been kicked
    bool trying = false;   // the play being played is a try
    std::string kickcall;  // the kicking call being played, if any
    bool answered = false; // its kick (or block, or flag) was seen
    auto endcall = [&]() {
        if (!kickcall.empty()) EXPECT_TRUE(answered) << what << ": \"" << kickcall << "\" was never kicked";
        kickcall.clear();
        answered = false;
    };
    for (const std::string& line : lines) {
        if (line.rfind("CALL ", 0) == 0) {
            endcall();
            int down = 0, side = 0;
            char name[64] = {};
            std::sscanf(line.c_str(), "CALL %d %d %63[^\n]", &down, &side, name);
            trying = down == 0;
            if ((down == 4 && std::string(name) == "PUNT") || std::string(name) == "FIELD GOAL") kickcall = line;
            continue;
        }
        if (line.rfind("KICK ", 0) == 0) {
            const bool punt = line.rfind("KICK punt ", 0) == 0, placekick = line.rfind("KICK placekick ", 0) == 0;
            if (kickcall.find(" PUNT") != std::string::npos ? punt : placekick) answered = true;
            if (trying && placekick) owed = false;
            continue;
        }
        if (line.rfind("PENALTY ", 0) == 0) {
            answered = true;
            continue;
        }
        if (line.rfind("PBP ", 0) != 0) continue;
        const std::string text = line.substr(4);
        if (text.find("A PUNT OF ") != std::string::npos) ++punts;
        if (text.find("PUNT BLOCKED!") != std::string::npos && kickcall.find(" PUNT") != std::string::npos)
            answered = true;
        if (text.rfind("A FIELD GOAL ATTEMPT OF ", 0) == 0 && text.find(" IS GOOD!") != std::string::npos) ++fieldgoals;
        if (text.find("TOUCHDOWN!") != std::string::npos) {
            EXPECT_FALSE(owed) << what << ": the touchdown before \"" << text << "\" had no try kicked";
            owed = true;
            ++touchdowns;
        }
        if (text == "THE EXTRA POINT IS GOOD!") ++good;
    }
    endcall();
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

// Whether a log line is one expectkicks reads.
inline bool kickingline(const std::string& line)
{
    for (const char* prefix : {"PBP ", "CALL ", "KICK ", "PENALTY "})
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace support
