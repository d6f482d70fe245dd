// The crash handler, the crash log and the hard shutdown.
#include "platform/crashint.h"

#include "host/fault.h"
#include "host/hostfs.h"
#include "host/window.h"
#include "platform/save.h"

#include <atomic>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

uint32_t CRASH_watchdogms = 10000;

namespace {

constexpr uint32_t EXIT_KILLED = 0xFFFFFFFFu;
const char* const LOG_NAME = "s:\\cleanup.log";
const char* const SAVELOG_NAME = "cleanup.log"; // in the save folder
constexpr int STANDARD_ERROR = 2;
constexpr const char* HEADER = "Cleanup log:\r\n\r\n";

int loghandle = -1;
// A crash is also reported on standard error and in the save folder (when it
// exists): drive S: is rarely there.  The save folder's log is created only
// when a crash is reported, so a run without one leaves nothing there; its
// host path is worked out at start, since the handler must not allocate.
char savelogpath[1024];
int savelog = -1;
std::atomic<bool> reporting{false};
char plainline[192];
char boxtext[96];
std::atomic<uint32_t> hardshutdown{0};
uint32_t lastcode = 0;
uint64_t lastaddress = 0;
char faultline[96];
char dumpline[160];

// The frame each cleanup routine runs in during the hard shutdown: a fault in
// the routine abandons the rest of it.
std::jmp_buf routineframe;
std::atomic<bool> inroutine{false};
std::thread::id shutdownthread;

struct ExceptionName {
    uint32_t code;
    const char* name;
};

constexpr ExceptionName NAMES[] = {
    {0x80000001, "GUARD PAGE"},
    {0x80000002, "DATATYPE MISALIGNMENT"},
    {0x80000003, "ASSERT"},
    {0x80000004, "SINGLE STEP"},
    {0xC0000005, "ACCESS VIOLATION"},
    {0xC0000006, "IN PAGE ERROR"},
    {0xC000001D, "ILLEGAL INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE EXCEPTION"},
    {0xC0000026, "INVALID DISPOSITION"},
    {0xC000008C, "ARRAY BOUNDS EXCEEDED"},
    {0xC000008D, "FLT DENORMAL OPERAND"},
    {0xC000008E, "FLT DIVIDE BY ZERO"},
    {0xC000008F, "FLT INEXACT RESULT"},
    {0xC0000090, "FLT INVALID OPERATION"},
    {0xC0000091, "FLT OVERFLOW"},
    {0xC0000092, "FLT STACK CHECK"},
    {0xC0000093, "FLT UNDERFLOW"},
    {0xC0000094, "INT DIVIDE BY ZERO"},
    {0xC0000095, "INT OVERFLOW"},
    {0xC0000096, "PRIV INSTRUCTION"},
    {0xC00000FD, "STACK OVERFLOW"},
};

// From the first repeated fault on, what the log gets goes to standard error
// (without the carriage returns) and to the save folder's log as well.
void startreport()
{
    if (reporting.exchange(true)) return;
    if (savelogpath[0]) {
        savelog = HOST_faultlogcreate(savelogpath);
        HOST_faultlogwrite(savelog, HEADER);
    }
}

void reporttext(const char* text)
{
    if (!reporting) return;
    HOST_faultlogwrite(savelog, text);
    size_t n = 0;
    for (; *text && n + 1 < sizeof plainline; text++)
        if (*text != '\r') plainline[n++] = *text;
    plainline[n] = 0;
    HOST_faultlogwrite(STANDARD_ERROR, plainline);
}

// The fault line and the register dump.
void logfault(const HostFault* fault)
{
    startreport();
    std::snprintf(faultline, sizeof faultline, "%s at %08llX\r\n", CRASH_exceptionname(fault->code),
                  static_cast<unsigned long long>(fault->address));
    CRASH_logtext(faultline);
    if (!boxtext[0])
        std::snprintf(boxtext, sizeof boxtext, "%s at %08llX", CRASH_exceptionname(fault->code),
                      static_cast<unsigned long long>(fault->address));
    const uint32_t* r = fault->registers;
    std::snprintf(dumpline, sizeof dumpline,
                  "  eax=%08X  ebx=%08X  ecx=%08X  edx=%08X\r\n  esi=%08X  edi=%08X  ebp=%08X  esp=%08X\r\n",
                  r[HOST_REG_EAX], r[HOST_REG_EBX], r[HOST_REG_ECX], r[HOST_REG_EDX], r[HOST_REG_ESI], r[HOST_REG_EDI],
                  r[HOST_REG_EBP], r[HOST_REG_ESP]);
    CRASH_logtext(dumpline);
}

void watchdog()
{
    HOST_watchdogstop();
    HOST_exitprocess(EXIT_KILLED);
}

} // namespace

