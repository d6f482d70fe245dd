// Writes coach blocks and play sets: scripts assembled from explicit
// instructions in the coach-script byte code (offsets by labels, resolved
// when the script is finished), the block's 14 offsets before the scripts,
// and play sets of {play word, weight} entries.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace devdata {

// An operand as its bytes.
struct CoachOperand {
    std::vector<uint8_t> bytes;
};
// Situation entry index (0x80 | index; indexes above 63 are cut to 6 bits).
CoachOperand coach_entry(uint32_t index);
// A constant -8192..8191 (two bytes, high first).
CoachOperand coach_constant(int32_t value);
// In a case only: whether the selector is in play set n of the offensive
// (0x40 | n) or defensive (0xC0 | n) book.
CoachOperand coach_inset(uint32_t set, bool defence);

struct CoachCondition {
    CoachOperand a;
    uint8_t code; // 0/1 =, 2 <, 3 >, 4 <=, 5 >=, 6 !=
    CoachOperand b;
};

class CoachScript {
public:
    CoachScript& label(const std::string& name);
    CoachScript& end();                           // 0x00, closes the innermost block
    CoachScript& stop(uint8_t code);              // 0x30 | code
    CoachScript& pick(uint8_t set);               // 0x40, set
    CoachScript& value(uint16_t value);           // 0x50, low byte, high byte
    CoachScript& nop(uint8_t byte = 0x70);        // 0x70-0xFF
    CoachScript& raw(std::vector<uint8_t> bytes); // bytes as given
    // if: all conditions hold, or on at the label (jump counted from the if).
    CoachScript& when(const std::vector<CoachCondition>& conditions, const std::string& otherwise);
    // switch with cases cases: its end and no-match labels.
    CoachScript& choose(const CoachOperand& selector, uint32_t cases, const std::string& endlabel,
                        const std::string& nomatch);
    // A case: tag 0x60, its value and the label of the next case.
    CoachScript& when_case(const CoachOperand& value, const std::string& next);
    // The bytes with every label resolved (the program stops on an unknown one).
    std::vector<uint8_t> bytes() const;

private:
    struct Fixup {
        size_t at;   // where the 2 offset bytes go
        size_t from; // the byte the offset counts from
        std::string label;
    };
    std::vector<uint8_t> code;
    std::vector<std::pair<std::string, size_t>> labels;
    std::vector<Fixup> fixups;
};

// A coach block: 14 offsets (offence kinds 0-4, defence kinds 0-4, four
// unused) then the scripts in that order; an empty script is one end byte.
std::vector<uint8_t> write_coachblock(const std::vector<std::vector<uint8_t>>& scripts);

// A play set: the count, a zero word, then {play word, weight, 0} entries.
std::vector<uint8_t> write_playset(const std::vector<std::pair<uint16_t, uint8_t>>& entries);

// The demo set's coach block: every script answers (kind 0 a pick by the
// situation: set 1 at a kick-off, 3 at a try, 2 or 3 on fourth down but late
// and behind, else 0; kind 1 and 2 no change, kind 3 no timeout, kind 4 accept).
std::vector<uint8_t> demo_coachblock();

} // namespace devdata
