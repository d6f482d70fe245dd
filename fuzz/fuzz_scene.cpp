// The stadium and the game scene set-up: one entry of the demo archives that
// the set-up reads (the field's tile maps, tile images and palettes, the
// skies, rain and snow, the stadium and grass models, the player figures'
// models, texture sources, palettes and glyph sets, the uniforms, the
// animation banks and sprite sets) replaced by a hostile one, the scene
// built in the game start's order under conditions the input picks, a few
// frames animated and drawn, the paired animations measured from the banks,
// and the scene torn down with the game end's calls.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "fuzzenv.h"
#include "scene/pair.h"
#include "support/scene_rig.h"
#include "support/support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The archive with entry n's directory record pointing at bytes appended at
// its end (stored, not packed).
std::vector<uint8_t> replaced(std::vector<uint8_t> archive, uint32_t n, const uint8_t* data, size_t size)
{
    const uint32_t offset = static_cast<uint32_t>(archive.size());
    archive.insert(archive.end(), data, data + size);
    const uint32_t fields[3] = {offset, static_cast<uint32_t>(size), 0};
    for (uint32_t f = 0; f < 3; ++f)
        for (uint32_t b = 0; b < 4; ++b)
            archive[n * devdata::ARCHIVE_ENTRYBYTES + 4 * f + b] = static_cast<uint8_t>(fields[f] >> (8 * b));
    return archive;
}

// What every input runs on, made once a process before the first input: the
// rig (the demo archives written to its drive, the heap, the screen) takes
// some 15 s under the sanitizers, an input half a second.
support::SceneRig* rig = nullptr;
// Each archive of the scene entries as the demo set has it.
std::map<std::string, std::vector<uint8_t>> archives;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rig = new support::SceneRig(64, 48);
    // The rig lives as long as the process; its drive's folder goes with it.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(rig->folder(), ignored);
    });
    for (const fuzzenv::SceneEntry& entry : fuzzenv::sceneentries()) {
        std::vector<uint8_t>& original = archives[entry.archive];
        if (original.empty()) original = devdata::demo_archive(entry.archive);
    }
    return 0;
}

// The input: the number of the entry in fuzzenv::sceneentries (2 bytes,
// little-endian, taken modulo their count), the conditions (a byte: weather
// in bits 0-1, night in bit 2, the stadium detail in bit 3, the stadium in
// bits 4-7), then the entry's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t HEADER = 3;
    if (size < HEADER || size > (1 << 20)) return 0;
    const std::vector<fuzzenv::SceneEntry>& entries = fuzzenv::sceneentries();
    const fuzzenv::SceneEntry& entry = entries[(data[0] | data[1] << 8) % entries.size()];
    const std::vector<uint8_t>& original = archives.at(entry.archive);
    const std::filesystem::path path = rig->folder() / entry.archive;
    support::write_file(path, replaced(original, entry.entry, data + HEADER, size - HEADER));

    support::SceneConditions conditions;
    conditions.weather = data[2] & 3;
    conditions.night = (data[2] >> 2) & 1;
    conditions.stadiumdetail = (data[2] >> 3) & 1;
    conditions.stadium = static_cast<uint16_t>(data[2] >> 4);
    if (rig->build(conditions)) {
        for (int frame = 0; frame < 3; ++frame)
            rig->frame();
        PAIR_load();
        rig->frame();
    }
    // Also after a set-up that stopped half way.
    rig->teardown();
    support::write_file(path, original);
    return 0;
}
