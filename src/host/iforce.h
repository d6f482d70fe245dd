// The force-feedback library stand-in: it takes an effect project from the
// program's memory and gives it back.  The named effects it holds are what
// the effect calls will play; the project is a block of our own format:
//
//   Project block (numbers little-endian, offsets from the block's start)
//   offset  size
//     0       4   "IFRP"
//     4       4   the project's length in bytes; the block holds at least that many
//     8       2   effect count E (0..256)
//    10       2   part count P (0..4096)
//    12   40 x E  effect records:
//                   0  32  name, ended by a zero byte within the 32 (not empty)
//                  32   2  its first part
//                  34   2  its part count (1..16); first + count <= P
//                  36   4  0
//    12 + 40E  36 x P  part records:
//                   0  16  the DirectInput effect type (HOST_GUID_*, memory order)
//                  16   4  magnitude, or a condition's coefficient (-10000..10000)
//                  20   4  duration in microseconds (0xFFFFFFFF: until stopped)
//                  24   4  period in microseconds (periodic types)
//                  28   4  direction in hundredths of a degree (0..35999)
//                  32   4  gain (0..10000)
//   The length is at least 12 + 40E + 36P.
#pragma once

#include "host/dieffect.h"
#include "host/dinput.h"

#include <cstdint>
#include <vector>

struct HostIFProject; // opaque: a loaded project

constexpr uint32_t HOST_IFP_HEADER = 12;
constexpr uint32_t HOST_IFP_EFFECT = 40;
constexpr uint32_t HOST_IFP_PART = 36;
constexpr uint32_t HOST_IFP_NAME = 32;
constexpr uint32_t HOST_IFP_MAXEFFECTS = 256;
constexpr uint32_t HOST_IFP_MAXPARTS = 4096;
constexpr uint32_t HOST_IFP_MAXEFFECTPARTS = 16;

// Loads the project that starts at data, for every device (device null) or
// one; null when the block is not a valid project.  The library reads no
// further than the length the header gives, so the caller makes sure that
// its block holds that many bytes.  The block may be freed after the call.
HostIFProject* IFLoadProjectPointer(const void* data, HostDIDevice* device);
// Releases a loaded project; false for null.  Effect descriptions made from
// it stay valid until they are given back.
bool IFReleaseProject(HostIFProject* project);

// One DirectInput effect description of a named effect: its type at word 0
// and, at word 4, the parameters the device's CreateEffect takes.  The
// caller may change the parameters (magnitude, direction) before creating.
struct HostIFEffectStruct {
    HostGuid type;
    HostDIEffectParams* params;
};

// The descriptions of the effect with that exact name, one per part, as an
// array of *count pointers; null with a count of 0 when the name is unknown
// (or the project or name is null).
HostIFEffectStruct** IFCreateEffectStructs(HostIFProject* project, const char* name, int32_t* count);
// Gives an array back; false for null or an array the library did not give.
bool IFReleaseEffectStructs(HostIFProject* project, HostIFEffectStruct** structs);
// Arrays given out and not given back.
uint32_t HOST_ifliveeffectstructs();
// The name of the effect whose description holds these parameters, or null.
const char* HOST_ifnameof(const HostDIEffectParams* params);

// ---- inspection (tests) -----------------------------------

struct HostIFPart {
    HostGuid type;
    int32_t magnitude;
    uint32_t duration;
    uint32_t period;
    uint32_t direction;
    uint32_t gain;
};

uint32_t HOST_ifeffectcount(const HostIFProject* project);
// The parts of the effect with that exact name; false when there is none.
bool HOST_ifeffectparts(const HostIFProject* project, const char* name, std::vector<HostIFPart>* out);
// Projects loaded and not released.
uint32_t HOST_ifliveprojects();
