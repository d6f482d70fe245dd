// "SCORINGsummary": every score of the game with its quarter, its play, both
// scores after it and the drive that led to it.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "game/pauseint.h"
#include "game/playbyplay.h"
#include "game/pstat.h"
#include "game/statsscreen.h"
#include "game/subs.h"
#include "platform/report.h"

#include <cstdio>
#include <cstring>

namespace {

// Shows one table row for each entry of the game's score list, with the cell text worked out by
// SCORING_cell. Entering the screen creates the table and then writes the same cells to the
// report, so the log and the display share one source. Each score is credited to a player when the
// entry names one, otherwise to the side whose total changed from the entry before. The table
// lives from enter to leave.
constexpr const char* HELP = "~G ~I = SCROLL SUMMARIES.|SPACEBAR, ENTER, ESC = ~9.| |~2 OR ~3.@~4|   ~13 "
                             "SUMMARIES.|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = SCROLL SUMMARIES.|START, BUT2, "
                             "BUT3 = ~9.| |~1 OR ~2.";
constexpr const char* NOSCORES = "NO SUMMARIES YET";
constexpr int32_t NAMEWIDTH = 100;
constexpr int32_t NAMEFONT = 0;
constexpr size_t NAMEBYTES = 40;
constexpr uint8_t KIND_SAFETY = 8, KIND_PUNTBLOCK = 10, KIND_FIELDGOALBLOCK = 11, KIND_FREEKICK = 12;
constexpr const char* KINDTEXTS[8] = {"", "RUN", "REC", "KICK RET", "PUNT RET", "FUMBLE REC", "INT", "FG"};

StatTable table;

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    SCORING_cell(row, column, out, size);
}

// The side whose score the entry raised (the side credited when no player is).
int32_t scoringside(int32_t row, const ScoreEntry& e)
{
    // Only side 0's total is compared, and a missing earlier entry counts as 0. Going from 7-3 to
    // 7-10 leaves side 0 unchanged, so the result is side 1.
    const ScoreEntry* before = PSTAT_scoreat(row - 1);
    const int32_t was0 = before != nullptr ? before->scores[0] : 0;
    return e.scores[0] != was0 ? 0 : 1;
}

void playtext(int32_t row, const ScoreEntry& e, char* out, size_t size)
{
    // These four kinds are complete as fixed text and return before any name or yardage is looked
    // up.
    switch (e.kind) {
    case KIND_SAFETY:
        std::snprintf(out, size, "SAFETY");
        return;
    case KIND_PUNTBLOCK:
        std::snprintf(out, size, "PUNT BLOCK");
        return;
    case KIND_FIELDGOALBLOCK:
        std::snprintf(out, size, "FIELD GOAL BLOCK");
        return;
    case KIND_FREEKICK:
        std::snprintf(out, size, "FREE KICK RECOVERY");
        return;
    default:
        break;
    }
    char name[NAMEBYTES];
    // The no-player value must be tested before the byte is split. The top bit picks the team and
    // the low seven bits the player, so 0x85 is player 5 of team 1.
    if (e.first != PSTAT_NOPLAYER)
        SUBS_playername((e.first & 0x80) != 0 ? 1 : 0, e.first & 0x7F, name, sizeof name);
    else
        MSG_teamname(scoringside(row, e), name, sizeof name);
    // The name is fitted before the yards and play type are added, so only the name gives way to
    // the width limit.
    FE_fittext(name, NAMEWIDTH, NAMEFONT);
    // Keeps the KINDTEXTS index inside its eight entries.
    const bool known = e.kind >= 1 && e.kind <= 7;
    std::snprintf(out, size, "%s %u YD %s%s", name, e.value, known ? KINDTEXTS[e.kind] : "", known ? "" : "S");
}

} // namespace

void SCORING_cell(int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (PSTAT_scorecount() == 0) {
        // The message goes in column 1, the play text's column, not in the quarter column.
        if (row == 0 && column == 1) std::snprintf(out, size, "%s", NOSCORES);
        return;
    }
    const ScoreEntry* entry = PSTAT_scoreat(row);
    if (entry == nullptr) return;
    const ScoreEntry& e = *entry;
    const bool safety = e.kind == KIND_SAFETY;
    switch (column) {
    case 0: {
        // The quarter sits in the bits from 13 up: 24576 >> 13 is 3, shown as 3RD QTR.
        const int32_t quarter = e.time >> 13;
        if (quarter > 4) {
            std::snprintf(out, size, "OT");
        } else {
            constexpr const char* ENDINGS[4] = {"ST", "ND", "RD", "TH"};
            // Raising 0 to 1 keeps the ENDINGS index from going below the array.
            const int32_t q = quarter >= 1 ? quarter : 1;
            std::snprintf(out, size, "%d%s QTR", q, ENDINGS[q - 1]);
        }
        return;
    }
    case 1:
        playtext(row, e, out, size);
        return;
    // Side 0 takes columns 2 and 3 and side 1 columns 7 and 8, with the drive's columns between
    // them.
    case 2:
    case 7:
        MSG_teamname(column == 2 ? 0 : 1, out, size);
        return;
    case 3:
    case 8:
        std::snprintf(out, size, "%u", e.scores[column == 3 ? 0 : 1]);
        return;
    case 4:
        // A safety leaves all three drive columns blank, while a drive of no plays blanks only
        // this one.
        if (!safety && e.plays != 0) std::snprintf(out, size, "%u PLAY %d YD DRIVE", e.plays, e.yards);
        return;
    case 5:
        if (!safety) std::snprintf(out, size, "T.O.P.");
        return;
    case 6:
        // The duration is split into minutes and two-digit seconds, so 125 reads 2:05.
        if (!safety) std::snprintf(out, size, "%d:%02d", e.duration / 60, e.duration % 60);
        return;
    default:
        return;
    }
}

namespace {

// "SCORING <quarter> | <play> | <scores> | <drive>" for each row shown, so
// that a run's log tells what the summary held.
void reportrows(int32_t rows)
{
    for (int32_t row = 0; row < rows; ++row) {
        char quarter[16], play[64], home[8], away[8], drive[40];
        // SCORING_cell ends the buffer even when it has nothing to show, so blank cells are logged
        // as empty strings.
        SCORING_cell(row, 0, quarter, sizeof quarter);
        SCORING_cell(row, 1, play, sizeof play);
        SCORING_cell(row, 3, home, sizeof home);
        SCORING_cell(row, 8, away, sizeof away);
        SCORING_cell(row, 4, drive, sizeof drive);
        APP_report("SCORING %s | %s | %s-%s | %s\n", quarter, play, home, away, drive);
    }
}

void enter(void*)
{
    const int32_t n = PSTAT_scorecount();
    STATS_tablecreate(&table, cell, n > 0 ? n : 1, SCORING_COLUMNS, 2);
    // Passes the true count, not the padded one, so an empty summary logs no rows.
    reportrows(n);
}

int32_t run(void*, Control*, int32_t event)
{
    const int32_t code = MENU_scrolllistevent(&table.list, event);
    if (event == UI_SELECT || event == UI_PAUSE) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    return code;
}

void leave(void*)
{
    STATS_tablefree(&table);
}

const ScreenDescriptor screen = {enter, run, leave, HELP, "SCORINGsummary", nullptr, SCREEN_DEFAULTBACKDROP,
                                 0xFF,  0,   0};

} // namespace

void PAUSE_openscoring()
{
    SCREEN_push(&screen);
}
