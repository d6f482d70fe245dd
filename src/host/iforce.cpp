// The force-feedback library stand-in: reading and releasing effect projects.
#include "host/iforce.h"

#include "host/hostbytes.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// Reads an effect project from a memory block into its own copy and builds arrays of effect
// descriptions from it. IFLoadProjectPointer refuses the whole block at the first bad record.
// IFCreateEffectStructs copies an effect's parts into a StructSet, which a process-wide map holds
// until IFReleaseEffectStructs, so the descriptions do not depend on the project's lifetime. A
// mutex guards that map and the project count is atomic, but a project has no lock: it must not be
// released while another thread uses it.
struct HostIFProject {
    struct Effect {
        std::string name;
        std::vector<HostIFPart> parts;
    };
    std::vector<Effect> effects;
};

namespace {

std::atomic<uint32_t> liveprojects{0};

// The descriptions of one effect as given out: the pointer array first, the
// records it points at, their parameters and direction arrays.
struct StructSet {
    std::string name;
    // These point into structs, whose records point into params, which point into directions.
    // Resizing one of those three after linking would leave dangling pointers.
    std::vector<HostIFEffectStruct*> pointers;
    std::vector<HostIFEffectStruct> structs;
    std::vector<HostDIEffectParams> params;
    std::vector<int32_t> directions;
};

struct GivenOut {
    std::mutex lock;
    // Keyed by the address of the set's first pointer, which is the very value the caller holds
    // and gives back.
    std::map<HostIFEffectStruct**, std::unique_ptr<StructSet>> sets;
};

GivenOut& givenout()
{
    // Never destroyed, so calls made while the program exits still find the lock and the map.
    static GivenOut& g = *new GivenOut;
    return g;
}

// Offsets in an effect record.
constexpr uint32_t EFFECT_FIRST = 32;
constexpr uint32_t EFFECT_COUNT = 34;
// Offsets in a part record.
constexpr uint32_t PART_TYPE = 0;
constexpr uint32_t PART_MAGNITUDE = 16;
constexpr uint32_t PART_DURATION = 20;
constexpr uint32_t PART_PERIOD = 24;
constexpr uint32_t PART_DIRECTION = 28;
constexpr uint32_t PART_GAIN = 32;

// Fills out even when a range check fails, so the caller must drop the part on false. The
// direction is unsigned: a negative one reads as a huge number and is refused.
bool readpart(const uint8_t* record, HostIFPart* out)
{
    std::memcpy(out->type.bytes, record + PART_TYPE, sizeof out->type.bytes);
    out->magnitude = static_cast<int32_t>(HOST_le32(record + PART_MAGNITUDE));
    out->duration = HOST_le32(record + PART_DURATION);
    out->period = HOST_le32(record + PART_PERIOD);
    out->direction = HOST_le32(record + PART_DIRECTION);
    out->gain = HOST_le32(record + PART_GAIN);
    return out->magnitude >= -10000 && out->magnitude <= 10000 && out->direction < 36000 && out->gain <= 10000;
}

} // namespace

HostIFProject* IFLoadProjectPointer(const void* data, HostDIDevice*)
{
    if (!data) return nullptr;
    const auto* block = static_cast<const uint8_t*>(data);
    if (std::memcmp(block, "IFRP", 4) != 0) return nullptr;
    uint32_t length = HOST_le32(block + 4);
    uint32_t effects = HOST_le16(block + 8);
    uint32_t parts = HOST_le16(block + 10);
    // These caps also keep the sums below from wrapping: at most 12 + 40 * 256 + 36 * 4096 =
    // 157708.
    if (effects > HOST_IFP_MAXEFFECTS || parts > HOST_IFP_MAXPARTS) return nullptr;
    uint32_t partbase = HOST_IFP_HEADER + HOST_IFP_EFFECT * effects;
    if (length < partbase + HOST_IFP_PART * parts) return nullptr;

    auto* project = new HostIFProject;
    for (uint32_t e = 0; e < effects; e++) {
        const uint8_t* record = block + HOST_IFP_HEADER + HOST_IFP_EFFECT * e;
        const void* end = std::memchr(record, 0, HOST_IFP_NAME);
        uint32_t first = HOST_le16(record + EFFECT_FIRST);
        uint32_t count = HOST_le16(record + EFFECT_COUNT);
        // With 4 parts in the project, first 3 and count 2 give 5 and are refused. Both numbers
        // come from 16 bits, so their 32-bit sum cannot wrap.
        bool fits = end && end != record && count >= 1 && count <= HOST_IFP_MAXEFFECTPARTS && first + count <= parts;
        HostIFProject::Effect effect{reinterpret_cast<const char*>(record), {}};
        for (uint32_t p = first; fits && p < first + count; p++) {
            HostIFPart part{};
            fits = readpart(block + partbase + HOST_IFP_PART * p, &part);
            effect.parts.push_back(part);
        }
        if (!fits) {
            delete project;
            return nullptr;
        }
        project->effects.push_back(std::move(effect));
    }
    // Counted only after the last record has passed, so a refused block leaves the count alone.
    liveprojects++;
    return project;
}

