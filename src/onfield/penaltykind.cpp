// The rows of the penalty kinds.
#include "onfield/penaltykind.h"

// Kind 16's name is shown as "FAIR CATCH INTERFERENCE" (the old text dropped an F).
const PenaltyKind PEN_kinds[PENALTY_KINDS] = {
    {15, 6, 0x02, 50, "ROUGHING THE PASSER", 2, 0},
    {15, 6, 0x02, 100, "ROUGHING THE KICKER", 1, 0},
    {15, 2, 0x00, 70, "PERSONAL FOUL", 3, 1},
    {5, 3, 0x00, 50, "5 YARD FACE MASKING", 4, 1},
    {0, 4, 0x02, 80, "PASS INTERFERENCE", 5, 1},
    {10, 2, 0x02, 30, "PASS INTERFERENCE", 6, 1},
    {10, 2, 0x02, 40, "HOLDING", 7, 1},
    {5, 2, 0x03, 100, "FALSE START", 8, 2},
    {15, 2, 0x02, 60, "CLIPPING", 9, 0},
    {10, 5, 0x00, 100, "INTENTIONAL GROUNDING", 10, 0},
    {5, 2, 0x03, 100, "DELAY OF GAME", 11, 1},
    {5, 2, 0x02, 100, "OFFSIDES", 12, 3},
    {5, 2, 0x03, 100, "ENCROACHMENT", 13, 3},
    {15, 4, 0x00, 50, "15 YARD FACE MASKING", 4, 1},
    {15, 0, 0x00, 70, "PERSONAL FOUL", 0, 1},
    {5, 2, 0x02, 100, "RUNNING INTO THE KICKER", 16, 0},
    {15, 0, 0x04, 100, "FAIR CATCH INTERFERENCE", 18, 1},
    {15, 4, 0x04, 100, "PUNT RETURN INTERFERENCE", 18, 1},
    {0, 7, 0x00, 100, "ILLEGAL PROCEDURE", 24, 1},
};

// One starting level for each row of PEN_kinds, matched by position alone, so adding, removing or
// moving a kind needs the same change here; an entry left off the end would silently become 0.
// Rows 10, 11, 12 and 18 (delay of game, offsides, encroachment, illegal procedure) start at 7 and
// the others at 3, false start included.
const uint8_t PEN_firstlevels[PENALTY_KINDS] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7, 7, 7, 3, 3, 3, 3, 3, 7};
