// The cleanup registry, the crash handler's rule for repeated faults, the
// crash log on drive S:, standard error and in the save folder, and the hard
// shutdown (in child processes), and the saturating division.
#include "platform/crash.h"
#include "platform/crashint.h"
#include "platform/divide.h"

#include "host/cmdline.h"
#include "host/fault.h"
#include "host/hostfs.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Keeps the carriage returns, so the tests compare line endings exactly as they were written.
std::string readlog(const std::filesystem::path& folder)
{
    std::vector<uint8_t> bytes = support::read_file(folder / "cleanup.log");
    return std::string(bytes.begin(), bytes.end());
}

// Accepts capital digits only. A log written in lower case would not be masked and would fail the
// comparison.
bool ishex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The log with the fault address after "at " shown as ADDR and each register
// value after "=" as REG; the address must have at least 8 digits and each
// register exactly 8.
std::string masked(const std::string& log)
{
    // Copies the text one character at a time until a marker is met, then handles the marker and
    // the digits behind it as one piece. "eax=0000001F" becomes "eax=REG".
    std::string out;
    for (size_t i = 0; i < log.size();) {
        bool address = log.compare(i, 3, "at ") == 0;
        bool reg = log[i] == '=';
        if (!address && !reg) {
            out += log[i++];
            continue;
        }
        // Steps over the marker, 3 characters for "at " and 1 for "=", so i moves forward even
        // when no digit follows.
        size_t start = i + (address ? 3 : 1), end = start;
        while (end < log.size() && ishex(log[end]))
            end++;
        size_t digits = end - start;
        // A value of the wrong length is copied unchanged, so "eax=1F" stays visible and the
        // comparison with the expected log fails.
        bool fits = address ? digits >= 8 : digits == 8;
        out += log.substr(i, start - i) + (fits ? (address ? "ADDR" : "REG") : log.substr(start, digits));
        i = end;
    }
    return out;
}

// Gives each test a fresh folder mounted as drive S:, the place where the log is written, and lets
// the test read the file directly through the host's path.
class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = support::make_temp_dir("crashlog");
        HostDriveInfo drive;
        drive.letter = 'S';
        drive.root = folder.string();
        ASSERT_TRUE(HOST_fsadddrive(drive));
    }
    // Also runs after tests that never started the registry, have already shut it down, or have
    // removed the drive themselves.
    void TearDown() override
    {
        CLEAN_shutdown();
        HOST_fsremovedrive('S');
    }

    std::filesystem::path folder;
};

// Fills records whose routine is never run; the registry tests look only at keys and links.
void noop(CleanupRecord*) {}

TEST_F(CrashTest, RegistryKeepsTheNewestFirstAndRemovesByKey)
{
    CLEAN_init();
    for (uint32_t key : {1u, 2u, 4u, 7u})
        ASSERT_NE(CLEAN_add(key, noop), nullptr);
    // Takes a record from the middle: the list 7, 4, 2, 1 has to be joined again as 7, 2, 1.
    CLEAN_remove(4);
    CLEAN_remove(99); // none: nothing changes
    std::vector<uint32_t> keys;
    for (CleanupRecord* r = CLEAN_list; r; r = r->next)
        keys.push_back(r->key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{7, 2, 1}));
}

TEST_F(CrashTest, RegistryGrowsAndGivesRecordsBack)
{
    CLEAN_init();
    // Repeating the rounds with the same keys shows that removed records leave the registry able
    // to take 1000 more.
    for (int round = 0; round < 3; round++) {
        for (uint32_t i = 0; i < 1000; i++)
            ASSERT_NE(CLEAN_add(i, noop), nullptr) << i;
        // The newest record is at the head, so removing in rising key order takes the last one in
        // the list each time.
        for (uint32_t i = 0; i < 1000; i++)
            CLEAN_remove(i);
        EXPECT_EQ(CLEAN_list, nullptr);
    }
    CLEAN_shutdown();
    EXPECT_EQ(CLEAN_add(1, noop), nullptr) << "no registry after its shutdown";
}

