// The set-up of the season tests: the roster set-up with the demo roster
// open, its 30 league teams laid out in order (two conferences of three
// divisions of five: team t in conference t / 15 % 2, division t % 15 / 5)
// unless a test takes the demo roster as written, a season image as the
// league slot, and helpers that put results into the schedule.
#pragma once

#include "devdata/demoset.h"
#include "devdata/roster_writer.h"
#include "frontend/filekinds.h"
#include "game/setup.h"
#include "game/state.h"
#include "league/quicksim.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "rosterfixture.h"

#include <cstring>
#include <vector>

namespace seasontest {

// The simulated games' points: the row a test set for the slot's index in
// its week (zeros otherwise).
inline uint8_t simrows[15][10] = {};
inline void simgame(uint8_t* slot, uint8_t* row)
{
    uint32_t offset = static_cast<uint32_t>(slot - SEAS_record) - SEAS_SCHEDULEAT;
    uint32_t index = offset < SEAS_WEEKS * SEAS_WEEKBYTES ? (offset % SEAS_WEEKBYTES) / SEAS_SLOTBYTES : 0;
    std::memcpy(row, simrows[index], 10);
}

class SeasonTest : public rostertest::RosterTest {
protected:
    // The roster file the test runs on: the demo league in the order above,
    // which the hand-worked standings and playoff cases count on.
    virtual std::vector<uint8_t> roster()
    {
        devdata::RosterArchive league = devdata::demo_league();
        for (uint32_t t = 0; t < SEAS_POSITIONS; t++) {
            league.teams[t].conference = static_cast<uint8_t>(t / 15 % 2);
            league.teams[t].division = static_cast<uint8_t>(t % 15 / 5);
        }
        return devdata::make_roster(league);
    }
    void SetUp() override
    {
        RosterTest::SetUp();
        if (HasFatalFailure()) return;
        put("rostdata.dat", roster());
        ASSERT_EQ(ROSTER_open(), 1);
        std::memcpy(kept, FE_saveslots, sizeof kept);
        league = SAVE_createimage(&SAVE_seasonlayout);
        ASSERT_GE(league, 0);
        FE_saveslots[FE_KIND_SEASON] = FE_saveslots[FE_KIND_DRAFT] = FE_saveslots[FE_KIND_TOURNAMENT] = league;
        FE_saveslots[FE_KIND_SETTINGS] = slot;
        GAME_state.quarterlength = 300;
        GAME_state.style = 1;
        GAME_setup.kind = 0;
        std::memset(simrows, 0, sizeof simrows);
        QSIM_testgame = simgame;
        SEAS_newseason();
        PENDING_taken();
        PENDING_record();
    }
    void TearDown() override
    {
        PENDING_taken();
        QSIM_testgame = nullptr;
        STAT_release();
        SEAS_clearmarkers();
        std::memset(SEAS_record, 0, sizeof SEAS_record);
        SEAS_leagueteams = {};
        std::memcpy(FE_saveslots, kept, sizeof kept);
        FE_saveslot = slot;
        RosterTest::TearDown();
    }

    static uint8_t* slotof(uint32_t week, uint32_t s) { return SEAS_slotat(week, s); }
    static uint8_t state(const uint8_t* slot) { return slot[SLOT_STATE] & 0x0F; }
    static const uint8_t* standing(uint32_t position) { return SEAS_teamrecord(position); }
    // Writes a final game into a free slot of a regular week and counts it.
    static void result(uint32_t week, uint8_t home, uint8_t visitors, uint8_t hs, uint8_t vs)
    {
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
            uint8_t* slot = slotof(week, s);
            if (slot[SLOT_HOME] != SLOT_NOTEAM) continue;
            slot[SLOT_HOME] = home;
            slot[SLOT_VISITORS] = visitors;
            slot[SLOT_HOMESCORE] = hs;
            slot[SLOT_VISITORSCORE] = vs;
            slot[SLOT_STATE] = SLOT_COMPLETE;
            uint8_t keep = SEAS_record[SEAS_WEEKAT];
            SEAS_record[SEAS_WEEKAT] = static_cast<uint8_t>(week);
            SEAS_applyresults();
            SEAS_record[SEAS_WEEKAT] = keep;
            return;
        }
    }
    // Empties the regular weeks and the standings: a blank league.
    static void blankleague()
    {
        for (uint32_t week = 0; week < SEAS_WEEKS; week++)
            for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
                uint8_t* slot = slotof(week, s);
                std::memset(slot, 0, SEAS_SLOTBYTES);
                slot[SLOT_HOME] = slot[SLOT_VISITORS] = SLOT_NOTEAM;
            }
        std::memset(SEAS_record + SEAS_STANDINGSAT, 0, SEAS_STANDINGBYTES * SEAS_POSITIONS);
    }

    int16_t league = -1;
    int16_t kept[FE_FILEKINDS] = {};
};

} // namespace seasontest
