// The program on a data set that lacks an archive: the user is told which
// archive is missing, the disc box comes up (and after its CANCEL no empty
// fatal box), and the program ends with exit code 1 at once, with nothing more
// said (under the sanitizers a thread that drew on after the error would be
// reported).  A damaged archive is named with its fault instead of the disc box.
#include "devdata/demoset.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

} // namespace
