// Fault handling: the processor faults (access violation, bus error, illegal
// instruction, arithmetic fault) delivered to one handler with the kernel's
// exception codes and the faulting thread's registers, each thread's alternate
// stack, the watchdog timer, the raw crash-log file and the process exit.
// Everything here may be called from inside the fault handler.
#pragma once

#include <cstdint>

// Exception codes as the kernel names them.
enum : uint32_t {
    HOST_EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002u,
    HOST_EXCEPTION_BREAKPOINT = 0x80000003u,
    HOST_EXCEPTION_ACCESS_VIOLATION = 0xC0000005u,
    HOST_EXCEPTION_IN_PAGE_ERROR = 0xC0000006u,
    HOST_EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001Du,
    HOST_EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008Eu,
    HOST_EXCEPTION_FLT_INEXACT_RESULT = 0xC000008Fu,
    HOST_EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090u,
    HOST_EXCEPTION_FLT_OVERFLOW = 0xC0000091u,
    HOST_EXCEPTION_FLT_UNDERFLOW = 0xC0000093u,
    HOST_EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094u,
    HOST_EXCEPTION_INT_OVERFLOW = 0xC0000095u,
    HOST_EXCEPTION_PRIV_INSTRUCTION = 0xC0000096u,
};

// Registers in the order of the register dump: eax, ebx, ecx, edx, esi, edi,
// ebp, esp (the low words of the 64-bit registers).
enum { HOST_REG_EAX, HOST_REG_EBX, HOST_REG_ECX, HOST_REG_EDX, HOST_REG_ESI, HOST_REG_EDI, HOST_REG_EBP, HOST_REG_ESP };

struct HostFault {
    uint32_t code;
    uint64_t address; // of the faulting instruction
    uint32_t registers[8];
};

// What a handler answers, as the kernel's exception dispositions.
constexpr int HOST_FAULT_CONTINUE_EXECUTION = 0;
constexpr int HOST_FAULT_CONTINUE_SEARCH = 1;

using HostFaultHandler = int (*)(const HostFault* fault);

// Installs the handler for the whole process (replacing an earlier one) and
// gives the calling thread its alternate stack.  Continuing the search passes
// the fault on to the handler that was installed before (when there was one;
// then it decides) or lets the instruction run again, so a fault that persists
// comes back at the same address.  Continuing execution resumes the thread.
// chain = false never passes on (tests under a sanitizer that has its own
// handler).
void HOST_faultinstall(HostFaultHandler handler, bool chain = true);
// Gives the calling thread an alternate stack for the handler (each thread
// once; freed when the thread ends), so that a stack overflow is handled.
void HOST_faultthreadinit();

// A one-shot watchdog on real time: after ms the routine runs (on whatever
// thread the alarm reaches).  Starting again replaces it.
void HOST_watchdogstart(uint32_t ms, void (*routine)());
void HOST_watchdogstop();

// Ends the process at once with the exit code (ExitProcess): nothing else runs.
[[noreturn]] void HOST_exitprocess(uint32_t code);

// The crash log: a file created anew on a host path, written without
// buffering or locks.  -1 when it cannot be created.
int HOST_faultlogcreate(const char* host_path);
void HOST_faultlogwrite(int handle, const char* text);
void HOST_faultlogclose(int handle);
