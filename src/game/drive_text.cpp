// The drive summary's figures: the plays read from the drive log, the text
// fields of the panel, a play's two-line description and the arrows' places
// and colours.
#include "frontend/menu.h"
#include "game/drive.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/playbyplay.h"
#include "onfield/penaltykind.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns the drive log into what the drive summary shows. DRIVE_fillfields comes first: it copies
// the plays oldest first and sets the count, team and start that the other routines read.
// DRIVE_arrows then chains the plays up the field from that start, and DRIVE_playtext writes the
// chosen play's sentence into the two lines that fields 3 and 4 point at.
constexpr uint8_t KIND_RUN = 1, KIND_PASS = 2, KIND_PUNT = 4, KIND_FUMBLE = 5, KIND_INTERCEPTION = 6,
                  KIND_FIELDGOAL = 7, KIND_SAFETY = 8, KIND_PENALTY = 9, KIND_PUNTBLOCK = 10, KIND_FIELDGOALBLOCK = 11;
constexpr int32_t FIRSTCOLUMN = -19 * DRIVE_YARD;
// Arrows are one yard wide, so half a yard stays free between columns; the thirtieth starts at -19
// + 43.5 = 24.5 yards.
constexpr int32_t COLUMNSTEP = DRIVE_YARD * 3 / 2;
constexpr int32_t STUB = DRIVE_YARD * 10 / 16;
constexpr int32_t FILLED = 13;
constexpr uint8_t SIDEBIT = 0x80;
constexpr size_t TEMPLATEBYTES = 96;

// The kind is in the low four bits; the upper ones are dropped before any comparison.
uint8_t kindof(const DrivePlayEntry& entry)
{
    return entry.kind & 0x0F;
}

void setfield(DriveSummary* drive, int32_t field, const char* text)
{
    // A text over 34 characters is cut to leave room for the closing zero.
    std::snprintf(drive->fields[field], DRIVE_FIELDBYTES, "%s", text);
}

void setnumber(DriveSummary* drive, int32_t field, int32_t value)
{
    std::snprintf(drive->fields[field], DRIVE_FIELDBYTES, "%d", value);
}

// Null for a run, pass, punt or penalty, and the callers then leave their text as it was.
const char* resulttext(uint8_t kind)
{
    switch (kind) {
    case KIND_FIELDGOAL:
        return "FIELD GOAL";
    case KIND_SAFETY:
        return "SAFETY";
    case KIND_INTERCEPTION:
        return "INTERCEPTION";
    case KIND_PUNTBLOCK:
        return "PUNT BLOCK";
    case KIND_FIELDGOALBLOCK:
        return "FIELD GOAL BLOCK";
    case KIND_FUMBLE:
        return "FUMBLE";
    default:
        return nullptr;
    }
}

// A player byte's name: roster slot in the low 7 bits, of the side given.
void nameof(int32_t side, uint8_t player, char* out, size_t size)
{
    out[0] = 0;
    if (player == PSTAT_NOPLAYER) return;
    MSG_slotname(side & 1, player & 0x7F, out, size);
}

} // namespace

DriveArrow DRIVE_arrowof(const DrivePlayEntry& entry, int32_t index, int32_t starty)
{
    DriveArrow a = {};
    const uint8_t kind = kindof(entry);
    const int32_t yards = entry.yards;
    // Column 2 lies at -19 + 3 = -16 yards.
    a.x = FIRSTCOLUMN + COLUMNSTEP * index;
    a.starty = starty;
    int32_t length = yards * DRIVE_YARD;
    // A play without yards still shows a short arrow; a penalty's points back.
    if (yards == 0) length = kind == KIND_PENALTY ? -STUB : STUB;
    a.tipy = starty + length;
    // Uses the true yards, not the stub, so a play without yards has its mark at its start.
    a.cameramark = starty + yards * DRIVE_YARD / 2;
    // A gain or loss of 40 yards gives 20 + 16 = 36 yards, one under 10 gives 16, and 10 to 30
    // either way gives 0.
    if (yards > 30)
        a.cameraoffset = yards * DRIVE_YARD / 2 + 16 * DRIVE_YARD;
    else if (yards < -30)
        a.cameraoffset = -yards * DRIVE_YARD / 2 + 16 * DRIVE_YARD;
    else if (yards < 10 && yards > -10)
        a.cameraoffset = 16 * DRIVE_YARD;
    else
        a.cameraoffset = 0;
    switch (kind) {
    case KIND_RUN:
        a.red = 255, a.green = 255, a.blue = 0;
        break;
    case KIND_PASS:
        a.red = 0, a.green = 0, a.blue = 255;
        break;
    case KIND_PENALTY:
        a.red = 255, a.green = 0, a.blue = 0;
        break;
    default:
        a.red = 255, a.green = 255, a.blue = 255;
        break;
    }
    return a;
}

