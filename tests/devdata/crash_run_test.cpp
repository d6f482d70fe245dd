// A crash in the running program, forced by PIGSKIN_FAULTFRAME: the game
// thread faults at the main menu, the crash report goes to standard error and
// to "cleanup.log" in the save folder, the cleanup runs, a "Fatal Error" box
// names the fault, and the process ends with the hard shutdown's exit code.
#include "devdata/demoset.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RUNSECONDS = 120; // real time; a run that hangs fails
constexpr uint32_t FAULTFRAME = 200; // the main menu is up
constexpr int EXIT_KILLED = 255;     // the hard shutdown's code

TEST(CrashRun, AFaultOnTheGameThreadIsReportedAndNamedInABox)
{
    fs::path set = support::make_temp_dir("crashrun");
    std::string error;
    ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
    fs::create_directories(set / "save");
    // The address sanitizer's own fault handler is left out, so that the
    // program's handler is the one that reports, as in a build without it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanoptions = std::string(asan && *asan ? std::string(asan) + ":" : "") + "handle_segv=0";
    const std::string environment =
        "ASAN_OPTIONS=" + asanoptions + " PIGSKIN_CLOCK=virtual PIGSKIN_VIDEO=headless PIGSKIN_LOG=0 PIGSKIN_MSGBOX= " +
        "PIGSKIN_FAULTFRAME=" + std::to_string(FAULTFRAME) + " PIGSKIN_HOME=" + support::shell_quoted(set) +
        " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC);
    support::ProgramRun run = support::run_program(GAME_PROGRAM, environment, set / "log.txt", RUNSECONDS);

    EXPECT_EQ(run.code, EXIT_KILLED) << run.log;
    // The fault and the registers, the shutdown and its cleanup, then the box
    // with the fault's name and address; nothing from a sanitizer.
    const std::string fault = run.log.substr(0, run.log.find('\n'));
    EXPECT_EQ(fault.rfind("ACCESS VIOLATION at ", 0), 0u) << run.log;
    EXPECT_GE(fault.size(), std::string("ACCESS VIOLATION at ").size() + 8) << run.log;
    EXPECT_EQ(run.log.find("\n  eax="), fault.size()) << run.log;
    size_t shutdown = run.log.find("\nStarting hard shutdown\nCleaning up ");
    EXPECT_NE(shutdown, std::string::npos) << run.log;
    const std::string box = "\n[Fatal Error] " + fault + " -> OK\n";
    ASSERT_GE(run.log.size(), box.size()) << run.log;
    EXPECT_EQ(run.log.substr(run.log.size() - box.size()), box) << run.log;
    EXPECT_EQ(run.log.find("Sanitizer"), std::string::npos) << run.log;

    // The save folder's log holds the same report, with the line ends of the
    // original log.
    std::vector<uint8_t> bytes = support::read_file(set / "save" / "cleanup.log");
    std::string saved(bytes.begin(), bytes.end());
    EXPECT_EQ(saved.rfind("Cleanup log:\r\n\r\nACCESS VIOLATION at ", 0), 0u) << saved;
    EXPECT_NE(saved.find("\r\nStarting hard shutdown\r\n"), std::string::npos) << saved;
    fs::remove_all(set);
}

} // namespace
