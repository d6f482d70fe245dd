// The scoreboard box with its per-frame strings, the down-and-distance box,
// the panels, and the clock, ordinal and down-line texts they share.
#include "game/fieldtext.h"

#include "game/state.h"
#include "game/team.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "onfield/phys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t YARD = 1 << 20; // field y in 12.20 yards
constexpr int32_t GOALLINE = 50 * YARD;
// Doubles as the cached value for the dash in the play clock slot, so it has to be a number the
// running clock does not reach.
constexpr int32_t NODOWN_PLAYCLOCK = 1000; // the play clock's value while no down is set
constexpr int16_t DOWNDISTANCE_DEPTH = 4;
constexpr int16_t PANEL_DEPTH = 3;
constexpr int16_t EMBLEM_DEPTH = 2;
// Picture-table entries the boxes and panels use beyond the overlay pictures.
constexpr uint32_t EMBLEM_ENTRY = MSG_OVERLAYPICTURES + 2; // and the next: the two teams' emblems
constexpr uint32_t PANEL_PORTRAIT = MSG_OVERLAYPICTURES + 4;
constexpr uint32_t PANEL_EMBLEM = MSG_OVERLAYPICTURES + 5;
constexpr uint32_t PANEL_PICTURE = MSG_OVERLAYPICTURES + 6;

// The string table below holds a pointer to this buffer, not the text, so it needs static storage.
// The longest label, "OVERTIME", takes 9 of the 12 bytes.
char quarterlabel[12];
const char* scoreboardtexts[1] = {quarterlabel};
PrmStringTable scoreboardstrings = {1, scoreboardtexts};
char downtext[24];
const char* downtexts[1] = {downtext};
PrmStringTable downstrings = {1, downtexts};

// False for a try (down 0) as well as for a negative down, so both show dashes.
bool downset()
{
    return GAME_play.down >= 1;
}

// Index 0 of a team's pictures is the large emblem and 1 the small one. A team other than 0 or 1
// gives null, which callers must expect.
DisplayObject* emblem(int32_t team, int32_t large)
{
    if (team < 0 || team > 1) return nullptr;
    return GAME_teams[team].pictures[large != 0 ? 0 : 1];
}

// The value is the key that decides whether the slot changes: with an equal value the text is not
// even looked at. Two different texts for one slot therefore need different values. The text is
// stored even when no box is up.
void setstring(uint32_t index, int32_t value, const char* text)
{
    OverlayState& o = MSG_overlay;
    if (o.shown[index] == value) return;
    o.shown[index] = value;
    // The box holds what fits of the text.
    const size_t length = std::min(std::strlen(text), sizeof o.scoreboard[index] - 1);
    std::memcpy(o.scoreboard[index], text, length);
    o.scoreboard[index][length] = 0;
    if (DisplayObject* box = MSG_overlayobject(MSG_holderslot(MSGHOLD_SCOREBOARD)))
        prmReleaseGlobalSlot(box, static_cast<int32_t>(MSG_SCOREBOARDSLOT + index));
}

// The number serves as its own key. Twelve bytes hold the longest 32-bit value, sign and
// terminator included.
void setnumber(uint32_t index, int32_t value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    setstring(index, value, text);
}

} // namespace

const char* MSG_ordinal(int32_t n)
{
    if (n < 0) n = -n;
    // The teens break the last-digit rule: 11 and 112 take "TH", while 21 goes on to the switch
    // and takes "ST".
    if (n % 100 >= 11 && n % 100 <= 19) return "TH";
    switch (n % 10) {
    case 1:
        return "ST";
    case 2:
        return "ND";
    case 3:
        return "RD";
    default:
        return "TH";
    }
}

// Leaves out the minutes below one minute: 75 gives "1:15", 9 gives ":09".
void MSG_secondstext(int32_t seconds, char* out, size_t size)
{
    if (seconds < 0) seconds = 0;
    if (seconds >= 60)
        std::snprintf(out, size, "%d:%02d", seconds / 60, seconds % 60);
    else
        std::snprintf(out, size, ":%02d", seconds);
}

void MSG_clocktext(int32_t seconds, char* out, size_t size)
{
    // Clamped here too, because the branch below formats the value itself and would print -3 as
    // "0:-3".
    if (seconds < 0) seconds = 0;
    if (seconds < 60)
        std::snprintf(out, size, "0:%02d", seconds);
    else
        MSG_secondstext(seconds, out, size);
}

// Negative yards mean goal to go and zero means inches; down 3 with 7 yards gives "3RD AND 7". For
// down 0 the yards are ignored.
void MSG_downline(int32_t down, int32_t yards, char* out, size_t size)
{
    if (down == 0) {
        std::snprintf(out, size, "EXTRA POINT");
        return;
    }
    char distance[12];
    if (yards < 0)
        std::snprintf(distance, sizeof distance, "GOAL");
    else if (yards == 0)
        std::snprintf(distance, sizeof distance, "INCHES");
    else
        std::snprintf(distance, sizeof distance, "%d", yards);
    std::snprintf(out, size, "%d%s AND %s", down, MSG_ordinal(down), distance);
}

void MSG_downspotline(int32_t down, int32_t yards, const char* team, int32_t yardline, char* out, size_t size)
{
    char distance[12];
    if (yards < 0)
        std::snprintf(distance, sizeof distance, "GL");
    else if (yards == 0)
        std::snprintf(distance, sizeof distance, "IN");
    else
        std::snprintf(distance, sizeof distance, "%d", yards);
    char spot[24];
    // Midfield belongs to neither side, so 50 stands without a team. Otherwise at most three
    // letters of the name are used, as in "ABC 35".
    if (yardline == 50 || team == nullptr)
        std::snprintf(spot, sizeof spot, "%d", yardline);
    else
        std::snprintf(spot, sizeof spot, "%.3s %d", team, yardline);
    std::snprintf(out, size, "%d%s AND %s ON %s", down, MSG_ordinal(down), distance, spot);
}