TEST_F(CrashTest, KeyAndExceptionNames)
{
    EXPECT_STREQ(CLEAN_keyname(1), "mempc");
    EXPECT_STREQ(CLEAN_keyname(4), "fio");
    EXPECT_STREQ(CLEAN_keyname(8), "debug");
    // 0 and 9 lie just outside the named keys 1 to 8.
    EXPECT_STREQ(CLEAN_keyname(0), "unknown");
    EXPECT_STREQ(CLEAN_keyname(9), "unknown");
    // This is the breakpoint code, which the log calls an assert.
    EXPECT_STREQ(CRASH_exceptionname(0x80000003), "ASSERT");
    EXPECT_STREQ(CRASH_exceptionname(0xC0000005), "ACCESS VIOLATION");
    EXPECT_STREQ(CRASH_exceptionname(0xC0000094), "INT DIVIDE BY ZERO");
    EXPECT_STREQ(CRASH_exceptionname(0xC00000FD), "STACK OVERFLOW");
    EXPECT_STREQ(CRASH_exceptionname(0xC0000001), "UNKNOWN EXCEPTION");
}

TEST_F(CrashTest, AFaultSeenOnceOrElsewhereIsPassedOnUnlogged)
{
    CLEAN_init();
    // Starting the registry writes the heading, so an unchanged log at the end means that none of
    // the faults was reported.
    EXPECT_EQ(readlog(folder), "Cleanup log:\r\n\r\n");
    // A repeat needs both the same code and the same address. The second fault changes the
    // address; the third keeps that address but changes the code, so neither counts as a repeat of
    // the one before.
    HostFault first{HOST_EXCEPTION_ACCESS_VIOLATION, 0x401000, {}};
    HostFault elsewhere{HOST_EXCEPTION_ACCESS_VIOLATION, 0x401004, {}};
    HostFault other{HOST_EXCEPTION_INT_DIVIDE_BY_ZERO, 0x401004, {}};
    EXPECT_EQ(CRASH_handler(&first), HOST_FAULT_CONTINUE_SEARCH);
    EXPECT_EQ(CRASH_handler(&elsewhere), HOST_FAULT_CONTINUE_SEARCH);
    EXPECT_EQ(CRASH_handler(&other), HOST_FAULT_CONTINUE_SEARCH);
    HostFault breakpoint{HOST_EXCEPTION_BREAKPOINT, 0x401008, {}};
    EXPECT_EQ(CRASH_handler(&breakpoint), HOST_FAULT_CONTINUE_SEARCH);
    // A breakpoint is passed on even when the same one comes twice in a row.
    EXPECT_EQ(CRASH_handler(&breakpoint), HOST_FAULT_CONTINUE_SEARCH) << "not outside the hard shutdown";
    EXPECT_FALSE(CRASH_inhardshutdown());
    EXPECT_EQ(readlog(folder), "Cleanup log:\r\n\r\n");
}

