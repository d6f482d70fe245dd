// Processor probes.  The instructions they stood on only mean something on the
// original processors, so each answers from the host's processor information.
#include "platform/cpuprobe.h"

#include "host/cpu.h"

uint32_t CPU_tscenable = 1;

int CPU_hasid()
{
    return HOST_cpuinfo().has_id ? 1 : 0;
}

void CPU_id(uint32_t out[4], uint32_t leaf)
{
    if (out) HOST_cpuid(leaf, out);
}

int CPU_iscyrix()
{
    return HOST_cpuinfo().cyrix ? 1 : 0;
}

uint64_t CPU_readtsc()
{
    return CPU_tscenable ? HOST_readtsc() : 0;
}