int32_t MSG_yardstogo()
{
    if (GAME_play.firstdown >= GOALLINE) return -1;
    // The shift turns 12.20 into 12.4, so one yard is 16 units in this call.
    int32_t yards = PHYS_yardsbetween(GAME_play.line >> 16, GAME_play.firstdown >> 16);
    // Less than a yard still reads 1. The floor also keeps a negative distance from being taken
    // for the -1 that means goal to go.
    return yards < 1 ? 1 : yards;
}

void MSG_updatescoreboard()
{
    setnumber(0, GAME_state.scores[0]);
    setnumber(1, GAME_state.scores[1]);
    const int32_t period = GAME_state.period;
    // All overtime periods share key 5, so going from 5 to 6 leaves the slot alone.
    if (period >= 5)
        setstring(2, 5, "OT");
    else
        setnumber(2, period);
    char text[12];
    MSG_clocktext(GAME_state.timeleft, text, sizeof text);
    setstring(3, GAME_state.timeleft, text);
    if (!downset()) {
        // With 0 as the key, a clock that had just shown 0 would match and the dash would not
        // appear.
        setstring(4, NODOWN_PLAYCLOCK, "-");
    } else {
        const int32_t clock = GAME_state.playclock < 0 ? 0 : GAME_state.playclock;
        if (clock >= 60)
            std::snprintf(text, sizeof text, "%d: %02d", clock / 60, clock % 60);
        else
            std::snprintf(text, sizeof text, ": %02d", clock);
        setstring(4, clock, text);
    }
    if (downset())
        setnumber(5, GAME_play.down);
    else
        setstring(5, 0, "-");
    // MSG_yardstogo never returns 0, which leaves 0 free as the dash's key and -1 as the key for
    // "GL".
    const int32_t togo = downset() ? MSG_yardstogo() : 0;
    if (!downset())
        setstring(6, 0, "-");
    else if (togo < 0)
        setstring(6, -1, "GL");
    else
        setnumber(6, togo);
    setnumber(7, PHYS_yardline(GAME_play.line >> 16));
}

void MSG_showscoreboard()
{
    // The team pictures are made hidden; the box's picture slots draw them,
    // so they are shown here.
    for (int32_t team = 0; team < 2; ++team) {
        DisplayObject* picture = emblem(team, 1);
        MSG_picturetable.pictures[EMBLEM_ENTRY + static_cast<uint32_t>(team)] = picture;
        if (picture != nullptr) PIC_show(picture);
    }
    // A box already up keeps its quarter label, since the label is written only below; the emblem
    // entries above are refreshed either way.
    if (MSG_holderslot(MSGHOLD_SCOREBOARD) >= 0) return;
    const int32_t period = GAME_state.period;
    if (period >= 1 && period <= 4)
        std::snprintf(quarterlabel, sizeof quarterlabel, "%d%s QTR", period, MSG_ordinal(period));
    else if (period == 5)
        std::snprintf(quarterlabel, sizeof quarterlabel, "OVERTIME");
    else
        std::snprintf(quarterlabel, sizeof quarterlabel, "FINAL");
    prmSetGlobalPictures(&MSG_picturetable);
    const int32_t slot = MSG_addoverlay(MSG_SCOREBOARDPRIM, &scoreboardstrings, EMBLEM_DEPTH);
    // The holder stays empty on failure, so a later call tries again.
    if (slot < 0) return;
    MSG_overlay.holders[MSGHOLD_SCOREBOARD] = static_cast<int16_t>(slot);
    prmSetScreenOffset(MSG_overlayobject(slot), 0, 0);
}

void MSG_showdowndistance()
{
    if (GAME_play.down < 0) return;
    MSG_downline(GAME_play.down, MSG_yardstogo(), downtext, sizeof downtext);
    // The old box must go before the holder takes the new slot, or its slot number would be lost.
    // If the add then fails, no box is left in the holder.
    MSG_removeholder(MSGHOLD_INFO);
    const int32_t slot = MSG_addoverlay(MSG_DOWNDISTANCEPRIM, &downstrings, DOWNDISTANCE_DEPTH);
    if (slot < 0) return;
    MSG_overlay.holders[MSGHOLD_INFO] = static_cast<int16_t>(slot);
    MSG_centre(MSG_overlayobject(slot));
}

// Returns the slot, or a negative number on failure. No holder records it here, so the caller has
// to keep it. Each call overwrites the same three table entries.
int32_t MSG_showpanel(int32_t prim, int32_t team, const PrmStringTable* strings, DisplayObject* portrait)
{
    DisplayObject** table = MSG_picturetable.pictures;
    if (DisplayObject* small = emblem(team, 0)) PIC_setdepth(small, EMBLEM_DEPTH);
    if (prim == MSG_LEADERPRIM) {
        table[PANEL_PORTRAIT] = emblem(team, 0);
        table[PANEL_EMBLEM] = emblem(team, 1);
    } else {
        // Only panels other than the leader one use the portrait passed in; null falls back to the
        // small emblem.
        table[PANEL_PORTRAIT] = portrait != nullptr ? portrait : emblem(team, 0);
        table[PANEL_EMBLEM] = emblem(team, 1);
    }
    table[PANEL_PICTURE] = MSG_overlay.panelpicture;
    prmSetGlobalPictures(&MSG_picturetable);
    const int32_t slot = MSG_addoverlay(prim, strings, PANEL_DEPTH);
    if (slot >= 0) MSG_centre(MSG_overlayobject(slot));
    return slot;
}