TEST_F(CrashTest, WithoutDriveSNothingIsLogged)
{
    // The drive has to go before CLEAN_init, which would otherwise create the log with its
    // heading.
    HOST_fsremovedrive('S');
    CLEAN_init();
    CRASH_logtext("lost\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "cleanup.log"));
}

// ---- child processes ---------------------------------------------------------------

void logging(CleanupRecord* record)
{
    // The longest line is 4 + 10 + 2 characters and a terminator, 17 bytes, so 32 is enough for
    // any 32-bit key.
    char text[32];
    std::snprintf(text, sizeof text, "ran %u\r\n", record->key);
    CRASH_logtext(text);
}

// Faults in the middle: the rest of it is abandoned.
void faulting(CleanupRecord*)
{
    // This line reaches the log and "after" does not, which shows where the routine was left.
    CRASH_logtext("before\r\n");
    *reinterpret_cast<volatile int*>(uintptr_t{0x20}) = 1;
    CRASH_logtext("after\r\n");
}

// Faults for real, twice at the same instruction, as a crashing game would.
[[noreturn]] void crashtwice()
{
    // Cleanup runs newest first, so the order in the log is 42, debug, fio, mempc. The faulting
    // routine sits in the middle to show that the ones after it still run.
    CLEAN_init();
    CLEAN_add(CLEAN_MEMPC, logging);
    CLEAN_add(CLEAN_FIO, logging);
    CLEAN_add(CLEAN_DEBUG, faulting);
    CLEAN_add(42, logging);
    // The single store below causes both faults. The handler passes the first on, and when the
    // same instruction faults again it starts the hard shutdown.
    HOST_faultinstall(CRASH_handler, false); // not to the sanitizer's handler
    *reinterpret_cast<volatile int*>(uintptr_t{0x10}) = 1;
    std::abort(); // never reached: the hard shutdown ends the process
}

TEST_F(CrashTest, ARepeatedFaultLogsAndRunsTheHardShutdown)
{
    // The crash happens in a child process, so the parent survives to read the log the child left
    // in the shared folder.
    EXPECT_EXIT(crashtwice(), ::testing::ExitedWithCode(255), "");
    const std::string fault = "ACCESS VIOLATION at ADDR\r\n"
                              "  eax=REG  ebx=REG  ecx=REG  edx=REG\r\n"
                              "  esi=REG  edi=REG  ebp=REG  esp=REG\r\n";
    // The fault text appears twice: once for the crash itself and once for the fault inside the
    // debug routine. Key 42 has no name and is listed as unknown. Addresses and registers change
    // from run to run, hence the masking.
    EXPECT_EQ(masked(readlog(folder)), "Cleanup log:\r\n\r\n" + fault +
                                           "\r\nStarting hard shutdown\r\n"
                                           "Cleaning up unknown...\r\nran 42\r\n"
                                           "Cleaning up debug...\r\nbefore\r\n" +
                                           fault +
                                           "Cleaning up fio...\r\nran 4\r\n"
                                           "Cleaning up mempc...\r\nran 1\r\n");
}

// The same crash in a program whose save folder exists (on drive S: here):
// the report also goes to standard error, without the carriage returns, and
// to a "cleanup.log" in the save folder, and the box names the fault.
TEST_F(CrashTest, TheReportAlsoGoesToStandardErrorAndTheSaveFolder)
{
    std::filesystem::create_directory(folder / "save");
    // Set before the child starts, so that the child sees a program located on drive S: and finds
    // the save folder there.
    HOST_setcommandline("\"S:\\pigskin3d\"");
    // The pattern has plain newlines because standard error gets no carriage returns. Its ".*"
    // parts run across several lines, such as the remaining registers and the debug and fio
    // reports.
    EXPECT_EXIT(crashtwice(), ::testing::ExitedWithCode(255),
                "^ACCESS VIOLATION at [0-9A-F]{8,}\n  eax=[0-9A-F]{8}.*\nStarting hard shutdown\n"
                "Cleaning up unknown\\.\\.\\.\nran 42\n.*Cleaning up mempc\\.\\.\\.\nran 1\n"
                "\\[Fatal Error\\] ACCESS VIOLATION at [0-9A-F]{8,} -> OK\n$");
    // Puts the command line back, so that later tests do not inherit the program path.
    HOST_setcommandline(nullptr);
    std::vector<uint8_t> bytes = support::read_file(folder / "save" / "cleanup.log");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), readlog(folder)) << "the same lines as on drive S:";
}

// Without a save folder none is made.
TEST_F(CrashTest, WithoutASaveFolderNoneIsMade)
{
    HOST_setcommandline("\"S:\\pigskin3d\"");
    // The report still reaches standard error; only the copy in the save folder is left out.
    EXPECT_EXIT(crashtwice(), ::testing::ExitedWithCode(255), "Starting hard shutdown");
    HOST_setcommandline(nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "save"));
}

// Handed straight to the handler without a real fault. The fixed address and the values 1 to 8, in
// the order the log prints them, allow an exact comparison without masking.
const HostFault SYNTHETIC{HOST_EXCEPTION_ILLEGAL_INSTRUCTION, 0x12345678, {1, 2, 3, 4, 5, 6, 7, 8}};

// Another thread repeats the fault while the shutdown runs: nothing more is
// tried, the process ends.
void otherthreadrepeats(CleanupRecord*)
{
    // One of the two calls ends the process, so join does not return and the line after it is
    // never logged.
    std::thread([] {
        CRASH_handler(&SYNTHETIC);
        CRASH_handler(&SYNTHETIC);
    }).join();
    CRASH_logtext("not reached\r\n");
}

[[noreturn]] void repeatduringshutdown()
{
    CLEAN_init();
    // Added first and therefore due last. Its "ran 1" is missing from the expected log, which
    // shows that the remaining cleanup is given up.
    CLEAN_add(CLEAN_MEMPC, logging);
    CLEAN_add(CLEAN_JOY, otherthreadrepeats);
    // The first call only records the fault and returns; the second, identical one starts the
    // shutdown and does not come back.
    CRASH_handler(&SYNTHETIC);
    CRASH_handler(&SYNTHETIC);
    // If the handler did return, abort would end the child with something other than exit code 255
    // and the test would fail.
    std::abort();
}

