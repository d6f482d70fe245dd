// Processor probes: the identification instruction, the Cyrix test and the
// time-stamp counter, answered from the host's processor information.
#pragma once

#include <cstdint>

// Non-zero when the identification instruction exists.
int CPU_hasid();
// The words of the identification instruction for leaf, in the order eax, ebx,
// edx, ecx (so the vendor text of leaf 0 reads in order from out[1]).
void CPU_id(uint32_t out[4], uint32_t leaf);
// 1 on a Cyrix processor, else 0.
int CPU_iscyrix();
// The time-stamp counter, or 0 while CPU_tscenable is 0.
uint64_t CPU_readtsc();

// Enables CPU_readtsc; 1 at start.
extern uint32_t CPU_tscenable;
