// Fault handling over POSIX signals: SIGSEGV, SIGBUS, SIGILL and SIGFPE on an
// alternate stack, translated to exception records for one process handler.
#include "host/fault.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/time.h>
#include <sys/ucontext.h>
#include <unistd.h>

namespace {

// Turns processor signals into fault records and lets one routine decide what happens next.
// Installing points the four signals at onfault, which fills a record from the signal code and the
// saved registers and calls the routine; unless that resumes the thread, passon takes over with
// the action saved in previous. Alternate stacks are per thread, while the handler, the chaining
// choice and the watchdog belong to the process. The watchdog runs apart from this on SIGALRM, and
// the log functions use bare file descriptors.
constexpr int SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int SIGNALCOUNT = sizeof SIGNALS / sizeof SIGNALS[0];
// Room for the handler, the log formatting and the cleanup routines it runs.
constexpr size_t ALTSTACK_BYTES = 256 * 1024;

// Atomic because a fault on one thread may read it while another installs a new routine.
std::atomic<HostFaultHandler> handler{nullptr};
bool chaining = true;
// Runs parallel to SIGNALS: slot i holds the action that signal i had before installation.
struct sigaction previous[SIGNALCOUNT];
bool installed = false;
void (*watchdogroutine)() = nullptr;

uint32_t exceptioncode(int signal, int code)
{
    switch (signal) {
    case SIGSEGV:
        return HOST_EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        // The signal alone is not enough here: only an alignment code means misalignment, and
        // other bus errors count as failed page access.
        return code == BUS_ADRALN ? HOST_EXCEPTION_DATATYPE_MISALIGNMENT : HOST_EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? HOST_EXCEPTION_PRIV_INSTRUCTION
                                                        : HOST_EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return HOST_EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return HOST_EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return HOST_EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return HOST_EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return HOST_EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return HOST_EXCEPTION_FLT_INEXACT_RESULT;
        default:
            return HOST_EXCEPTION_FLT_INVALID_OPERATION;
        }
    }
    return 0;
}

// On processors other than x86-64 the address and registers keep the zeros the caller set.
void readcontext(const void* context, HostFault* fault)
{
#if defined(__x86_64__)
    const greg_t* r = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
    fault->address = static_cast<uint64_t>(r[REG_RIP]);
    // Follows the HOST_REG_ order, which differs from the order in the saved context. Only the low
    // 32 bits of each are kept, while the address stays 64 bits wide.
    const int order[8] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_RSP};
    for (int i = 0; i < 8; i++)
        fault->registers[i] = static_cast<uint32_t>(r[order[i]]);
#else
    (void)context;
#endif
}

int slotof(int signal)
{
    for (int i = 0; i < SIGNALCOUNT; i++)
        if (SIGNALS[i] == signal) return i;
    return -1;
}

// Passes the signal to the handler installed before ours.  With none, a fault
// raised by the processor simply returns: the instruction runs again and
// faults again at the same address.  A signal sent by someone else gets its
// default action.
void passon(int signal, siginfo_t* info, void* context)
{
    int slot = slotof(signal);
    const struct sigaction& before = previous[slot];
    // SA_SIGINFO tells which of the two handler forms was stored, so it must be checked before
    // either is called.
    if (chaining && (before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
        before.sa_sigaction(signal, info, context);
        return;
    }
    if (chaining && !(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
        return;
    }
    // Codes of zero or less mark signals sent by a process, as with kill or raise; the kernel's
    // own fault codes are positive.
    if (info->si_code <= 0) {
        // The default action must be in place before raising again, or the signal would come
        // straight back to onfault.
        std::signal(signal, SIG_DFL);
        raise(signal);
    }
}

void onfault(int signal, siginfo_t* info, void* context)
{
    HostFaultHandler routine = handler.load();
    if (routine) {
        // Kept on the stack because a fault inside the routine enters this function again on the
        // same thread.
        HostFault fault{};
        fault.code = exceptioncode(signal, info->si_code);
        readcontext(context, &fault);
        if (routine(&fault) == HOST_FAULT_CONTINUE_EXECUTION) return;
    }
    passon(signal, info, context);
}

void onalarm(int)
{
    if (watchdogroutine) watchdogroutine();
}

// Frees a thread's alternate stack when the thread ends.
struct AltStack {
    void* memory = nullptr;
    // The stack is disabled before its memory is freed, so that no later signal on this thread is
    // delivered into freed memory.
    ~AltStack()
    {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        std::free(memory);
    }
};

thread_local AltStack altstack;

} // namespace

void HOST_faultthreadinit()
{
    // Repeated calls on a thread do nothing. If allocation or registration fails, memory stays
    // null and a later call tries again.
    if (altstack.memory) return;
    void* memory = std::malloc(ALTSTACK_BYTES);
    if (!memory) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = ALTSTACK_BYTES;
    if (sigaltstack(&stack, nullptr) != 0) {
        std::free(memory);
        return;
    }
    altstack.memory = memory;
}

void HOST_faultinstall(HostFaultHandler routine, bool chain)
{
    handler = routine;
    chaining = chain;
    HOST_faultthreadinit();
    // Later calls only swap the routine and the chaining choice. Registering twice would save
    // onfault as its own predecessor, and passon would then call it without end.
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_sigaction = onfault;
    // No deferral: a fault inside a cleanup routine run from the handler must
    // reach the handler again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SIGNALCOUNT; i++)
        sigaction(SIGNALS[i], &action, &previous[i]);
}

void HOST_watchdogstart(uint32_t ms, void (*routine)())
{
    watchdogroutine = routine;
    struct sigaction action {};
    action.sa_handler = onalarm;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    itimerval timer{};
    // Microseconds must stay below one million, hence the split: 2500 ms becomes 2 s and 500000
    // µs. The zero interval makes it fire once, and 0 ms leaves the timer disarmed.
    timer.it_value.tv_sec = ms / 1000;
    timer.it_value.tv_usec = static_cast<suseconds_t>(ms % 1000) * 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void HOST_watchdogstop()
{
    // A zero timer disarms the alarm before the routine is cleared; onalarm checks for null in
    // case one still arrives.
    itimerval timer{};
    setitimer(ITIMER_REAL, &timer, nullptr);
    watchdogroutine = nullptr;
}

void HOST_exitprocess(uint32_t code)
{
    // Skips exit handlers and stream flushing. Only the low byte survives, so 256 ends as 0 and
    // 0xC0000005 as 5.
    _exit(static_cast<int>(code & 0xFF));
}

int HOST_faultlogcreate(const char* host_path)
{
    if (!host_path) return -1;
    return open(host_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void HOST_faultlogwrite(int handle, const char* text)
{
    if (handle < 0 || !text) return;
    size_t left = std::strlen(text);
    while (left > 0) {
        // A write may take only part of the text, so the loop goes on from where it stopped. An
        // error ends the call without the sync.
        ssize_t put = write(handle, text, left);
        if (put <= 0) return;
        text += put;
        left -= static_cast<size_t>(put);
    }
    fsync(handle);
}

void HOST_faultlogclose(int handle)
{
    if (handle >= 0) close(handle);
}
