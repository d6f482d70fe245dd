// The coach-block and play-set writers, and the demo set's coach block.
#include "devdata/coach_writer.h"

#include "devdata/putle.h"

#include <cstdio>
#include <cstdlib>

namespace devdata {

namespace {

constexpr uint32_t OFFSETS = 14;

void append(std::vector<uint8_t>& out, const CoachOperand& operand)
{
    out.insert(out.end(), operand.bytes.begin(), operand.bytes.end());
}

} // namespace

CoachOperand coach_entry(uint32_t index)
{
    return {{static_cast<uint8_t>(0x80 | (index & 0x3F))}};
}

CoachOperand coach_constant(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value) & 0x3FFF;
    return {{static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}};
}

CoachOperand coach_inset(uint32_t set, bool defence)
{
    return {{static_cast<uint8_t>((defence ? 0xC0 : 0x40) | (set & 0x3F))}};
}

CoachScript& CoachScript::label(const std::string& name)
{
    labels.emplace_back(name, code.size());
    return *this;
}

CoachScript& CoachScript::end()
{
    code.push_back(0x00);
    return *this;
}

CoachScript& CoachScript::stop(uint8_t value)
{
    code.push_back(static_cast<uint8_t>(0x30 | (value & 0x0F)));
    return *this;
}

CoachScript& CoachScript::pick(uint8_t set)
{
    code.insert(code.end(), {0x40, set});
    return *this;
}

CoachScript& CoachScript::value(uint16_t v)
{
    code.push_back(0x50);
    put_le16(code, v);
    return *this;
}

CoachScript& CoachScript::nop(uint8_t byte)
{
    code.push_back(byte);
    return *this;
}

CoachScript& CoachScript::raw(std::vector<uint8_t> bytes)
{
    code.insert(code.end(), bytes.begin(), bytes.end());
    return *this;
}

CoachScript& CoachScript::when(const std::vector<CoachCondition>& conditions, const std::string& otherwise)
{
    const size_t at = code.size();
    code.push_back(static_cast<uint8_t>(0x10 | (conditions.size() & 0x0F)));
    fixups.push_back({code.size(), at, otherwise});
    code.insert(code.end(), {0, 0});
    for (const CoachCondition& c : conditions) {
        append(code, c.a);
        code.push_back(c.code);
        append(code, c.b);
    }
    return *this;
}

CoachScript& CoachScript::choose(const CoachOperand& selector, uint32_t cases, const std::string& endlabel,
                                 const std::string& nomatch)
{
    const size_t at = code.size();
    code.push_back(static_cast<uint8_t>(0x20 | (cases & 0x0F)));
    append(code, selector);
    fixups.push_back({code.size(), at, endlabel});
    fixups.push_back({code.size() + 2, at, nomatch});
    code.insert(code.end(), {0, 0, 0, 0});
    return *this;
}

CoachScript& CoachScript::when_case(const CoachOperand& v, const std::string& next)
{
    const size_t at = code.size();
    code.push_back(0x60);
    append(code, v);
    fixups.push_back({code.size(), at, next});
    code.insert(code.end(), {0, 0});
    return *this;
}

std::vector<uint8_t> CoachScript::bytes() const
{
    std::vector<uint8_t> out = code;
    for (const Fixup& f : fixups) {
        const std::pair<std::string, size_t>* found = nullptr;
        for (const auto& l : labels)
            if (l.first == f.label) found = &l;
        if (found == nullptr) {
            std::fprintf(stderr, "coach script: no label %s\n", f.label.c_str());
            std::abort();
        }
        const auto offset = static_cast<uint16_t>(static_cast<int64_t>(found->second) - static_cast<int64_t>(f.from));
        out[f.at] = static_cast<uint8_t>(offset >> 8);
        out[f.at + 1] = static_cast<uint8_t>(offset);
    }
    return out;
}

std::vector<uint8_t> write_coachblock(const std::vector<std::vector<uint8_t>>& scripts)
{
    std::vector<uint8_t> block(4 * OFFSETS, 0);
    for (uint32_t i = 0; i < OFFSETS; ++i) {
        const uint32_t at = static_cast<uint32_t>(block.size());
        for (uint32_t k = 0; k < 4; ++k)
            block[4 * i + k] = static_cast<uint8_t>(at >> (8 * k));
        if (i < scripts.size() && !scripts[i].empty())
            block.insert(block.end(), scripts[i].begin(), scripts[i].end());
        else
            block.push_back(0x00);
    }
    return block;
}

std::vector<uint8_t> write_playset(const std::vector<std::pair<uint16_t, uint8_t>>& entries)
{
    std::vector<uint8_t> set;
    put_le16(set, static_cast<uint32_t>(entries.size()));
    put_le16(set, 0);
    for (const auto& [play, weight] : entries) {
        put_le16(set, play);
        set.push_back(weight);
        set.push_back(0);
    }
    return set;
}

std::vector<uint8_t> demo_coachblock()
{
    // Kind 0 picks from set 1 at a kick-off, from set 3 (the kick and its
    // block) at a try; on fourth down from set 2 (punt) more than 35 yards
    // out, else from set 3 (field goal), unless the game is in its last two
    // minutes and the offence trails by more than a field goal, when it goes
    // for it from set 0 as on every other down.  A formation is the called
    // play's; no change at the line (no answer); the clock is left alone (an
    // explicit value other than the clock codes); a penalty is accepted (255).
    // The defence runs the same script: it reads the offence's situation.
    CoachScript choice;
    choice.when({{coach_entry(16), 0, coach_constant(1)}}, "try")
        .pick(1)
        .label("try")
        .when({{coach_entry(17), 0, coach_constant(1)}}, "down")
        .pick(3)
        .label("down")
        .when({{coach_entry(3), 0, coach_constant(4)}}, "scrimmage")
        .when({{coach_entry(9), 4, coach_constant(120)}, {coach_entry(2), 2, coach_constant(-3)}}, "kick")
        .pick(0)
        .label("kick")
        .when({{coach_entry(5), 3, coach_constant(35)}}, "fieldgoal")
        .pick(2)
        .label("fieldgoal")
        .pick(3)
        .label("scrimmage")
        .pick(0);
    const std::vector<uint8_t> play = choice.bytes();
    const std::vector<uint8_t> formation = CoachScript().value(0).bytes();
    const std::vector<uint8_t> same = CoachScript().end().bytes();
    const std::vector<uint8_t> offenceclock = CoachScript().value(0).bytes();
    const std::vector<uint8_t> accept = CoachScript().value(255).bytes();
    // The defence's clock script answers no decision: any explicit value
    // would take a timeout.
    return write_coachblock({play, formation, same, offenceclock, accept, play, formation, same, same, accept});
}

} // namespace devdata
