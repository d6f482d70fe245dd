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

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override { rig = std::make_unique<support::PlayRig>(); }
    void TearDown() override { rig.reset(); }

    ActorRecord* offence(uint32_t slot) const { return ACT_lookup(0, static_cast<int32_t>(slot)); }
    ActorRecord* defence(uint32_t slot) const { return ACT_lookup(1, static_cast<int32_t>(slot)); }

    std::unique_ptr<support::PlayRig> rig;
};

} // namespace onfieldtest
