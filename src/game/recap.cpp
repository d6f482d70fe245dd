// The scoring recap: the scoring play's sentence and the drive's runs,
// passes, penalties, total and time in a box that scrolls off the screen,
// and the field set for the kick-off that follows.
#include "game/recap.h"
#include "frontend/menu.h"
#include "frontend/screen.h"
#include "game/eventqueue.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/playbyplay.h"
#include "game/pregame.h"
#include "game/pstat.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/prm.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/kick.h"
#include "onfield/markers.h"
#include "onfield/user.h"
#include "onfield/usercontrol.h"
#include "platform/report.h"
#include "platform/task.h"
#include "plays/playbook.h"

#include <cstdio>
#include <cstring>

// Tells a scoring drive in a box that scrolls away. RECAP_keepdrive copies the drive, and
// RECAP_show later gathers its plays, has RECAP_build fill the text rows, puts up the box outside
// practice and lines the teams up for the next play. The rows are static because the overlay is
// handed a table of pointers to them. RECAP_task then moves the box on each run until RECAP_close
// removes it, stops the task and puts the former pictures back. RECAP_handle is -1 while no box is
// up.
char RECAP_text[RECAP_LINES][RECAP_LINEBYTES];
int32_t RECAP_handle = -1;
int32_t RECAP_scroll;

namespace {

DriveRecord scored; // the drive the queued recap tells

constexpr int32_t SENTENCEWIDTH = 180;
constexpr uint32_t SENTENCELINE = 12;
constexpr uint32_t TIMELINE = 11;
constexpr uint32_t FIRSTFIGURE = 6;
constexpr uint32_t TOTALLINE = 5;
constexpr int16_t RECAPDEPTH = 7;
// The run, pass and penalty kinds are matched against the drive's plays; the field goal kind is
// also compared with the result kind that picks the template.
constexpr uint8_t KIND_RUN = 1, KIND_PASS = 2, KIND_FIELDGOAL = 7, KIND_PENALTY = 9;

// Indexed by result kind. ~A is the scorer, ~B the passer and ~C the yards, in the order of the
// arguments array in RECAP_build. A null entry means that the kind has no recap, which
// RECAP_kindshown reports.
const char* const TEMPLATES[13] = {
    nullptr,
    "RUN BY ~A FOR ~C YARDS.",
    "PASS BY ~B TO ~A FOR ~C YARDS.",
    "KICKOFF RETURNED BY ~A FOR ~C YARDS.",
    "PUNT RETURNED BY ~A FOR ~C YARDS.",
    "FUMBLE RECOVERED BY ~A FOR ~C YARDS.",
    "INTERCEPTION BY ~A RETURNED FOR ~C YARDS.",
    "~C YARD FIELD GOAL BY ~A.",
    nullptr,
    nullptr,
    "PUNT BLOCK RECOVERED BY ~A.",
    "FIELD GOAL BLOCK RECOVERED BY ~A.",
    "FREE KICK RECOVERED BY ~A.",
};

const char* lines[RECAP_LINES];
PrmStringTable linetable = {RECAP_LINES, lines};
DisplayObject* recappictures[4];
PrmPictureTable recappicturetable = {4, recappictures};
const PrmPictureTable* formerpictures = nullptr;

void setline(uint32_t line, const char* text)
{
    std::snprintf(RECAP_text[line], RECAP_LINEBYTES, "%s", text);
}

void playername(uint8_t player, char* out, size_t size)
{
    // Tested before the byte is split into side and slot, since the marker is no real player. A
    // blank stands in for the name.
    if (player == PSTAT_NOPLAYER) {
        std::snprintf(out, size, " ");
        return;
    }
    MSG_slotname((player & 0x80) != 0 ? 1 : 0, player & 0x7F, out, size);
}

void figureline(uint32_t* line, int32_t count, const char* one, const char* more, int32_t yards)
{
    // The line number moves on only when something is written, so the figures leave no gaps: no
    // runs and two passes for one yard puts "2 PASSES FOR 1 YARD" on the first figure line.
    if (count == 0) return;
    char text[RECAP_LINEBYTES];
    std::snprintf(text, sizeof text, "%d%s%d%s", count, count == 1 ? one : more, yards,
                  yards == 1 ? " YARD" : " YARDS");
    setline((*line)++, text);
}

// The kick-off's line-up while the box is up.
void lineupforkick()
{
    PlayState& play = GAME_play;
    ACT_resetforplay();
    for (int32_t side : {play.offence, play.defence}) {
        const bool defence = side == play.defence;
        InGameTeam& team = GAME_teams[side];
        // Down -1 is the kick-off and takes its spots from a default formation, with 0 used if
        // none is found. Otherwise, as for a try, the scrimmage spots serve.
        if (play.down == -1) {
            const int32_t formation = PLAY_getdefaultplay(defence ? 1 : 0, 2);
            team.currentformation = static_cast<int16_t>(formation < 0 ? 0 : formation);
            team.spottable = LINEUP_setformationspots(side, team.currentformation, 0);
        } else {
            team.spottable = GAME_scrimmagespots(defence);
        }
        LINEUP_queuelineup(side);
    }
    KICK_stop();
    USER_hideindicators(0);
    ASGN_setupteam(play.offence);
    ASGN_setupteam(play.defence);
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
        if (actor->controller != 0) USER_releasecontrol(actor);
    CAM_setcue(0);
    MSG_sethold(0);
    if (GAME_state.kind != GAMEKIND_PRACTICE && play.down == -1) GAME_focusfieldside();
}

} // namespace

