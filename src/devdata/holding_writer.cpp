// Force-feedback effect projects and the "holding.dat" that carries one.
#include "devdata/holding_writer.h"

#include "devdata/archive_writer.h"
#include "devdata/putle.h"
#include "host/dieffect.h"
#include "host/dinput.h"

#include <algorithm>
#include <cstring>

namespace devdata {

namespace {

// Builds force-feedback projects as flat records and wraps one in an archive. ff_project writes a
// header, then fixed-size effect records, then the part records those point into by index.
// ff_gameeffects supplies a ready list of named effects for it, and holding_archive places the
// finished bytes at their entry among empty ones. The record sizes here must match the fields
// ff_project writes, because the length in the header is computed from them.
constexpr uint32_t kHeader = 12;
constexpr uint32_t kEffectRecord = 40;
constexpr uint32_t kPartRecord = 36;
constexpr uint32_t kNameBytes = 32;

} // namespace

std::vector<uint8_t> ff_project(const std::vector<FFEffect>& effects)
{
    // The total length and part count come before the records, so the parts are counted first. Two
    // effects with one and two parts give 12 + 2 * 40 + 3 * 36 = 200 bytes.
    uint32_t parts = 0;
    for (const FFEffect& effect : effects)
        parts += static_cast<uint32_t>(effect.parts.size());
    uint32_t length = kHeader + kEffectRecord * static_cast<uint32_t>(effects.size()) + kPartRecord * parts;

    std::vector<uint8_t> out = {'I', 'F', 'R', 'P'};
    put_le32(out, length);
    put_le16(out, static_cast<uint32_t>(effects.size()));
    put_le16(out, parts);
    uint32_t first = 0;
    for (const FFEffect& effect : effects) {
        uint8_t name[kNameBytes] = {};
        // Copying at most 31 bytes into the zeroed buffer leaves a terminating zero even when the
        // name is too long.
        std::memcpy(name, effect.name.data(), std::min<size_t>(effect.name.size(), kNameBytes - 1));
        out.insert(out.end(), name, name + kNameBytes);
        // This is the index of the effect's first part in the shared part list: effects with 1, 2
        // and 1 parts get 0, 1 and 3.
        put_le16(out, first);
        put_le16(out, static_cast<uint32_t>(effect.parts.size()));
        put_le32(out, 0);
        first += static_cast<uint32_t>(effect.parts.size());
    }
    // The parts must follow in the same effect order as the records above, or the first-part
    // indices would point at another effect's parts.
    for (const FFEffect& effect : effects) {
        for (const FFPart& part : effect.parts) {
            out.insert(out.end(), part.type.bytes, part.type.bytes + sizeof part.type.bytes);
            put_le32(out, static_cast<uint32_t>(part.magnitude));
            put_le32(out, part.duration);
            put_le32(out, part.period);
            put_le32(out, part.direction);
            put_le32(out, part.gain);
        }
    }
    return out;
}

std::vector<FFEffect> ff_gameeffects()
{
    // The background feel plays until it is changed; moves and hits are
    // short, the waves of a 50 ms period.
    auto part = [](HostGuid type, uint32_t ms) {
        FFPart out{type};
        // Durations are in microseconds, so 150 ms becomes 150000, and 0 ms stands for a feel with
        // no end.
        out.duration = ms == 0 ? HOST_DI_INFINITE : ms * 1000;
        if (!HOST_guidequal(type, HOST_GUID_ConstantForce)) out.period = 50000;
        return out;
    };
    auto held = [&](const char* name, HostGuid type) { return FFEffect{name, {part(type, 0)}}; };
    auto one = [&](const char* name, HostGuid type, uint32_t ms) { return FFEffect{name, {part(type, ms)}}; };
    // The constant force comes first and the wave second, both with the same duration.
    auto two = [&](const char* name, HostGuid second, uint32_t ms) {
        return FFEffect{name, {part(HOST_GUID_ConstantForce, ms), part(second, ms)}};
    };
    return {held("Centering", HOST_GUID_Spring),     held("Damper LR", HOST_GUID_Damper),
            held("Damper FB", HOST_GUID_Damper),     held("Inertia", HOST_GUID_Inertia),
            held("Instability", HOST_GUID_Inertia),  one("Burst", HOST_GUID_ConstantForce, 150),
            one("Jump", HOST_GUID_Sine, 200),        one("Spin1", HOST_GUID_Sine, 250),
            one("Spin2", HOST_GUID_Sine, 250),       two("Smack1", HOST_GUID_Square, 120),
            two("Smack2", HOST_GUID_Triangle, 120),  two("Smack3", HOST_GUID_Sine, 120),
            two("Wham1", HOST_GUID_Sine, 180),       two("Wham2", HOST_GUID_Sine, 180),
            two("Wham3", HOST_GUID_Sine, 180),       two("Wham4", HOST_GUID_Sine, 180),
            one("Step", HOST_GUID_ConstantForce, 60)};
}

std::vector<uint8_t> holding_archive(const std::vector<uint8_t>& project)
{
    std::vector<ArchiveMember> members(kHoldingEntries, stored_member({}));
    // The project entry number must stay below kHoldingEntries, as it indexes the member list
    // directly.
    members[kHoldingProjectEntry] = stored_member(project);
    return make_archive(members).bytes;
}

} // namespace devdata
