// The tournament tree's cursor: the fixed links between the two halves of
// each round and the steps within the current round.
#include "frontend/controls.h"
#include "frontend/tour.h"
#include "league/tour.h"

namespace {

// Moves the cursor over the tournament tree and answers how the slots relate. Up and down step
// within the current round, while left and right cross to the partner slot in the other half. Each
// tree size has its own partner and half tables, and the last slot has partner -1, so the cursor
// cannot cross from it.
constexpr int8_t SMALLPARTNER[7] = {2, 3, 0, 1, 5, 4, -1};
constexpr int8_t LARGEPARTNER[15] = {4, 5, 6, 7, 0, 1, 2, 3, 10, 11, 8, 9, 13, 12, -1};
constexpr uint8_t SMALLHALF[7] = {0, 0, 1, 1, 0, 1, 2};
constexpr uint8_t LARGEHALF[15] = {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 2};

} // namespace

int32_t TOUR_treehalf(uint32_t count, uint32_t slot)
{
    if (count == TOUR_LARGE) return slot < 15 ? LARGEHALF[slot] : TOUR_CENTRE;
    return slot < 7 ? SMALLHALF[slot] : TOUR_CENTRE;
}

int32_t TOUR_treepartner(uint32_t count, uint32_t slot)
{
    if (count == TOUR_LARGE) return slot < 15 ? LARGEPARTNER[slot] : -1;
    return slot < 7 ? SMALLPARTNER[slot] : -1;
}

uint32_t TOUR_treemove(uint32_t slot, int32_t event)
{
    uint32_t count = TOUR_entrycount();
    uint32_t first = TOUR_roundfirst(), last = TOUR_roundlast();
    switch (event) {
    case UI_UP:
        // A slot outside the current round stays where it is.
        return slot > first && slot <= last ? slot - 1 : slot;
    case UI_DOWN:
        return slot >= first && slot < last ? slot + 1 : slot;
    case UI_LEFT:
    case UI_RIGHT: {
        int32_t from = event == UI_LEFT ? TOUR_RIGHTHALF : TOUR_LEFTHALF;
        int32_t partner = TOUR_treepartner(count, slot);
        // The key must point away from the slot's own half. In the small tree slots 1 and 3 are
        // partners, so each leads to the other.
        return TOUR_treehalf(count, slot) == from && partner >= 0 ? static_cast<uint32_t>(partner) : slot;
    }
    default:
        return slot;
    }
}
