// "VS. user records": the game records of the pausing controller's profile
// against the other users.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/recordsview.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "input/ctrl.h"
#include "plays/profile.h"

#include <cstdio>

namespace {

// Shows one profile's head-to-head records as a card of header lines and a scrolling table.
// FE_vsrecordsopen stores the controller and pushes the screen; enter then finds the profile,
// fills the card and creates the table, which gets its texts through the cell callback. The static
// vs carries the record pointer and the name between these steps, so the screen can hold one
// profile at a time. leave frees the table and card that enter made.
constexpr const char* HELP = "SPACEBAR, ENTER, ESC = ~9.| |~2 OR ~3.@~4|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@START, "
                             "BUT2, BUT3 = ~9.| |~1 OR ~2.";
constexpr int32_t EVERYCONTROLLER = 255;
constexpr uint32_t HELDBIT = 0x40000000;
constexpr uint32_t CONTROLLERS = 16;
const char* const HEADERS[VIEW_VSCOLUMNS] = {"OPPONENT", "W", "L", "T", "PF", "PA", "", ""};
const char* const LABELS[4] = {"", "RECORD: ", "BIGGEST WIN: ", "BIGGEST LOSS: "};

struct VsRecords {
    int32_t controller;
    const uint8_t* records;
    char name[VIEW_TEXTBYTES];
    StatTable table;
    StatCard card;
};
VsRecords vs;

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    VIEW_vscell(vs.records, vs.name, row, column, out, size);
}

// A fixed controller is returned as it is. For 255 the lowest slot whose state has HELDBIT set is
// taken, and -1 means that none has it.
int32_t owner()
{
    if (vs.controller != EVERYCONTROLLER) return vs.controller;
    for (uint32_t c = 0; c < CONTROLLERS && c < CTRL_SLOTS; c++)
        if (CTRL_slots[c].state & HELDBIT) return static_cast<int32_t>(c);
    return -1;
}

void enter(void*)
{
    int32_t who = owner();
    UserProfile* profile = who < 0 ? nullptr : PROF_findbyid(who);
    // Null records are a normal state: the heading then reads NONE, the table NO RECORD, and the
    // labels are left out.
    vs.records = profile ? PROF_getrecord(who) : nullptr;
    vs.name[0] = 0;
    if (profile) std::snprintf(vs.name, sizeof vs.name, "%s", PROF_name(profile));
    STATS_cardcreate(&vs.card);
    for (int32_t line = 0; line < 4; line++) {
        char text[VIEW_TEXTBYTES];
        char shown[STATS_LINEBYTES];
        VIEW_vsheader(vs.records, vs.name, line, text, sizeof text);
        std::snprintf(shown, sizeof shown, "%s%s", vs.records ? LABELS[line] : "", text);
        STATS_cardset(&vs.card, line == 0 ? FE_STATSCARDHEADING : FE_STATSCARDLINE + line - 1, shown);
    }
    for (int32_t c = 0; c < VIEW_VSCOLUMNS; c++)
        STATS_cardset(&vs.card, FE_STATSCARDHEADER + c, HEADERS[c]);
    // Created last because cell reads vs.records and vs.name, which must be set before the table
    // can ask for a text.
    STATS_tablecreate(&vs.table, cell, VIEW_VSROWS, VIEW_VSCOLUMNS, VIEW_VSCOLUMNS);
}

int32_t run(void*, Control*, int32_t event)
{
    int32_t code = MENU_scrolllistevent(&vs.table.list, event);
    if (event == UI_SELECT || event == UI_PAUSE) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    return code;
}

void leave(void*)
{
    STATS_tablefree(&vs.table);
    STATS_cardfree(&vs.card);
}

} // namespace

const ScreenDescriptor FE_vsrecordsscreen = {
    enter, run, leave, HELP, "VS. user records", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

void FE_vsrecordsopen(int32_t controller)
{
    // Stored before the push, since enter reads it through owner.
    vs.controller = controller;
    SCREEN_push(&FE_vsrecordsscreen);
}
