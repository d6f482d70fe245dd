// The program on a data set that lacks an archive: the user is told which
// archive is missing, the disc box comes up (and after its CANCEL no empty
// fatal box), and the program ends with exit code 1 at once, with nothing more
// said (under the sanitizers a thread that drew on after the error would be
// reported).  A damaged archive is named with its fault instead of the disc box,
// and so is a damaged entry its reader refuses; one the game does without is
// told in a line and the game goes on.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "support/program_folder.h"
#include "support/program_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 120; // real time; a run that hangs fails

const char* const BOXES = "[Korvak Football Error] Unable To Access The Korvak Football CD! -> CANCEL\n";

TEST(MissingArchive, TheProgramSaysWhichAndEndsAfterTheDiscBox)
{
    fs::path set = support::make_temp_dir("missingarchive");
    std::string error;
    ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
    // The boxes take their default answers, and only the program's own lines
    // are written, whatever the caller's settings.
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_VIDEO=headless PIGSKIN_LOG=0 PIGSKIN_MSGBOX= PIGSKIN_HOME=" +
        support::shell_quoted(set) + " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC);
    // Opened by the splash screens, and early, halfway and late while the
    // front end's loading screen shows.
    for (std::string name : {"pix01.dat", "snddata.dat", "fonts01.dat", "ig.dat"}) {
        SCOPED_TRACE(name);
        fs::path archive = set / name, away = set / "away";
        ASSERT_TRUE(fs::exists(archive));
        fs::rename(archive, away);
        support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
        fs::rename(away, archive);

        EXPECT_EQ(run.code, 1);
        const std::string said = "Data archive \"" + name + "\" not found; searched: ";
        EXPECT_EQ(run.log.rfind(said, 0), 0u) << run.log;
        // The boxes follow that line, and nothing follows them.
        EXPECT_EQ(run.log.substr(run.log.find('\n') + 1), BOXES);
    }
    fs::remove_all(set);
}

// An archive that is there but cut short is not asked for as a missing disc:
// its own line names it and what is wrong, and the fatal box says the same.
TEST(MissingArchive, ADamagedArchiveIsNamedWithItsFault)
{
    fs::path set = support::make_temp_dir("damagedarchive");
    std::string error;
    ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
    const std::string environment =
        "PIGSKIN_CLOCK=virtual PIGSKIN_VIDEO=headless PIGSKIN_LOG=0 PIGSKIN_MSGBOX= PIGSKIN_HOME=" +
        support::shell_quoted(set) + " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC);
    fs::path archive = set / "pix01.dat";
    ASSERT_TRUE(fs::exists(archive));
    fs::resize_file(archive, 1000); // shorter than its directory
    support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
    EXPECT_EQ(run.code, 1);
    const std::string said = "Data archive \"pix01.dat\" is damaged: its directory: 2124 bytes at offset 0 run "
                             "past the end of the file (1000 bytes)";
    EXPECT_EQ(run.log, said + "\n[Fatal Error] " + said + " -> OK\n");
    fs::remove_all(set);
}

// The damage of a copy that went bad: every 97th byte from 4 KiB on flipped,
// but for the bytes of the spared entry (its directory record read as the
// archive reader reads it).
void damage(const fs::path& file, int32_t spared = -1)
{
    std::vector<uint8_t> bytes = support::read_file(file);
    size_t from = 0, to = 0;
    if (spared >= 0) {
        const uint8_t* record = bytes.data() + devdata::ARCHIVE_ENTRYBYTES * static_cast<size_t>(spared);
        auto field = [record](int k) {
            return uint32_t{record[4 * k]} | uint32_t{record[4 * k + 1]} << 8 | uint32_t{record[4 * k + 2]} << 16 |
                   uint32_t{record[4 * k + 3]} << 24;
        };
        from = field(0);
        to = from + (field(2) != 0 ? field(2) & ~devdata::ARCHIVE_PACKEDFLAG : field(1));
    }
    for (size_t at = 4096; at < bytes.size(); at += 97)
        if (at < from || at >= to) bytes[at] ^= 0x5A;
    support::write_file(file, bytes);
}