void DRIVE_fillfields(DriveSummary* drive)
{
    // The drive log keeps its last plays, newest first: shown oldest first.
    int32_t count = 0;
    // Counting down puts the oldest play first, and empty places in the log are skipped, so the
    // plays stay packed from 0.
    for (int32_t n = DRIVE_MAXPLAYS - 1; n >= 0; --n)
        if (const DrivePlayEntry* entry = PSTAT_driveplayat(n)) drive->plays[count++] = *entry;
    drive->playcount = static_cast<uint8_t>(count);
    drive->team = static_cast<uint8_t>(PSTAT_drive.side & 1);
    drive->start = static_cast<uint8_t>(std::clamp(PSTAT_drive.starty / 16 + 50, 0, 100));

    // Every field is written first, so one that gets no value below, such as the result, keeps its
    // dash.
    for (int32_t f = 0; f < DRIVE_FIELDS; ++f)
        setfield(drive, f, f < FILLED ? "-" : "");
    int32_t plays = 0, runs = 0, passes = 0, penalties = 0, rushing = 0, passing = 0, penaltyyards = 0;
    uint8_t result = 0;
    for (int32_t n = 0; n < count; ++n) {
        const DrivePlayEntry& e = drive->plays[n];
        switch (kindof(e)) {
        case KIND_RUN:
            ++plays, ++runs, rushing += e.yards;
            break;
        case KIND_PASS:
            ++plays, ++passes, passing += e.yards;
            break;
        case KIND_PENALTY:
            // A penalty is not counted as a play, but its yards do go into the drive's total.
            ++penalties, penaltyyards += e.yards;
            break;
        default:
            ++plays;
            // The last play of another kind decides the result; its yards enter no sum.
            result = kindof(e);
            break;
        }
    }
    setnumber(drive, 0, plays);
    setnumber(drive, 1, rushing + passing + penaltyyards);
    char time[16];
    // An end time before the start time counts as zero seconds.
    MSG_secondstext(std::max(PSTAT_drive.endtime - PSTAT_drive.starttime, 0), time, sizeof time);
    setfield(drive, 2, time);
    setnumber(drive, 5, runs);
    setnumber(drive, 6, passes);
    setnumber(drive, 7, penalties);
    if (const char* text = resulttext(result)) setfield(drive, 8, text);
    setnumber(drive, 9, rushing);
    setnumber(drive, 10, passing);
    setnumber(drive, 11, penaltyyards);
    setfield(drive, 12, result == KIND_PUNT ? "PUNT" : " ");
    // The table points into the record itself, so a copied or moved record would still show the
    // old one's texts.
    for (int32_t f = 0; f < DRIVE_FIELDS; ++f)
        drive->texts[f] = drive->fields[f];
    // Fields 3 and 4 show the chosen play's two lines.
    drive->texts[3] = drive->playtext[0];
    drive->texts[4] = drive->playtext[1];
    drive->strings = {DRIVE_FIELDS, drive->texts};
}

