// Play scripts against the format's own table of argument counts: every
// opcode decodes with the bytes the format gives it, nothing between commands.
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield_fixture.h"
#include "scene/pair.h"

#include <vector>

namespace {

using onfieldtest::FieldTest;

// Every opcode once, each with the argument count of the play-script format
// (written here from the format, not taken from the table) and no padding
// between commands: a wrong count in the table shifts every command after it.
TEST_F(FieldTest, EveryScriptOpcodeDecodesAtItsArgumentCount)
{
    static constexpr uint8_t ARGS[ASGN_OPCODES] = {
        0, 1, 3, 3, 3, 1, 0, 0, 0, 0, // 0-9
        3, 2, 0, 0, 1, 0, 2, 0, 0, 0, // 10-19
        3, 0, 2, 0, 1, 3, 0, 0, 0, 1, // 20-29
        1, 1, 0, 0, 0, 1, 3, 1, 2, 0, // 30-39
        2, 0, 1, 3, 3, 3, 3, 3, 0, 0, // 40-49
        1, 2, 2, 2, 2, 0, 3, 0, 0, 0, // 50-59
        2, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 60-69
    };
    // Argument bytes that are neither 0 (an idle command) nor an opcode and
    // that every opcode's limits take.
    auto argument = [](uint32_t op, uint32_t i) {
        const uint8_t max = ASGN_table.limits[op].max[i];
        return uint8_t(max == 255 ? 200 + i : max);
    };
    support::PlayScript play;
    for (uint32_t op = 0; op < ASGN_OPCODES; ++op) {
        std::vector<uint8_t> command = {uint8_t(op)};
        for (uint32_t i = 0; i < ARGS[op]; ++i)
            command.push_back(argument(op, i));
        play.slots[op / 7].push_back(command);
    }
    const std::vector<uint8_t> record = support::write_play(play);
    GAME_teams[0].currentplay = {record.data(), record.size()};
    for (uint32_t op = 0; op < ASGN_OPCODES; ++op) {
        AssignmentEntry out = {};
        EXPECT_EQ(ASGN_findscriptcmd(0, int32_t(op / 7), int32_t(op), 0, &out), 0) << op;
        EXPECT_EQ(out.opcode, uint8_t(op));
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(out.args[i], i < ARGS[op] ? argument(op, i) : 0) << op << " " << i;
    }
    GAME_teams[0].currentplay = {};
}

// Every row of the table is a behaviour's own: nothing is left without a
// start, an update, an interruption answer or a resume, and the paired
// animations' two rows are the pair layer's.
TEST(AssignmentTable, EveryOpcodeHasTheRowOfItsBehaviour)
{
    for (uint32_t op = 0; op < ASGN_OPCODES; ++op) {
        const AssignmentHandlers& row = ASGN_table.handlers[op];
        if (op == PAIR_LEADOPCODE || op == PAIR_FOLLOWOPCODE) {
            const AssignmentHandlers& pair = PAIR_handlers[op - PAIR_LEADOPCODE];
            EXPECT_TRUE(row.start == pair.start && row.update == pair.update && row.resume == pair.resume) << op;
            continue;
        }
        EXPECT_TRUE(row.start && row.update && row.interruptible && row.resume && row.inputcheck) << op;
    }
}

} // namespace