bool RECAP_kindshown(int32_t kind)
{
    return kind > 0 && kind < 13 && TEMPLATES[kind] != nullptr;
}

// The kind must have passed RECAP_kindshown: a null template may not be given to the formatter.
void RECAP_build(const RecapSource& source)
{
    for (uint32_t n = 0; n < RECAP_LINES; ++n) {
        RECAP_text[n][0] = 0;
        lines[n] = RECAP_text[n];
    }
    char sentence[RECAP_LINEBYTES * 2];
    std::snprintf(sentence, sizeof sentence, "%s", TEMPLATES[source.kind]);
    // One yard: "YARDS." loses its S.
    const size_t length = std::strlen(sentence);
    // Done on the template before names go in, so a name cannot affect the test. The S is
    // overwritten by the full stop and the string ends one character sooner: "YARDS." becomes
    // "YARD."
    if (source.kind <= KIND_FIELDGOAL && source.yards == 1 && length > 6 &&
        std::strcmp(sentence + length - 6, "YARDS.") == 0) {
        sentence[length - 2] = '.';
        sentence[length - 1] = 0;
    }
    char scorer[32], passer[32], yards[12];
    playername(source.scorer, scorer, sizeof scorer);
    playername(source.passer, passer, sizeof passer);
    std::snprintf(yards, sizeof yards, "%d", source.yards);
    const char* arguments[3] = {scorer, passer, yards};
    const TemplateArgs args = {3, arguments};
    const char* wrapped[3] = {};
    MessageLines formatted = {3, wrapped};
    MENU_formatlines(sentence, &args, &formatted, SENTENCEWIDTH, GAME_field.fonts[0]);
    for (uint32_t n = 0; n < 3; ++n)
        if (wrapped[n] != nullptr) setline(SENTENCELINE + n, wrapped[n]);
    // setline has copied the wrapped text by now, so the lines can be released.
    MENU_freelines(&formatted);

    if (source.drivetime >= 0) {
        char time[16];
        MSG_secondstext(source.drivetime, time, sizeof time);
        setline(TIMELINE, time);
    } else {
        setline(TIMELINE, "---");
    }

    int32_t runs = 0, runyards = 0, passes = 0, passyards = 0, penalties = 0, penaltyyards = 0, kicks = 0;
    for (uint32_t n = 0; n < source.playcount; ++n) {
        const DrivePlayEntry& entry = source.plays[n];
        switch (entry.kind & 0x0F) {
        case KIND_RUN:
            ++runs, runyards += entry.yards;
            break;
        case KIND_PASS:
            ++passes, passyards += entry.yards;
            break;
        case KIND_PENALTY:
            ++penalties, penaltyyards += entry.yards;
            break;
        case KIND_FIELDGOAL:
            ++kicks;
            break;
        default:
            break;
        }
    }
    uint32_t line = FIRSTFIGURE;
    figureline(&line, runs, " RUN FOR ", " RUNS FOR ", runyards);
    figureline(&line, passes, " PASS FOR ", " PASSES FOR ", passyards);
    figureline(&line, penalties, " PENALTY FOR ", " PENALTIES FOR ", penaltyyards);
    char total[16];
    // With no run, pass or penalty to add up, as in a drive that is just a kick return, the total
    // line shows the scoring play's own yards. A field goal keeps the drive's total.
    const bool plain = runs == 0 && passes == 0 && penalties == 0 && source.kind != KIND_FIELDGOAL;
    std::snprintf(total, sizeof total, "%d", plain ? source.yards : source.total);
    setline(TOTALLINE, total);
    (void)kicks;
}

