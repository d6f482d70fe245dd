// Penalties and injuries in pigskin3d on the demo data set, every penalty
// level at 8 and injuries on in the user settings: the keyboard takes the
// home side and calls its plays with its select key every second of the game's
// own time; the first flag, against the kicking side on the opening kick-off,
// is offered to it on the decision panel, and it declines with DOWN and its
// select key (button 2).  The run is cut short by PIGSKIN_FRAMES just after
// halftime.
#include "devdata/demoset.h"
#include "frontend/records/usersettings.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t PENALTYRUNSECONDS = 300; // real time
constexpr uint32_t PENALTYSEED = 26;
constexpr uint32_t PENALTYFRAMES = 900; // halftime comes a little before
// This run's own course (the seed gives the opening kick-off a flag and more
// flags later in the half): the panel opens on presented frame 365, and closes
// on frame 376 after the choice.
constexpr uint32_t PENALTYQUIETFROM = 24000, PENALTYQUIETTO = 36000; // no select presses
constexpr uint32_t PENALTYDOWNAT = 29000, PENALTYCHOOSEAT = 34000;
constexpr uint32_t PENALTYDUMPFROM = 364, PENALTYDUMPTO = 377;

std::string penaltypress(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

std::string declining()
{
    std::string text = "device keyboard keyboard\ndevice mouse mouse\n"
                       "2500 keyboard down SPACE\n2600 keyboard up SPACE\n"
                       "4000 keyboard down LEFT\n4100 keyboard up LEFT\n"
                       "5000 keyboard down SPACE\n5100 keyboard up SPACE\n";
    for (uint32_t ms = 2000; ms <= 600000; ms += 1000)
        if (ms < PENALTYQUIETFROM || ms > PENALTYQUIETTO) text += penaltypress(ms, "D");
    return text + penaltypress(PENALTYDOWNAT, "DOWN") + penaltypress(PENALTYCHOOSEAT, "D");
}

bool penaltynear(int value, int wanted)
{
    return std::abs(value - wanted) < 24;
}

// What a sampled frame shows of the panel: 0 no header; else the y of the
// selection marker's line (373 or 393), -1 where it is on neither.
int panelmarker(const fs::path& file)
{
    support::PpmImage image;
    if (!support::ppm_read(file, support::PpmKind::binary, &image) || image.width < 640 || image.height < 480) return 0;
    auto is = [&](int x, int y, int r, int g, int b) {
        const uint32_t rgb = image.rgb[size_t(y) * image.width + size_t(x)];
        return penaltynear(int(rgb >> 16 & 0xFF), r) && penaltynear(int(rgb >> 8 & 0xFF), g) &&
               penaltynear(int(rgb & 0xFF), b);
    };
    if (!is(162, 302, devdata::DEMO_PENALTYHEADERRED, devdata::DEMO_PENALTYHEADERGREEN,
            devdata::DEMO_PENALTYHEADERBLUE))
        return 0;
    for (int line : {373, 393})
        if (is(devdata::DEMO_PENALTYMARKERX + 4, line + 4, devdata::DEMO_PENALTYMARKRED, devdata::DEMO_PENALTYMARKGREEN,
               devdata::DEMO_PENALTYMARKBLUE))
            return line;
    return -1;
}

class PenaltyRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = support::make_temp_dir("penaltyrun");
        ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    }
    void TearDown() override { fs::remove_all(set); }

    support::ProgramRun play(const std::string& input, uint32_t frames, const std::string& extra = "")
    {
        support::write_file(set / "input.txt", std::vector<uint8_t>(input.begin(), input.end()));
        const std::string environment =
            "PIGSKIN_CLOCK=virtual PIGSKIN_LOG=1 PIGSKIN_VIDEO=headless PIGSKIN_HOME=" + support::shell_quoted(set) +
            " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
            " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt") +
            " PIGSKIN_SEED=" + std::to_string(PENALTYSEED) + " PIGSKIN_FRAMES=" + std::to_string(frames) + extra;
        return support::run_program(GAME_PROGRAM, environment, set / "log.txt", PENALTYRUNSECONDS);
    }

    fs::path set;
};

TEST_F(PenaltyRun, EveryLevelAt8FlagsAndHurtsAndTheHumanDeclinesOnThePanel)
{
    // A first short run writes the settings file.
    ASSERT_EQ(play("device keyboard keyboard\n", 30).code, 0);
    ASSERT_TRUE(support::edit_usersettings(set, [](uint8_t* uset) {
        for (uint32_t kind = 0; kind < USET_PENALTYKINDS; ++kind)
            uset[USET_PENALTIES + kind] = 8;
        uset[USET_INJURIES] = 1;
    }));

    const fs::path dump = set / "frames";
    const support::ProgramRun run =
        play(declining(), PENALTYFRAMES,
             " PIGSKIN_DUMP=" + support::shell_quoted(dump) + " PIGSKIN_DUMP_FROM=" + std::to_string(PENALTYDUMPFROM) +
                 " PIGSKIN_DUMP_TO=" + std::to_string(PENALTYDUMPTO));
    ASSERT_EQ(run.code, 0);

    const std::regex penalty("PENALTY (\\d+) ([01]) (accept|decline)");
    const std::regex injury("INJURY ([01]) (\\d+) (\\d+)");
    std::vector<std::string> penalties, injuries, screens;
    size_t start = 0, declined = 0, halftime = 0, n = 0;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line); ++n) {
        if (line.rfind("GAME START", 0) == 0) start = n;
        if (line.rfind("PENALTY ", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, penalty)) << line;
            penalties.push_back(line);
            if (line.find(" decline") != std::string::npos && declined == 0) declined = n;
        }
        if (line.rfind("INJURY ", 0) == 0) {
            EXPECT_TRUE(std::regex_match(line, injury)) << line;
            injuries.push_back(line);
        }
        if (line.rfind("SCREEN ", 0) == 0 && start != 0) screens.push_back(line);
        if (line == "SCREEN HALFTIMEinfo") halftime = n;
    }
    ASSERT_FALSE(penalties.empty()) << run.log;
    EXPECT_EQ(penalties[0], "PENALTY 13 1 decline")
        << "the kicking side's face mask on the kick-off, declined by the home side";
    EXPECT_GE(penalties.size(), 2u) << "more flags fly in the half";
    EXPECT_FALSE(injuries.empty()) << "tackles hurt players";
    EXPECT_NE(halftime, 0u) << "the run reached halftime";
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens[0], "SCREEN HALFTIMEinfo") << "the panel is no screen";
    EXPECT_LT(declined, halftime);

    // The sampled frames: the panel (prims 200 and 208) with its marker on
    // ACCEPT's line, then, after DOWN, on DECLINE's; then gone.
    std::vector<int> shown;
    for (uint32_t frame = PENALTYDUMPFROM; frame <= PENALTYDUMPTO; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", frame);
        ASSERT_TRUE(fs::exists(dump / name)) << name;
        const int marker = panelmarker(dump / name);
        if (shown.empty() || shown.back() != marker) shown.push_back(marker);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 373, 393, 0})) << "frames " << PENALTYDUMPFROM << "-" << PENALTYDUMPTO;
}

} // namespace