// The demo game started on damaged copies of the set's archives: a playbook
// or a default saved game its reader refuses ends the program with the
// archive, the entry and the fault; the damaged prims, the play editor's
// library and a roster file the game does without are told in a line each
// and the game plays on.  Nothing stalls and nothing overflows (the
// sanitizers would end the run).
TEST(MissingArchive, DamagedEntriesAreNamedOrToldAndNothingStalls)
{
    fs::path set = support::make_temp_dir("damagedentries");
    std::string error;
    ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
    const std::string walk = support::walk_spacetwice();
    support::write_file(set / "input.txt", std::vector<uint8_t>(walk.begin(), walk.end()));
    struct Case {
        const char* archive;
        int code;
        std::vector<std::string> said; // the lines' beginnings
        int32_t spared = -1;           // an entry left whole
    } const cases[] = {
        {"ig.dat", 1, {"Data archive \"ig.dat\" is damaged: entry 91: PLAY_checkbook - "}},
        // START GAME takes the default saved game first: a team's formations
        // in use leave their range (which figures the damage hits moves with
        // the sizes of the entries before it).
        {"holding.dat", 1, {"Data archive \"holding.dat\" is damaged: entry 88: TEAM_check - "}},
        // With the saved game spared the game plays on past a prim set the
        // damage hits (which one moves with the sizes of the entries before
        // it) and the profiles' play library.
        {"holding.dat",
         0,
         {": PRM_create - ", "Data archive \"holding.dat\" is damaged: entry 86: EDIT_checklibrary - "},
         88},
        // Both roster files: with one left the game takes that one, and the
        // damaged one is still told, once however often the folder is read.
        {"rosters/rostdata.dat rosters/rost9808.dat",
         0,
         {"Data archive \"rostdata.dat\" is damaged: the file: ROSTER_readfile - "}},
        {"rosters/rostdata.dat", 0, {"Data archive \"rostdata.dat\" is damaged: the file: ROSTER_readfile - "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + (c.spared >= 0 ? " but entry " + std::to_string(c.spared) : ""));
        std::vector<std::string> files;
        std::istringstream names(c.archive);
        for (std::string name; names >> name;) {
            files.push_back(name);
            fs::copy_file(set / name, set / (name + ".kept"), fs::copy_options::overwrite_existing);
            damage(set / name, c.spared);
        }
        // Well into the game, once its first plays are called.
        const std::string environment =
            "PIGSKIN_CLOCK=virtual PIGSKIN_VIDEO=headless PIGSKIN_LOG=0 PIGSKIN_MSGBOX= PIGSKIN_SEED=1 "
            "PIGSKIN_FRAMES=420 PIGSKIN_HOME=" +
            support::shell_quoted(set) + " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
            " PIGSKIN_INPUT=" + support::shell_quoted(set / "input.txt");
        support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);
        for (const std::string& name : files)
            fs::rename(set / (name + ".kept"), set / name);
        EXPECT_EQ(run.code, c.code) << run.log;
        for (const std::string& said : c.said) {
            const size_t at = run.log.find(said);
            EXPECT_NE(at, std::string::npos) << run.log;
            if (c.code == 0 && at != std::string::npos)
                EXPECT_EQ(run.log.find(said, at + 1), std::string::npos) << "told once: " << run.log;
        }
        if (c.code == 1) {
            // The refusal's line, then the fatal box saying the same, and
            // nothing more (lines told before it may stand in front).
            const size_t at = run.log.find(c.said.front());
            ASSERT_NE(at, std::string::npos) << run.log;
            const std::string line = run.log.substr(at, run.log.find('\n', at) - at);
            EXPECT_EQ(run.log.substr(at), line + "\n[Fatal Error] " + line + " -> OK\n");
        }
        EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << run.log;
    }
    fs::remove_all(set);
}

} // namespace
