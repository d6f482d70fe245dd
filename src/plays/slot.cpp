// The slot screen's grid: the list of a side's slots, the cursor's moves,
// the places' labels, the name entry, and the play saved or loaded.
#include "plays/slot.h"
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "game/state.h"
#include "game/team.h"
#include "plays/diagram.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "plays/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char ALPHABET[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.";
constexpr int32_t ROWLIMIT = 8;
constexpr uint8_t RESUMED = 0x80, LOADED = 0x21;
constexpr uint8_t SLOT_PASSBIT = 0x20; // byte 1 of a saved play

int32_t lasttop(const SlotGrid* grid)
{
    // Two rows are in view, so the lowest scroll position is one above the last entry's row; the
    // max covers a single row and an empty list, whose last is -1.
    return std::max(0, grid->last / SLOT_COLUMNS - 1);
}

bool withinlist(const SlotGrid* grid, int32_t index)
{
    return index >= 0 && index <= grid->last && index < static_cast<int32_t>(PROF_SAVEDPLAYS);
}

const char* nameof(const uint8_t* play)
{
    return reinterpret_cast<const char*>(play + EDIT_NAMEAT);
}

} // namespace

// Save mode lists each slot at its own number and starts on the first empty one, or on slot 0 when
// none is empty. Edit mode packs the used slots to the front and leaves -1 behind them: with only
// slots 2 and 5 used, the list starts 2, 5 and last is 1; with none used, last is -1.
void SLOT_open(SlotGrid* grid, int32_t mode, int32_t side)
{
    grid->mode = mode;
    grid->side = side;
    int32_t used = 0, firstempty = -1;
    for (int32_t slot = 0; slot < static_cast<int32_t>(PROF_SAVEDPLAYS); ++slot) {
        grid->list[slot] = mode == SLOT_SAVE ? slot : -1;
        if (PROF_playempty(side, slot) != 0) {
            if (firstempty < 0) firstempty = slot;
        } else if (mode == SLOT_EDIT) {
            grid->list[used++] = slot;
        }
    }
    grid->last = mode == SLOT_SAVE ? static_cast<int32_t>(PROF_SAVEDPLAYS) - 1 : used - 1;
    grid->cursor = mode == SLOT_SAVE ? std::max(firstempty, 0) : 0;
    const int32_t row = grid->cursor / SLOT_COLUMNS;
    // Opens with the cursor's row second in view, so a cursor in row 4 gives top 3; row 0 has
    // nothing above it and gives top 0.
    grid->top = std::min(row > 0 ? row - 1 : 0, lasttop(grid));
}

void SLOT_move(SlotGrid* grid, int32_t event)
{
    int32_t row = grid->cursor / SLOT_COLUMNS, column = grid->cursor % SLOT_COLUMNS;
    switch (event) {
    case UI_UP:
        row = row == 0 ? lasttop(grid) : row - 1;
        break;
    case UI_DOWN:
        row = row + 1 >= ROWLIMIT ? 0 : row + 1;
        break;
    case UI_LEFT:
        // Adding the width first keeps the operand of % from going negative, so column 0 wraps to
        // the last column of the same row.
        column = (column + SLOT_COLUMNS - 1) % SLOT_COLUMNS;
        break;
    case UI_RIGHT:
        column = (column + 1) % SLOT_COLUMNS;
        break;
    default:
        return;
    }
    // A step past the end of the list lands on its last entry, so the row is worked out again from
    // the clamped cursor; an empty list holds the cursor at 0.
    grid->cursor = std::min(row * SLOT_COLUMNS + column, std::max(grid->last, 0));
    row = grid->cursor / SLOT_COLUMNS;
    // For a one-row step the view follows by one row: with rows 2 and 3 shown, row 4 gives top 3
    // and row 1 gives top 1. A longer jump, such as the wrap to row 0, makes the new row the top
    // one.
    if (row == grid->top - 1)
        grid->top = row;
    else if (row == grid->top + 2)
        grid->top = row - 1;
    else if (row < grid->top || row > grid->top + 1)
        grid->top = row;
}

bool SLOT_pick(SlotGrid* grid, int32_t place)
{
    const int32_t index = grid->top * SLOT_COLUMNS + place;
    if (place < 0 || place >= SLOT_PLACES || !withinlist(grid, index)) return false;
    grid->cursor = index;
    return true;
}

