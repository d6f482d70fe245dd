// The coach-script interpreter: one run of a script of the coach block to its
// answer.  Scripts are data, so every byte, offset and index is checked: a
// run that would leave the block, overflow the block stack, name an unknown
// situation entry or comparison, or never answer ends with no decision.
#include "onfield/playcall.h"
#include "platform/report.h"
#include "plays/records.h"

namespace {

class Run {
public:
    explicit Run(ByteSpan block) : block(block) {}

    // The first problem met; the run gives up with it and the answer value is
    // left as it was.  Reads after it answer 0.
    const char* failed = nullptr;

    void fail(const char* reason)
    {
        if (failed == nullptr) failed = reason;
    }

    uint8_t byte(int64_t at)
    {
        if (at >= 0 && BYTES_fits(block, static_cast<size_t>(at), 1)) return block.data[at];
        fail("OUTSIDE THE BLOCK");
        return 0;
    }
    uint16_t be16(int64_t at) { return static_cast<uint16_t>(byte(at) << 8 | byte(at + 1)); }

    // An address counted from an instruction or a case.
    int64_t target(int64_t from, int32_t offset)
    {
        int64_t at = from + offset;
        if (at >= 0 && static_cast<uint64_t>(at) < block.size) return at;
        fail("JUMP OUTSIDE THE BLOCK");
        return 0;
    }

    int16_t situation(uint8_t first)
    {
        uint32_t index = first & 0x3Fu;
        if (index < CAI_SITUATION) return CAI_state.situation[index];
        fail("BAD SITUATION INDEX");
        return 0;
    }

    // A plain operand: a situation entry (0x80-0xBF) or a 2-byte constant
    // whose bit 13 is its sign.
    int16_t operand(int64_t& at)
    {
        uint8_t first = byte(at);
        if (first >= 0x80 && first < 0xC0) {
            at += 1;
            return situation(first);
        }
        uint16_t v = be16(at);
        at += 2;
        if ((v & 0x2000) != 0) v |= 0xC000;
        return static_cast<int16_t>(v);
    }

    // A case's value against the selector x: play-set tests answer x for a
    // member of the set, x + 1 otherwise.
    int16_t casevalue(int64_t& at, int16_t x)
    {
        uint8_t first = byte(at);
        if ((first & 0x40) == 0) return operand(at);
        at += 1;
        ByteSpan set = PLAY_getplayset(first >= 0xC0 ? 1 : 0, first & 0x3F);
        uint16_t count = PLAY_playsetcount(set);
        for (uint32_t i = 0; i < count; ++i)
            if (((PLAY_playsetitem(set, i).play ^ static_cast<uint16_t>(x)) & 0x1FFF) == 0) return x;
        return static_cast<int16_t>(x + 1);
    }

    bool holds(int16_t a, uint8_t code, int16_t b)
    {
        switch (code) {
        case 0:
        case 1:
            return a == b;
        case 2:
            return a < b;
        case 3:
            return a > b;
        case 4:
            return a <= b;
        case 5:
            return a >= b;
        case 6:
            return a != b;
        default:
            fail("BAD COMPARISON");
            return false;
        }
    }

    // The answer kind, or 0 when the run failed.
    uint8_t go(int64_t pc)
    {
        for (uint32_t steps = 0;; ++steps) {
            if (steps >= CAI_STEPLIMIT) fail("NO ANSWER");
            const uint8_t first = byte(pc);
            if (failed != nullptr) return 0;
            const uint32_t n = first & 0x0Fu;
            switch (first >> 4) {
            case 0x0: // end of block: on at the first open block that ends beyond here
                for (;;) {
                    if (depth == 0) return CAI_NODECISION;
                    int64_t end = stack[--depth];
                    if (end > pc) {
                        pc = end;
                        break;
                    }
                }
                break;
            case 0x1: {
                int64_t at = pc + 3;
                bool all = true;
                for (uint32_t i = 0; i < n && all; ++i) {
                    int16_t a = operand(at);
                    uint8_t code = byte(at++);
                    int16_t b = operand(at);
                    all = holds(a, code, b);
                }
                pc = all ? at : target(pc, static_cast<int16_t>(be16(pc + 1)));
                break;
            }
            case 0x2:
                pc = doswitch(pc, n);
                break;
            case 0x3:
                if (failed != nullptr) return 0;
                CAI_state.answervalue = static_cast<uint16_t>(n);
                return CAI_STOPPED;
            case 0x4:
                return answer(CAI_PICK, byte(pc + 1));
            case 0x5:
                return answer(CAI_EXPLICIT, static_cast<uint16_t>(byte(pc + 1) | byte(pc + 2) << 8));
            case 0x6: // a case header met in sequence
                pc += (byte(pc + 1) >= 0x40 ? 2 : 3) + 2;
                break;
            default:
                pc += 1;
                break;
            }
        }
    }

private:
    uint8_t answer(uint8_t kind, uint16_t value)
    {
        if (failed != nullptr) return 0;
        CAI_state.answervalue = value;
        return kind;
    }

    int64_t doswitch(int64_t pc, uint32_t n)
    {
        int64_t at = pc + 1;
        const int16_t x = operand(at);
        const int64_t end = target(pc, be16(at));
        const int64_t nomatch = target(pc, be16(at + 2));
        at += 4;
        if (depth + 1 >= CAI_STACK) fail("BLOCKS NESTED TOO DEEP");
        if (failed != nullptr) return pc;
        stack[depth++] = end;
        stack[depth] = nomatch;
        for (uint32_t i = 0; i < n && failed == nullptr; ++i) {
            int64_t value = at + 1;
            if (casevalue(value, x) == x) return value + 2;
            at = target(at, static_cast<int16_t>(be16(value)));
        }
        return nomatch;
    }

    ByteSpan block;
    int64_t stack[CAI_STACK] = {};
    uint32_t depth = 0;
};

} // namespace

uint8_t CAI_runscript(uint32_t script)
{
    Run run(CAI_state.block);
    uint8_t kind = 0;
    if (script >= CAI_OFFSETS || !BYTES_fits(CAI_state.block, 4 * script, 4))
        run.fail("NO SCRIPT");
    else
        kind = run.go(BYTES_le32(CAI_state.block, 4 * script));
    if (run.failed != nullptr) {
        APP_report("CAI_runscript - SCRIPT %u: %s\n", script, run.failed);
        kind = CAI_NODECISION;
    }
    CAI_state.answerkind = kind;
    return kind;
}