const char* CRASH_exceptionname(uint32_t code)
{
    for (const ExceptionName& entry : NAMES)
        if (entry.code == code) return entry.name;
    return "UNKNOWN EXCEPTION";
}

void CRASH_reset()
{
    hardshutdown = 0;
    lastcode = 0;
    lastaddress = 0;
    reporting = false;
    boxtext[0] = 0;
}

// The log on drive S: exists only when the drive does; without it nothing is
// logged there.
void CRASH_openlog()
{
    CRASH_closelog();
    std::string path;
    savelogpath[0] = 0;
    if (HOST_fsresolve((SAVE_foldername() + SAVELOG_NAME).c_str(), &path) && path.size() < sizeof savelogpath)
        std::snprintf(savelogpath, sizeof savelogpath, "%s", path.c_str());
    if (!HOST_fsresolve(LOG_NAME, &path)) return;
    loghandle = HOST_faultlogcreate(path.c_str());
    CRASH_logtext(HEADER);
}

void CRASH_closelog()
{
    HOST_faultlogclose(loghandle);
    loghandle = -1;
    HOST_faultlogclose(savelog);
    savelog = -1;
}

void CRASH_logtext(const char* text)
{
    HOST_faultlogwrite(loghandle, text);
    reporttext(text);
}

void CRASH_halt()
{
    static std::mutex lock;
    static std::condition_variable never;
    std::unique_lock guard(lock);
    for (;;)
        never.wait(guard);
}

bool CRASH_inhardshutdown()
{
    return hardshutdown != 0;
}

void CRASH_enterthread()
{
    static std::atomic<bool> installed{false};
    if (!installed.exchange(true))
        HOST_faultinstall(CRASH_handler);
    else
        HOST_faultthreadinit();
}

int CRASH_handler(const HostFault* fault)
{
    if (fault->code == HOST_EXCEPTION_BREAKPOINT)
        return hardshutdown ? HOST_FAULT_CONTINUE_EXECUTION : HOST_FAULT_CONTINUE_SEARCH;
    if (hardshutdown && inroutine && std::this_thread::get_id() == shutdownthread) {
        logfault(fault);
        inroutine = false;
        std::longjmp(routineframe, 1);
    }
    if (fault->code == lastcode && fault->address == lastaddress) {
        logfault(fault);
        if (hardshutdown) {
            CRASH_logtext("Killing process\r\n");
            HOST_exitprocess(EXIT_KILLED);
        }
        CRASH_logtext("\r\nStarting hard shutdown\r\n");
        CRASH_hardshutdown();
    }
    lastcode = fault->code;
    lastaddress = fault->address;
    return HOST_FAULT_CONTINUE_SEARCH;
}

// The list is taken off the registry first, so a routine that removes its own
// or another key (as the heap's and the task list's do) cannot disturb the walk.
void CRASH_hardshutdown()
{
    hardshutdown = 1;
    shutdownthread = std::this_thread::get_id();
    HOST_watchdogstart(CRASH_watchdogms, watchdog);
    CleanupRecord* record = CLEAN_list;
    CLEAN_list = nullptr;
    while (record) {
        CleanupRecord* next = record->next;
        std::snprintf(faultline, sizeof faultline, "Cleaning up %s...\r\n", CLEAN_keyname(record->key));
        CRASH_logtext(faultline);
        inroutine = true;
        if (setjmp(routineframe) == 0) record->routine(record);
        inroutine = false;
        CLEAN_giverecord(record);
        record = next;
    }
    // The records' pages stay: giving memory back to the C library from inside
    // a fault could wait forever on a lock the faulting code holds, and the
    // process ends now anyway.  What was given back is shown before the end:
    // the box names the fault.
    if (boxtext[0]) HOST_messagebox(boxtext, "Fatal Error", HOST_MB_OK | HOST_MB_ICONERROR | HOST_MB_TOPMOST);
    CRASH_closelog();
    HOST_exitprocess(EXIT_KILLED);
}