TEST_F(CrashTest, ARepeatedFaultDuringTheShutdownKillsTheProcess)
{
    EXPECT_EXIT(repeatduringshutdown(), ::testing::ExitedWithCode(255), "");
    const std::string fault = "ILLEGAL INSTRUCTION at 12345678\r\n"
                              "  eax=00000001  ebx=00000002  ecx=00000003  edx=00000004\r\n"
                              "  esi=00000005  edi=00000006  ebp=00000007  esp=00000008\r\n";
    EXPECT_EQ(readlog(folder), "Cleanup log:\r\n\r\n" + fault + "\r\nStarting hard shutdown\r\n" +
                                   "Cleaning up joy...\r\n" + fault + "Killing process\r\n");
}

// Never returns, and the short sleeps keep the wait from using a whole processor. Only the
// watchdog can end it.
void hangs(CleanupRecord*)
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

[[noreturn]] void hangduringshutdown()
{
    // Shortens the wait to 200 ms to keep the test quick. It has to be set before the shutdown
    // begins, and it changes the child process only.
    CRASH_watchdogms = 200;
    CLEAN_init();
    CLEAN_add(CLEAN_MEMPC, logging);
    // Added last, so it runs first and blocks the mempc routine behind it.
    CLEAN_add(CLEAN_BRAM, hangs);
    CRASH_handler(&SYNTHETIC);
    CRASH_handler(&SYNTHETIC);
    std::abort();
}

TEST_F(CrashTest, TheWatchdogEndsAHangingShutdown)
{
    EXPECT_EXIT(hangduringshutdown(), ::testing::ExitedWithCode(255), "");
    std::string log = readlog(folder);
    // The routine's heading is logged before it is called, so the log names the one that hung.
    EXPECT_NE(log.find("Cleaning up bram...\r\n"), std::string::npos);
    EXPECT_EQ(log.find("mempc"), std::string::npos) << "the process ended in the hanging routine";
}

// ---- saturating division -------------------------------------------------------------

TEST(DivideTest, DivisionByZeroAndOverflowSaturateTowardTheDividend)
{
    // Ordinary quotients round toward zero, so -7 / 2 is -3 with remainder -1. Dividing by zero
    // gives the limit on the dividend's side, or 0 for 0 / 0. INT32_MIN / -1 would be 2147483648,
    // one too large, and stays at INT32_MIN. Remainders are -1 where the result is forced to
    // INT32_MIN.
    struct {
        int32_t a, b, quotient, remainder;
    } cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {5, 0, 0x7FFFFFFF, 0},
        {-5, 0, INT32_MIN, -1},
        {0, 0, 0, 0},
        {INT32_MIN, -1, INT32_MIN, -1},
        {INT32_MAX, -1, -INT32_MAX, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DIV_sdiv(c.a, c.b), c.quotient) << c.a << "/" << c.b;
        EXPECT_EQ(DIV_smod(c.a, c.b), c.remainder) << c.a << "%" << c.b;
    }
    // The unsigned division also stops at 0x7FFFFFFF, not at the largest unsigned value, even when
    // the dividend itself is larger.
    EXPECT_EQ(DIV_udiv(5, 0), 0x7FFFFFFFu);
    EXPECT_EQ(DIV_udiv(0xFFFFFFFF, 0), 0x7FFFFFFFu);
    EXPECT_EQ(DIV_udiv(0, 0), 0u);
    EXPECT_EQ(DIV_udiv(9, 4), 2u);
    EXPECT_EQ(DIV_umod(9, 0), 0u);
    // The true quotient is 2 to the power 39, so it is held at the 32-bit limit; the negative case
    // below stops at INT32_MIN.
    EXPECT_EQ(DIV_sdiv64(int64_t{1} << 40, 2), 0x7FFFFFFF) << "a quotient beyond 32 bits";
    EXPECT_EQ(DIV_sdiv64(-(int64_t{1} << 40), 2), INT32_MIN);
    // 393216 / 196608 is 2: a large dividend is no problem as long as the quotient fits.
    EXPECT_EQ(DIV_sdiv64(int64_t{6} << 16, 3 << 16), 2);
    EXPECT_EQ(DIV_sdiv64(-5, 0), INT32_MIN);
    static_assert(DIV_sdiv(1, 0) == 0x7FFFFFFF, "usable in constant expressions");
}

} // namespace