void RECAP_keepdrive(const DriveRecord& drive)
{
    scored = drive;
}

void RECAP_show()
{
    const DriveRecord& drive = scored;
    // Leaves before anything is changed, so a kind without a sentence gets no line-up from here
    // either.
    if (!RECAP_kindshown(drive.resultkind)) return;
    const bool practice = GAME_state.kind == GAMEKIND_PRACTICE;
    if (!practice) MSG_updatescoreboard();

    const int32_t side = drive.side & 1;
    const InGameTeam& team = GAME_teams[side];
    recappictures[0] = team.pictures[3];
    recappictures[1] = team.pictures[2];
    recappictures[2] = GAME_field.screenpictures[5];
    recappictures[3] = GAME_field.screenpictures[6];
    // The former table is kept so that RECAP_close can put it back.
    formerpictures = prmSetGlobalPictures(&recappicturetable);

    // The drive's plays, oldest first.
    DrivePlayEntry plays[PSTAT_RING];
    uint32_t count = 0;
    // Counts down from the far end of the ring so that the oldest play comes first; places without
    // a play are skipped, and plays stays packed.
    for (int32_t n = static_cast<int32_t>(PSTAT_RING) - 1; n >= 0; --n)
        if (const DrivePlayEntry* entry = PSTAT_driveplayof(drive, n)) plays[count++] = *entry;
    int32_t total = 0;
    for (uint32_t n = 0; n < count; ++n)
        total += plays[n].yards;
    RecapSource source = {drive.resultkind,
                          drive.resultyards,
                          drive.first,
                          drive.second,
                          drive.endtime - drive.starttime,
                          total,
                          plays,
                          count};
    if (count != 0) source.yards = plays[count - 1].yards;
    // Overrides the last play's yards: a field goal is told by the distance in the drive's result,
    // and a drive without plays has no last play to ask.
    if (drive.resultkind == KIND_FIELDGOAL || count == 0) source.yards = drive.resultyards;
    RECAP_build(source);
    APP_report("RECAP %s %s %s\n", RECAP_text[12], RECAP_text[13], RECAP_text[14]);

    if (!practice) {
        RECAP_handle = MSG_addoverlay(RECAP_PRIM, &linetable, RECAPDEPTH);
        RECAP_scroll = 0;
        TASK_add(RECAP_task, 10, 1);
        // The drive kept was closed as the recap was queued; the drive open
        // now is the next one.
    }
    lineupforkick();
}

void RECAP_task(Task*)
{
    RECAP_scroll += 2;
    if (DisplayObject* box = RECAP_handle >= 0 ? MSG_overlayobject(RECAP_handle) : nullptr)
        prmSetScreenOffset(box, 0, static_cast<int16_t>(-RECAP_scroll));
    // Tested after the move, so the box is drawn at its last offset before it goes.
    if (RECAP_scroll > RECAP_SCROLLEND) RECAP_close();
}

void RECAP_close()
{
    // A second call finds -1 and does nothing, so the pictures are restored once for each box.
    if (RECAP_handle < 0) return;
    MSG_removeoverlay(RECAP_handle);
    RECAP_handle = -1;
    TASK_removebyroutine(RECAP_task);
    prmSetGlobalPictures(formerpictures);
    MSG_sethold(0);
}