void DRIVE_playtext(DriveSummary* drive, int32_t play)
{
    // Emptied first, so a play out of range leaves two blank lines, not the former play's.
    drive->playtext[0][0] = drive->playtext[1][0] = 0;
    if (play < 0 || play >= drive->playcount) return;
    const DrivePlayEntry& e = drive->plays[play];
    drive->current = e;
    const int32_t team = drive->team;
    int32_t yards = e.yards;
    char first[32], second[32], yardtext[12];
    nameof(team, e.first, first, sizeof first);
    // The second player is of the drive's team when his side bit is the first's.
    const bool otherside = e.second != PSTAT_NOPLAYER && ((e.second ^ e.first) & SIDEBIT) != 0;
    nameof(otherside ? 1 - team : team, e.second, second, sizeof second);
    char sentence[TEMPLATEBYTES] = "";
    const char* a = first;
    const char* b = second;
    switch (kindof(e)) {
    case KIND_RUN:
        std::snprintf(sentence, sizeof sentence, "RUN BY ~A FOR ~C YARDS.");
        break;
    case KIND_PASS:
        // The entry names the passer first, but the sentences take him as ~B and the receiver or
        // tackler as ~A.
        b = first;
        a = second;
        if (e.second == PSTAT_NOPLAYER) {
            std::snprintf(sentence, sizeof sentence, "INCOMPLETE PASS BY ~B.");
        } else if (otherside) {
            std::snprintf(sentence, sizeof sentence, "~B SACKED BY ~A FOR A LOSS OF ~C YARDS.");
            // The sentence already says loss, so -7 yards is written as 7.
            yards = -yards;
        } else {
            std::snprintf(sentence, sizeof sentence, "PASS BY ~B TO ~A FOR ~C YARDS.");
        }
        break;
    case KIND_PUNT:
        std::snprintf(sentence, sizeof sentence, "PUNT");
        break;
    case KIND_FIELDGOAL:
        // For a field goal the second byte is no player: anything but 0 means it was good.
        std::snprintf(sentence, sizeof sentence, "%s",
                      e.second != 0 ? "~C YARD FIELD GOAL BY ~A." : "MISSED FIELD GOAL ATTEMPT BY ~A OF ~C YARDS.");
        break;
    case KIND_PENALTY:
        // Here the second byte is the index of the penalty's kind; one past the table leaves the
        // name empty.
        std::snprintf(sentence, sizeof sentence, "PENALTY : %s ~C YARDS.",
                      e.second < PENALTY_KINDS ? PEN_kinds[e.second].name : "");
        break;
    default:
        if (const char* text = resulttext(kindof(e))) std::snprintf(sentence, sizeof sentence, "%s", text);
        break;
    }
    // Written after the switch, because a sack has turned the sign by then.
    std::snprintf(yardtext, sizeof yardtext, "%d", yards);
    // One yard: the closing word loses its S.
    if (std::strcmp(yardtext, "1") == 0)
        if (char* word = std::strstr(sentence, "~C YARDS")) std::memmove(word + 7, word + 8, std::strlen(word + 8) + 1);
    // In the order of ~A, ~B and ~C in the sentences.
    const char* arguments[3] = {a, b, yardtext};
    const TemplateArgs args = {3, arguments};
    const char* wrapped[2] = {};
    MessageLines lines = {2, wrapped};
    MENU_formatlines(sentence, &args, &lines, DRIVE_TEXTWIDTH, GAME_field.fonts[0]);
    // Copied into the record before the wrapped lines are freed, each cut to 59 characters if
    // longer.
    for (int32_t n = 0; n < 2; ++n)
        if (wrapped[n] != nullptr) std::snprintf(drive->playtext[n], DRIVE_LINEBYTES, "%s", wrapped[n]);
    MENU_freelines(&lines);
}

void DRIVE_arrows(DriveSummary* drive)
{
    int32_t y = (drive->start - 50) * DRIVE_YARD;
    for (int32_t n = 0; n < drive->playcount; ++n) {
        drive->geometry[n] = DRIVE_arrowof(drive->plays[n], n, y);
        // Moves on by the true yards, so the stub of a play without yards does not shift the next
        // arrow.
        y += drive->plays[n].yards * DRIVE_YARD;
    }
}