bool IFReleaseProject(HostIFProject* project)
{
    if (!project) return false;
    delete project;
    liveprojects--;
    return true;
}

uint32_t HOST_ifeffectcount(const HostIFProject* project)
{
    return project ? static_cast<uint32_t>(project->effects.size()) : 0;
}

bool HOST_ifeffectparts(const HostIFProject* project, const char* name, std::vector<HostIFPart>* out)
{
    if (!project || !name) return false;
    for (const HostIFProject::Effect& effect : project->effects) {
        // With duplicate names the first effect in the block wins.
        if (effect.name != name) continue;
        if (out) *out = effect.parts;
        return true;
    }
    return false;
}

uint32_t HOST_ifliveprojects()
{
    return liveprojects;
}

HostIFEffectStruct** IFCreateEffectStructs(HostIFProject* project, const char* name, int32_t* count)
{
    if (count) *count = 0;
    std::vector<HostIFPart> parts;
    if (!HOST_ifeffectparts(project, name, &parts) || parts.empty()) return nullptr;
    auto set = std::make_unique<StructSet>();
    set->name = name;
    size_t n = parts.size();
    // All vectors get their full size before the loop takes addresses of their elements.
    set->structs.resize(n);
    set->params.resize(n);
    set->directions.resize(n);
    set->pointers.resize(n);
    for (size_t i = 0; i < n; i++) {
        const HostIFPart& part = parts[i];
        set->directions[i] = static_cast<int32_t>(part.direction);
        set->params[i] =
            HostDIEffectParams{part.magnitude, 1, &set->directions[i], part.duration, part.period, part.gain};
        set->structs[i] = HostIFEffectStruct{part.type, &set->params[i]};
        set->pointers[i] = &set->structs[i];
    }
    // Fetched before the move below empties set; moving the unique_ptr leaves the vectors' storage
    // where it is.
    HostIFEffectStruct** array = set->pointers.data();
    GivenOut& g = givenout();
    std::lock_guard<std::mutex> hold(g.lock);
    g.sets[array] = std::move(set);
    if (count) *count = static_cast<int32_t>(n);
    return array;
}

bool IFReleaseEffectStructs(HostIFProject*, HostIFEffectStruct** structs)
{
    GivenOut& g = givenout();
    std::lock_guard<std::mutex> hold(g.lock);
    // Erasing frees the parameters and directions along with the array, so a second release of it
    // returns false.
    return structs && g.sets.erase(structs) == 1;
}

uint32_t HOST_ifliveeffectstructs()
{
    GivenOut& g = givenout();
    std::lock_guard<std::mutex> hold(g.lock);
    return static_cast<uint32_t>(g.sets.size());
}

// Compares addresses, not values: parameters the caller has changed are still found, a copy of
// them is not. The returned text belongs to the set and ends with it.
const char* HOST_ifnameof(const HostDIEffectParams* params)
{
    if (!params) return nullptr;
    GivenOut& g = givenout();
    std::lock_guard<std::mutex> hold(g.lock);
    for (const auto& [array, set] : g.sets)
        for (const HostDIEffectParams& own : set->params)
            if (&own == params) return set->name.c_str();
    return nullptr;
}