void SLOT_scroll(SlotGrid* grid, int32_t rows)
{
    const int32_t top = std::clamp(grid->top + rows, 0, lasttop(grid));
    // Taken before top changes, so that the cursor can keep its place in the window. When that
    // place has no entry after the scroll, the cursor stays on its old entry.
    const int32_t place = grid->cursor - grid->top * SLOT_COLUMNS;
    grid->top = top;
    if (place >= 0 && place < SLOT_PLACES && withinlist(grid, top * SLOT_COLUMNS + place))
        grid->cursor = top * SLOT_COLUMNS + place;
}

void SLOT_settop(SlotGrid* grid, int32_t top)
{
    top = std::clamp(top, 0, lasttop(grid));
    // Moves the cursor by as many rows as the view; where SLOT_scroll would leave it behind for
    // want of an entry, this clamps it to the list.
    const int32_t cursor = grid->cursor + (top - grid->top) * SLOT_COLUMNS;
    grid->cursor = std::clamp(cursor, 0, std::max(grid->last, 0));
    grid->top = top;
}

int32_t SLOT_lasttop(const SlotGrid* grid)
{
    return lasttop(grid);
}

int32_t SLOT_marquee(const SlotGrid* grid, bool gridfocus)
{
    if (!gridfocus) return SLOT_WHITE;
    const int32_t slot = withinlist(grid, grid->cursor) ? grid->list[grid->cursor] : -1;
    return slot >= 0 && PROF_playempty(grid->side, slot) == 0 ? SLOT_PURPLE : SLOT_RED;
}

void SLOT_label(const SlotGrid* grid, int32_t place, char* out, uint32_t size)
{
    const int32_t index = grid->top * SLOT_COLUMNS + place;
    const int32_t slot = index >= 0 && index < 24 ? grid->list[index] : -1;
    const uint8_t* play = slot >= 0 && PROF_playempty(grid->side, slot) == 0 ? PROF_getplay(grid->side, slot) : nullptr;
    // Tested first so that the save cursor reads NEW PLAY even over a used slot, in step with
    // SLOT_placeplay, which gives the play being edited there. The number is the place in the
    // list, not the slot: slot 5 listed second in edit mode shows as 2.
    if (grid->mode == SLOT_SAVE && index == grid->cursor)
        std::snprintf(out, size, "%d. NEW PLAY", index + 1);
    else if (play != nullptr)
        std::snprintf(out, size, "%d. %.11s", index + 1, nameof(play));
    else if (grid->mode == SLOT_SAVE)
        std::snprintf(out, size, "%d. AVAILABLE", index + 1);
    else
        std::snprintf(out, size, "NOT AVAILABLE");
}

const uint8_t* SLOT_placeplay(const SlotGrid* grid, int32_t place)
{
    if (place < 0 || place >= SLOT_PLACES) return nullptr;
    const int32_t index = grid->top * SLOT_COLUMNS + place;
    if (!withinlist(grid, index)) return nullptr;
    if (grid->mode == SLOT_SAVE && index == grid->cursor)
        return EDIT_practicestate != nullptr ? EDIT_practicestate->slot : nullptr;
    const int32_t slot = grid->list[index];
    return slot >= 0 && PROF_playempty(grid->side, slot) == 0 ? PROF_getplay(grid->side, slot) : nullptr;
}

void SLOT_paintplay(const uint8_t* play, int32_t side, uint8_t* painting)
{
    // Cleared before the null test, so a place without a play comes out blank.
    std::memset(painting, 0, SLOT_DIAGRAMBYTES);
    if (play == nullptr) return;
    uint8_t summary[PLAYSUMMARY_BYTES] = {};
    EDIT_buildsummary(play, summary);
    if ((play[1] & SLOT_PASSBIT) != 0) {
        // One buffer serves all calls, so it is cleared each time to drop the previous play, and
        // two calls must not overlap.
        static uint8_t record[EDIT_RECORDBYTES];
        std::memset(record, 0, sizeof record);
        EDIT_buildplayrecord(play, record, side == 0 ? 1 : 0);
        EDIT_matchreceivers(play, record);
        EDIT_buildreceivertable(record, summary);
    }
    const int32_t book = side == 0 ? 0 : 1;
    // The formation is the low 13 bits of a little-endian word, and the pass bit sits just above
    // them: bytes 0x34, 0x21 make 0x2134, a pass play from formation 0x134.
    const int32_t formation = (play[0] | play[1] << 8) & 0x1FFF;
    PLAY_drawdiagram(SLOT_DIAGRAMWIDTH, SLOT_DIAGRAMHEIGHT, painting, PLAY_formationdiagram(book, formation),
                     {summary, sizeof summary}, book);
}

