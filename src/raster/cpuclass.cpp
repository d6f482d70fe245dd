// Processor classes from the identification words of leaf 1: the family in
// bits 8-11 of the signature (the extended family is not read) and MMX in bit
// 23 of the feature flags.  A processor without the identification
// instruction answers zeros and so counts as an old one without MMX.  The
// words come from the one processor probe, platform/cpuprobe.
#include "raster/cpuclass.h"

#include "platform/cpuprobe.h"

uint32_t RAST_soundclass = 0;
uint32_t RAST_mmx = 0;
uint32_t RAST_spanclass = 1;

namespace {

struct Processor {
    uint32_t family;
    bool mmx;
};

Processor CPU_read()
{
    uint32_t words[4];
    CPU_id(words, 1); // eax, ebx, edx, ecx
    return {(words[0] >> 8) & 0xF, (words[2] >> 23 & 1) != 0};
}

} // namespace

void CPU_soundclass()
{
    Processor p = CPU_read();
    uint32_t cls = p.family <= 5 ? 1 : 2;
    RAST_mmx = p.mmx ? 1 : 0;
    if (p.mmx && cls == 2) cls = 4;
    RAST_soundclass = cls;
}

void CPU_spanclass()
{
    Processor p = CPU_read();
    if (p.family <= 5)
        RAST_spanclass = p.mmx ? 2 : 1;
    else
        RAST_spanclass = p.mmx ? 8 : 4;
}
