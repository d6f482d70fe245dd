// The fantasy draft: 4, 8 or 16 teams take players from the league's rosters
// in a snake over 48 rounds into 23 position groups; computer teams fill
// their minimums by a weighted score, then take the best player left.  The
// draft's state lives in memory only; the finished draft becomes the
// fantasy league.
#pragma once

#include "league/fantasy.h"

#include <cstdint>
#include <vector>

constexpr uint32_t DRAFT_GROUPS = 23;
constexpr uint32_t DRAFT_SLOTSPERTEAM = 48;
constexpr uint32_t DRAFT_COLUMNS = 18;
constexpr uint32_t DRAFT_SHUFFLEDRAWS = 65536;

struct DraftGroup {
    const char* name;
    uint8_t minimum;
    uint8_t maximum;
};
extern const DraftGroup DRAFT_groups[DRAFT_GROUPS];
// 16.16 weights by strategy and group.
extern const uint32_t DRAFT_weights[DRAFT_STRATEGIES][DRAFT_GROUPS];
// The list columns: label and rating index (255 the overall rating with IMP).
struct DraftColumn {
    const char* label;
    uint8_t index;
};
extern const DraftColumn DRAFT_columns[DRAFT_COLUMNS];

struct DraftState {
    uint8_t order[DRAFT_TEAMS];       // pick order of this round: team indexes
    uint32_t clock = 0;               // index into order of the team on the clock
    uint16_t lastpick[DRAFT_TEAMS];   // each team's last pick (this round's)
    uint16_t roster[DRAFT_TEAMS][55]; // keys by slot; the groups' slots first
    uint8_t positions[DRAFT_TEAMS][55];
    std::vector<uint16_t> ranked[DRAFT_GROUPS]; // available players, best first
    std::vector<uint16_t> shown;                // the displayed list
    uint32_t showngroup = 0;
    uint32_t showncolumn = 0;
    std::vector<uint8_t> drafted;   // by key: created keys after the file's
    std::vector<uint16_t> pool;     // the league's players and free agents
    std::vector<uint8_t> poolgroup; // each pool player's group
    std::vector<uint16_t> poolovr;  // and his overall rating with importance
    uint32_t picks = 0;
    bool cpufinish = false;
    bool complete = false;
    bool aborted = false;
};
extern DraftState DRAFT_state;

// The first slot of the group's range and the team's filled slots in it.
uint32_t DRAFT_groupfirst(uint32_t group);
uint32_t DRAFT_groupof(uint16_t key);
// The team on the clock.
uint32_t DRAFT_onclock();
uint32_t DRAFT_groupcount(uint32_t group);
bool DRAFT_groupfull(uint32_t group);
uint32_t DRAFT_teamgroupcount(uint32_t team, uint32_t group);
// 1 when no team has a free slot in any group.
int32_t DRAFT_complete();
// A key's list value: the rating (255 the overall with importance).
uint16_t DRAFT_value(uint16_t key, uint32_t index);

// Permutes the teams by RAND_range draws (at most DRAFT_SHUFFLEDRAWS; slots
// never hit then follow in slot order) and rewrites names and human flags.
void DRAFT_shuffleorder();
// From a nickname, the next (or previous) one not taken by teams before team.
uint32_t DRAFT_nextnickname(uint32_t team, uint32_t nickname);
uint32_t DRAFT_prevnickname(uint32_t team, uint32_t nickname);
// Nicknames by team in draft order while the nickname screen runs.
extern uint8_t DRAFT_nicknames[DRAFT_TEAMS];

// A new draft: empty rosters in the roster edits of the draft's save slot,
// strategies, seeds, lists.  0 when the roster file lacks the fantasy teams.
int32_t DRAFT_begin();
// The team on the clock takes the key: 1, or 0 when its group is full (the
// team stays on the clock) or the key is not available.
int32_t DRAFT_pick(uint16_t key);
// The computer's choice for the team on the clock, ROSTER_NOKEY when none
// scores above 0.
uint16_t DRAFT_cpuchoice();
// After a pick: the next team on the clock; 1 when the round ended (the order
// reversed, the round counter up).
int32_t DRAFT_nextteam();
// One computer pick and the move on; 0 when the draft ended.
int32_t DRAFT_cpustep();
// Rebuilds the displayed list for a group and a column.
void DRAFT_showlist(uint32_t group, uint32_t column);
// Leaves the draft: the league when complete, else the 30 league teams.
void DRAFT_finish();