void SLOT_startname(char* name)
{
    for (const char* preset : {"RUN", "PASS", "DEFENSE"})
        if (std::strcmp(name, preset) == 0) {
            std::strcpy(name, " ");
            return;
        }
}

bool SLOT_typeletter(char* name, char letter)
{
    const size_t length = std::strlen(name);
    // The zero test is needed because strchr finds the alphabet's own terminator when asked for 0.
    // The length limit means the name's buffer must hold SLOT_NAMELETTERS + 1 bytes.
    if (letter == 0 || std::strchr(ALPHABET, letter) == nullptr || length >= SLOT_NAMELETTERS) return false;
    name[length] = letter;
    name[length + 1] = 0;
    return true;
}

void SLOT_endname(char* name)
{
    // Only trailing blanks go; a name of nothing but blanks, such as the single one SLOT_startname
    // leaves, ends up empty.
    size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ')
        name[--length] = 0;
}

bool SLOT_save(const SlotGrid* grid)
{
    EditedPlay* play = EDIT_practicestate;
    if (play == nullptr || grid->mode != SLOT_SAVE || grid->cursor < 0 || grid->cursor > grid->last) return false;
    const int32_t slot = grid->list[grid->cursor];
    if (PROF_playempty(grid->side, slot) == 0) {
        // The extra zero byte ends the text even when the stored name fills its whole field.
        char name[EDIT_NAMEBYTES + 1] = {};
        std::memcpy(name, nameof(PROF_getplay(grid->side, slot)), EDIT_NAMEBYTES);
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = "COPY OVER THE FOLLOWING PLAY:";
        box.lines[1] = name;
        box.lines[2] = "ARE YOU SURE?";
        box.buttons[0] = "YES";
        box.buttons[1] = "CANCEL";
        box.flags = 1;
        // Any answer but 0 leaves before the store, so the old play and the edited play's saved
        // mark stay as they were.
        if (MENU_messagebox(&box) != 0) return false;
    }
    PROF_storeplay(grid->side, slot, play->slot);
    play->saved = 1;
    return true;
}

void EDIT_callformation(int32_t offensive, int16_t formation)
{
    const int32_t team = offensive != 0 ? GAME_play.offence : GAME_play.defence;
    (offensive != 0 ? GAME_play.offenceformation : GAME_play.defenceformation) = formation;
    // The editor's steps read the side's formation from its team record.
    if (team == 0 || team == 1) GAME_teams[team].currentformation = formation;
}

void SLOT_load(const SlotGrid* grid)
{
    EditedPlay* play = EDIT_practicestate;
    // An empty list has last -1, so the cursor at 0 fails this test and no -1 entry is used as a
    // slot.
    if (play == nullptr || grid->mode != SLOT_EDIT || grid->cursor < 0 || grid->cursor > grid->last) return;
    const uint8_t* saved = PROF_getplay(grid->side, grid->list[grid->cursor]);
    if (saved == nullptr) return;
    play->offensive = grid->side == 0 ? 1 : 0;
    EDIT_callformation(play->offensive, saved[2]);
    play->playtype = grid->side == 1 ? EDIT_TYPEDEFENCE : (saved[1] & 0x20) != 0 ? EDIT_TYPEPASS : EDIT_TYPERUN;
    GAME_state.practiceflag |= RESUMED;
    uint8_t* record = EDIT_convertplay(saved, grid->side);
    // Both teams are given the same converted record, whichever side the play belongs to.
    for (InGameTeam& t : GAME_teams)
        t.currentplay = {record, EDIT_RECORDBYTES};
    if (std::strncmp(nameof(saved), "EMPTY", EDIT_NAMEBYTES) != 0) std::memcpy(play->slot, saved, EDIT_SLOTBYTES);
    play->saved = 0;
    GAME_state.practiceflag |= LOADED;
    MENU_soundselect();
}
