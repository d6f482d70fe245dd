// The field the on-field tests share: the play rig with a simple formation
// pair and plays of explicit commands.
#pragma once

#include "support/play_runner.h"

#include <gtest/gtest.h>

#include <memory>

namespace onfieldtest {

constexpr int32_t YARD = 0x100000;

// An offence in a line 1 yard behind the scrimmage and a defence 2 yards in
// front of it, both spread across the field; every slot's first command idle.
support::RunConfig basic_config(uint32_t seed = 1);

// A player put at (x, y) standing still.
void place(ActorRecord* a, int32_t x, int32_t y);

// The play set up and snapped, then held: line and ball spot at 0, no ball or
// carrier, one tick a frame, every player idle; the offence in a row at
// y = -40 yards from the left, the defence in a row at defencey from the right.
void snapapart(support::PlayRig& rig, const support::RunConfig& config, int32_t defencey);

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override { rig = std::make_unique<support::PlayRig>(); }
    void TearDown() override { rig.reset(); }

    ActorRecord* offence(uint32_t slot) const { return ACT_lookup(0, static_cast<int32_t>(slot)); }
    ActorRecord* defence(uint32_t slot) const { return ACT_lookup(1, static_cast<int32_t>(slot)); }

    std::unique_ptr<support::PlayRig> rig;
};

} // namespace onfieldtest
