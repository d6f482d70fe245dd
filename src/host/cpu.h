// What the processor probes of the game read: the identification words, the
// family and the MMX flag.  Taken from the real processor, injectable in tests.
#pragma once

#include <cstdint>

struct HostCpuInfo {
    char vendor[13]; // "GenuineIntel", "AuthenticAMD", ...
    uint32_t family; // 4 = 486, 5 = Pentium, 6 = Pentium Pro and later
    uint32_t model;
    uint32_t stepping;
    bool has_id; // the identification instruction exists
    bool mmx;
    bool cyrix;
    bool avx2; // the host's own wide code may use AVX2 (not a probe of the game's)
};

const HostCpuInfo& HOST_cpuinfo();
// Replaces what HOST_cpuinfo answers; null restores the real processor.
void HOST_setcpuinfo(const HostCpuInfo* info);

// The identification instruction for leaf, as the four words eax, ebx, edx, ecx.
// Leaves 0 and 1 are answered from HOST_cpuinfo; others give zeros.
void HOST_cpuid(uint32_t leaf, uint32_t out[4]);

// A time-stamp-like counter that only grows.
uint64_t HOST_readtsc();
