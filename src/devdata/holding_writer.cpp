// Force-feedback effect projects and the "holding.dat" that carries one.
#include "devdata/holding_writer.h"

#include "devdata/archive_writer.h"
#include "devdata/putle.h"
#include "host/dinput.h"

#include <algorithm>
#include <cstring>

namespace devdata {

namespace {

constexpr uint32_t kHeader = 12;
constexpr uint32_t kEffectRecord = 40;
constexpr uint32_t kPartRecord = 36;
constexpr uint32_t kNameBytes = 32;

} // namespace

std::vector<uint8_t> ff_project(const std::vector<FFEffect>& effects)
{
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
        std::memcpy(name, effect.name.data(), std::min<size_t>(effect.name.size(), kNameBytes - 1));
        out.insert(out.end(), name, name + kNameBytes);
        put_le16(out, first);
        put_le16(out, static_cast<uint32_t>(effect.parts.size()));
        put_le32(out, 0);
        first += static_cast<uint32_t>(effect.parts.size());
    }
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
    auto one = [](const char* name, HostGuid type) { return FFEffect{name, {FFPart{type}}}; };
    auto two = [](const char* name, HostGuid second) {
        return FFEffect{name, {FFPart{HOST_GUID_ConstantForce}, FFPart{second}}};
    };
    return {one("Centering", HOST_GUID_Spring),    one("Damper LR", HOST_GUID_Damper),
            one("Damper FB", HOST_GUID_Damper),    one("Inertia", HOST_GUID_Inertia),
            one("Instability", HOST_GUID_Inertia), one("Burst", HOST_GUID_ConstantForce),
            one("Jump", HOST_GUID_Sine),           one("Spin1", HOST_GUID_Sine),
            one("Spin2", HOST_GUID_Sine),          two("Smack1", HOST_GUID_Square),
            two("Smack2", HOST_GUID_Triangle),     two("Smack3", HOST_GUID_Sine),
            two("Wham1", HOST_GUID_Sine),          two("Wham2", HOST_GUID_Sine),
            two("Wham3", HOST_GUID_Sine),          two("Wham4", HOST_GUID_Sine),
            one("Step", HOST_GUID_ConstantForce)};
}

std::vector<uint8_t> holding_archive(const std::vector<uint8_t>& project)
{
    std::vector<ArchiveMember> members(kHoldingEntries, stored_member({}));
    members[kHoldingProjectEntry] = stored_member(project);
    return make_archive(members).bytes;
}

} // namespace devdata
