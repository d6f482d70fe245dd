// ALL - TIMErecords' cells from the "AREC" chunk through the record look-ups.
#include "frontend/recordsview.h"
#include "league/record.h"
#include "league/roster.h"

#include <cstdio>
#include <cstring>

// Turns stored record data into the texts of the records list and of the holder's card.
// VIEW_recordcell and VIEW_recordcard first empty the output, then check the row and that the
// records can be mapped, so whatever fails a check reads as blank. The helpers teamtext and
// holdername rely on this: they return without writing when there is nothing to name. The order of
// the names below must match the record indices, because a row number serves directly as the
// index.
const char* const VIEW_recordnames[VIEW_RECORDS] = {
    "LONGEST PASS",     "LONGEST RUSH",  "LONGEST FG",    "LONGEST PUNT",  "LONGEST PUNT RET",
    "LONGEST KICK RET", "MOST PASS YDS", "MOST RUSH YDS", "MOST REC YDS",  "MOST INTS",
    "MOST SACKS",       "MOST FGS",      "MOST TACKLES",  "HIGHEST QB RTG"};

namespace {

// The team text the records show: at byte 85 of the roster record, within
// the record's name field.
constexpr uint32_t TEAMTEXTAT = 85;
constexpr uint32_t TEAMTEXTEND = TEAM_NAME + TEAM_NAMEBYTES;

void teamtext(uint8_t team, char* out, size_t size)
{
    const uint8_t* record = team == RECORD_NOTEAM ? nullptr : ROSTER_teamrecord(team);
    if (record == nullptr) return;
    // One byte longer than the field and zero-filled, so a name that fills the field without a
    // terminator still ends.
    char text[TEAMTEXTEND - TEAMTEXTAT + 1] = {};
    std::memcpy(text, record + TEAMTEXTAT, TEAMTEXTEND - TEAMTEXTAT);
    std::snprintf(out, size, "%s", text);
}

void holdername(uint16_t key, char* out, size_t size)
{
    if (!VIEW_keynamesplayer(key)) return;
    // Created players are handled before the roster look-up, which is reached only with keys below
    // the file's player count.
    if (key & ROSTER_CREATEDKEY) {
        std::snprintf(out, size, "%s", VIEW_CREATEDPLAYER);
        return;
    }
    char name[PLAYER_NAMEBYTES + 1];
    ROSTER_playername(ROSTER_getplayer(key), name);
    std::snprintf(out, size, "%s", name);
}

} // namespace

bool VIEW_keynamesplayer(uint16_t key)
{
    // The two reserved keys are refused first. A created key is then judged by its remaining bits,
    // any other by the player count in the roster header; with no header it names nobody.
    if (key == ROSTER_NOKEY || key == ROSTER_DELETEDKEY) return false;
    if (key & ROSTER_CREATEDKEY) return (key & ~ROSTER_CREATEDKEY) < ROSTER_CREATEDPLAYERS;
    const RosterHeader* header = ROSTER_fileheader();
    return header != nullptr && key < header->players;
}

void VIEW_recordcell(int32_t row, int32_t column, bool ingame, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (row < 0 || row >= VIEW_RECORDS || RECORD_mapalltime() == nullptr) return;
    uint32_t index = static_cast<uint32_t>(row);
    switch (column) {
    case 0:
        std::snprintf(out, size, "%s", VIEW_recordnames[row]);
        break;
    case 1:
        // The value is read as signed 16 bits, so a stored 0xFFFF shows as -1. Only indices below
        // RECORD_YARDAGE get the unit.
        std::snprintf(out, size, "%d%s", static_cast<int>(static_cast<int16_t>(RECORD_value(index))),
                      index < RECORD_YARDAGE ? " YDS" : "");
        break;
    case 2:
        if (ingame) {
            char holder[RECORD_HOLDERBYTES + 1];
            RECORD_holder(index, holder);
            std::snprintf(out, size, "%s", holder);
        } else {
            teamtext(RECORD_team(index), out, size);
        }
        break;
    case 3:
        if (ingame) holdername(RECORD_key(index), out, size);
        break;
    default:
        break;
    }
}

void VIEW_recordcard(int32_t row, int32_t line, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (row < 0 || row >= VIEW_RECORDS || RECORD_mapalltime() == nullptr) return;
    uint16_t key = RECORD_key(static_cast<uint32_t>(row));
    // True only for a player in the roster file, since the jersey number is read from his record;
    // a created player's number line stays blank.
    bool player = VIEW_keynamesplayer(key) && !(key & ROSTER_CREATEDKEY);
    switch (line) {
    case 0:
        if (player) std::snprintf(out, size, "#%u", ROSTER_getplayer(key)->bytes[PLAYER_JERSEY]);
        break;
    case 1:
        holdername(key, out, size);
        break;
    case 2:
        VIEW_recordcell(row, 0, false, out, size);
        break;
    case 3:
        VIEW_recordcell(row, 1, false, out, size);
        break;
    case 4:
        VIEW_recordcell(row, 2, false, out, size);
        break;
    default:
        break;
    }
}
