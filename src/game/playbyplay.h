// The play-by-play texts: the play's result recorded as it develops, the
// result line after the play, and the penalty, timeout, substitution, injury
// and single-game-record texts of their on-field events.
#pragma once

#include "game/present.h"

#include <cstddef>
#include <cstdint>

struct ActorRecord;
struct DisplayObject;

// Result kinds.
enum PlayResultKind : int16_t {
    RESULT_NONE = 0,
    RESULT_RUN = 1,
    RESULT_PASS = 2,
    RESULT_SACK = 3,
    RESULT_INTERCEPTION = 4,
    RESULT_TRYGOOD = 5,
    RESULT_TRYMISSED = 6,
    RESULT_FIELDGOAL = 7,
    RESULT_FIELDGOALMISSED = 8,
    RESULT_INCOMPLETE = 9,
    RESULT_BROKENUP = 10,
    RESULT_TWOPOINTGOOD = 11,
    RESULT_TWOPOINTFAILED = 12,
    RESULT_PUNT = 13,
    RESULT_KICKOFF = 14,
    RESULT_PENALTY = 15,
    RESULT_DOWNED = 17,
    RESULT_FUMBLE = 18,
    RESULT_TRYBLOCKED = 19,
    RESULT_ONSIDE = 20,
    RESULT_FREEKICK = 21,
    RESULT_PUNTBLOCKED = 22,
    RESULT_FIELDGOALBLOCKED = 23,
};

// A kick's return value: downed at once, or no return recorded.
constexpr int16_t RESULT_KICKDOWNED = 32767;
constexpr int16_t RESULT_NORETURN = 32766;

struct PlayResult {
    int16_t kind;
    int16_t value; // 1/16 yard for runs, passes and returns; whole yards for kicks; the team for tries
    ActorRecord* a;
    ActorRecord* d;
    int16_t returnvalue;
    const char* prefix; // null, "TOUCHDOWN! " or "TOUCHBACK! "
};

extern PlayResult MSG_result;

// MSG_setresult and MSG_setprefix are declared in game/present.h.

// "A SHORT GAIN", "A GAIN OF 7 YARDS", "NO GAIN", "A LOSS OF 1 YARD" ...
void MSG_gainphrase(int32_t gain, char* out, size_t size);
// The result text of the play, shown in the play-by-play panel.
void MSG_playresult();
// The player's name (at most 13 characters) and jersey number; "" and 0 for none.
void MSG_playername(const ActorRecord* actor, char* out, size_t size);
void MSG_slotname(int32_t team, int32_t slot, char* out, size_t size);
// A player as the play-by-play lines name him: his name, or "#" and his
// jersey number when his record's name is empty; false (and "") when there is
// nobody to name, and the line that would name him is not shown.
bool MSG_pbpslotname(int32_t team, int32_t slot, char* out, size_t size);
bool MSG_pbpname(const ActorRecord* actor, char* out, size_t size);
// The team's name, cut at its field.
void MSG_teamname(int32_t team, char* out, size_t size);
// Shows a template expanded with the arguments in the play-by-play panel
// (prim 136, or 176 for the single-game records) and holds the queue; the
// expanded text is reported as "PBP <text>".
void MSG_showtext(const char* text, const char* const* arguments, int32_t count, int32_t width, int32_t team,
                  uint16_t prim = 136, DisplayObject* portrait = nullptr);
// Frees the panel's lines (with the panel, and at the teardown).
void MSG_freetextlines();
// The last text shown, joined into one line (for the report and the tests).
const char* MSG_lasttext();

// The handlers of the events the rules queue.
void MSG_penaltyevent(FieldEvent* event);
// The penalty's line: its name, the player's jersey, his side, and the status
// (1 declined, 2 accepted, 3 flag only, other: accepted over the result).
void MSG_penaltytext(int32_t kind, const ActorRecord* player, int32_t status);
void MSG_subevent(FieldEvent* event);
void MSG_injuryevent(FieldEvent* event);
void MSG_leaderevent(FieldEvent* event);
// The player the injury check after a play looks at, and the value it hands on.
ActorRecord* MSG_injurycheckplayer(int32_t* value);
// The commentary's note on a player with weeks of an injury behind him, at
// most once a game each; whether a side's roster slot was noted; a new game's
// clean slate.
void MSG_injurynote(const ActorRecord* actor);
int32_t MSG_injurynoted(int32_t side, int32_t slot);
void MSG_injurynotereset();
