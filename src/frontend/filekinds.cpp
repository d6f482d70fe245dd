// The nine kinds of save file: their layouts and slots, how a listed file's
// kind is recognised, names of new files (filtered, defaulted and made
// unique), and the load and save flows with their prompts and result boxes.
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"

#include "frontend/controls.h"
#include "frontend/frontend.h"
#include "frontend/menu.h"
#include "frontend/usersettings.h"
#include "game/replay.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "host/hostfs.h"
#include "league/record.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/report.h"

#include <cstdio>
#include <cstring>

namespace {

// The franchise layout is the front end's own; the others are the store's.
const SaveChunkSpec FRANCHISE_CHUNKS[] = {
    {"FRAN", 7064, 0, nullptr, nullptr, nullptr, 0},  {"SEAS", 2944, 0, nullptr, nullptr, nullptr, 0},
    {"STAT", 52368, 0, nullptr, nullptr, nullptr, 0}, {"ROST", 5208, 0, nullptr, nullptr, nullptr, 0},
    {"CREA", 6912, 0, nullptr, nullptr, nullptr, 0},  {"SINJ", 484, 0, nullptr, nullptr, nullptr, 0},
    {"DATE", 4, 0, nullptr, nullptr, nullptr, 0}};
// The 7 matches the number of entries in FRANCHISE_CHUNKS; a chunk added there must be counted
// here too.
const SaveFileDescriptor FRANCHISE = {0, 7, nullptr, nullptr, FRANCHISE_CHUNKS};

// The table below is indexed by kind number, like FE_chunksets and FE_saveslots, so the three must
// keep the same order. The tag's last character, '0', is the counter that FE_uniquename raises,
// which is why only the first three letters identify a kind.
struct KindText {
    const char* name;
    const char* tag; // the extension is its first three letters
};
constexpr KindText KINDS[FE_FILEKINDS] = {{"SEASON", "SEA0"},     {"FRANCHISE", "FRA0"},  {"FANTASY DRAFT", "DFT0"},
                                          {"TOURNAMENT", "TRN0"}, {"SETTINGS", "STG0"},   {"PLAYBOOK PROFILE", "PRO0"},
                                          {"REPLAY", "IRS0"},     {"SAVED GAME", "SAV0"}, {"CUSTOM TEAM", "TEM0"}};
// The extensions in the order they are tried.
constexpr int32_t TRYORDER[FE_FILEKINDS] = {0, 1, 3, 2, 4, 5, 7, 6, 8};
// Fifteen characters and the terminator fill the array exactly, so copying sizeof FIXEDNAME bytes
// also ends the string.
constexpr char FIXEDNAME[16] = "KORVAK '99 FILE";
// The second line of the overwrite warning in FE_loadfile. Index 1 is null because a franchise has
// a two-line text of its own there.
constexpr const char* LEAGUELINE[4] = {"THE CURRENT SEASON.", nullptr, "THE CURRENT FANTASY",
                                       "THE CURRENT TOURNAMENT."};

// Load flags of the store: the settings store their checksum.
constexpr uint32_t SETTINGSLOAD = 3;
constexpr uint32_t FILELOAD = 2;
// The message-box flag that makes the second button the one chosen at first.
constexpr uint16_t SECONDBUTTON = 0x1;
constexpr uint16_t LEAGUESAVEDSTATE = 3;
// The one write result that FE_saveresultbox reports as FE_FILEWRITEFAILED; other failures become
// FE_FILEFAILED.
constexpr int32_t WRITECODE5 = 5;
constexpr int32_t SAVINGEVENT = 38; // told to the screen before a save

uint8_t devicebusy = 0;

bool interactive(const DeviceSession* session)
{
    return (session->flags & SAVE_SESSIONINTERACTIVE) != 0;
}

// Converts ASCII letters only and leaves other characters as they are, whatever the locale.
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

void frames(int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        FE_frame();
}

// A box of up to three lines and one or two buttons; the index chosen.
int32_t ask(const char* a, const char* b, const char* c, const char* first, const char* second = nullptr,
            uint16_t flags = 0)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = a;
    box.lines[1] = b;
    box.lines[2] = c;
    box.buttons[0] = first;
    box.buttons[1] = second;
    box.flags = flags;
    return MENU_messagebox(&box);
}

// A franchise counts as active even when SEAS_activeleague gives 0, so both are asked.
bool leagueactive()
{
    return SEAS_activeleague() != 0 || SEAS_getfranchise() != nullptr;
}

// The slot a kind's file lives in: a fresh empty image replaces a failed one.
void freshimage(int32_t kind)
{
    // The old slot number is kept because the loop below uses it to find the other kinds that
    // shared the freed image.
    int16_t slot = FE_saveslots[kind];
    if (slot >= 0) SAVE_freeimage(slot);
    int16_t fresh = SAVE_createimage(FE_chunksets[kind]);
    // Kinds 0, 2 and 3 have the same layout and move together: if all three held slot 4 and the
    // new image is 6, all three become 6. At the start all slots are -1, so the first season image
    // serves the draft and tournament as well, while the franchise, with another layout, stays at
    // -1.
    for (int32_t k = 0; k < static_cast<int32_t>(FE_FILEKINDS); k++)
        if (FE_saveslots[k] == slot && FE_chunksets[k] == FE_chunksets[kind]) FE_saveslots[k] = fresh;
    FE_saveslots[kind] = fresh;
}

// The entries stay with the store and the session holds just their count; the flag records that
// there is a list for FE_closedevice to free.
void readlist(DeviceSession* session)
{
    session->filecount = SAVE_listfiles();
    session->flags |= SAVE_SESSIONLIST;
}

// The counter character after c: 0-9, then A-Z; 0 after 'Z'.
char nextcounter(char c)
{
    if (c >= '0' && c < '9') return static_cast<char>(c + 1);
    if (c == '9') return 'A';
    if (c >= 'A' && c < 'Z') return static_cast<char>(c + 1);
    return 0;
}

// Lower-case letters are refused here, so FE_filtername raises them to capitals before it asks.
bool legal(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == ',' || c == '\'' ||
           c == '-';
}

// Declared early because FE_savefile calls it, while its body stands at the end and uses the
// public functions between.
int32_t savedata(DeviceSession* session, int32_t kind, const char* name, int32_t target);

// name (cut to FE_NAMECHARS), '.' and the kind's tag into SAVE_NAMECHARS bytes.
void joinname(char* out, const char* name, int32_t kind)
{
    char tag[8];
    FE_kindtag(tag, kind);
    // The name is measured against FE_namelimit, so dot, tag and terminator still fit behind it.
    // "MY TEAM" with kind 8 becomes "MY TEAM.TEM0".
    size_t n = strnlen(name, FE_namelimit());
    std::memcpy(out, name, n);
    out[n] = '.';
    size_t t = std::strlen(tag);
    std::memcpy(out + n + 1, tag, t + 1);
}

} // namespace

// Seasons, drafts and tournaments point at the same descriptor, and freshimage compares these
// pointers to decide which kinds share a slot.
const SaveFileDescriptor* const FE_chunksets[FE_FILEKINDS] = {
    &SAVE_seasonlayout,  &FRANCHISE,         &SAVE_seasonlayout,    &SAVE_seasonlayout,    &SAVE_settingslayout,
    &SAVE_profilelayout, &SAVE_replaylayout, &SAVE_savedgamelayout, &SAVE_customteamlayout};
// -1 means that no image exists yet; FE_loadfile and savedata create one when they first need it.
int16_t FE_saveslots[FE_FILEKINDS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
int16_t FE_saveslot = -1;
int8_t FE_unsavedkinds[5] = {-1, -1, -1, -1, -1};

// Tells a file's kind from its name alone; the contents are not read. The result is -1 for a null
// entry, a name without a dot, too short an extension or an unknown one.
int32_t FE_filekind(const SaveFileEntry* entry)
{
    if (entry == nullptr) return -1;
    // The settings file has a fixed name, so the whole label is compared before any extension is
    // looked for.
    if (std::strncmp(entry->label, FE_SETTINGSNAME, sizeof entry->label) == 0) return FE_KIND_SETTINGS;
    size_t length = strnlen(entry->label, SAVE_NAMECHARS);
    const char* dot = static_cast<const char*>(std::memchr(entry->label, '.', length));
    if (dot == nullptr) return -1;
    // Counts the characters after the dot within the label, so dot[1] to dot[3] are not read
    // beyond it. "A.SE" has length 4 and leaves 2, which is too few.
    size_t left = length - static_cast<size_t>(dot + 1 - entry->label);
    if (left < 3) return -1;
    // No two tags begin with the same three letters, so at most one kind can match. "X.SEA0" and
    // "x.seaB" both give kind 0, as the fourth character is not compared.
    for (int32_t kind : TRYORDER) {
        const char* tag = KINDS[kind].tag;
        if (upper(dot[1]) == tag[0] && upper(dot[2]) == tag[1] && upper(dot[3]) == tag[2]) return kind;
    }
    return -1;
}

// Accepts the -1 of FE_filekind and other numbers out of range, which give the general name, so a
// caller can print the result without a test.
const char* FE_kindname(int32_t kind)
{
    return kind >= 0 && kind < static_cast<int32_t>(FE_FILEKINDS) ? KINDS[kind].name : "DATA FILE";
}

// Cuts the name to size - 1 characters and ends it: with size 5, "SEASON" becomes "SEAS". With
// size 0 nothing is written.
void FE_filekindname(const SaveFileEntry* entry, char* buffer, uint32_t size)
{
    if (size == 0) return;
    const char* name = FE_kindname(FE_filekind(entry));
    size_t n = strnlen(name, size - 1);
    std::memcpy(buffer, name, n);
    buffer[n] = 0;
}

// Copies the label up to its first dot, or whole if it has none. The entry must not be null, and
// the buffer needs room for SAVE_NAMECHARS bytes.
void FE_filebasename(const SaveFileEntry* entry, char* buffer)
{
    size_t n = strnlen(entry->label, SAVE_NAMECHARS - 1);
    const char* dot = static_cast<const char*>(std::memchr(entry->label, '.', n));
    if (dot) n = static_cast<size_t>(dot - entry->label);
    std::memcpy(buffer, entry->label, n);
    buffer[n] = 0;
}

// A label may fill its field without a terminator, so the copy is bounded and ended here. The
// buffer needs SAVE_NAMECHARS bytes.
void FE_filelabel(const SaveFileEntry* entry, char* buffer)
{
    size_t n = strnlen(entry->label, SAVE_NAMECHARS - 1);
    std::memcpy(buffer, entry->label, n);
    buffer[n] = 0;
}

// Returns 1 if the list was already there and 0 if it was not, even when this call has just read
// it. The count itself is in session->filecount.
int32_t FE_devicefilecount(DeviceSession* session, int32_t read)
{
    if (session->flags & SAVE_SESSIONLIST) return 1;
    if (read) readlist(session);
    return 0;
}

// Reads the list first if needed, so filecount is valid before the index is checked against it. An
// index out of range gives -1, the same answer as an unknown kind.
int32_t FE_filekindat(DeviceSession* session, int32_t index)
{
    FE_devicefilecount(session, 1);
    if (index < 0 || index >= session->filecount) return -1;
    return FE_filekind(SAVE_fileentry(index));
}

// n counts from 0 among the files of the kind: if files 1, 4 and 6 match, n = 1 returns 4.
// FE_KIND_ANY matches all files, unknown ones included.
int32_t FE_findfile(DeviceSession* session, int32_t kind, int32_t n)
{
    FE_devicefilecount(session, 1);
    for (int32_t i = 0; i < session->filecount; i++) {
        if (kind != FE_KIND_ANY && FE_filekindat(session, i) != kind) continue;
        // Only matching files reach this line, so n falls by one for each match and is 0 at the
        // one wanted.
        if (n-- == 0) return i;
    }
    return FE_NOFILE;
}

// Compares the whole name with its extension, so two kinds may use the same base name.
// FE_uniquename relies on this answer.
int32_t FE_fileexists(DeviceSession* session, const char* name)
{
    FE_devicefilecount(session, 1);
    for (int32_t i = 0; i < session->filecount; i++) {
        const SaveFileEntry* entry = SAVE_fileentry(i);
        if (entry && BYTES_iequal(entry->label, name)) return 1;
    }
    return 0;
}

// The buffer needs five bytes, four for the tag and one for the terminator. A kind out of range
// gives an empty string.
void FE_kindtag(char* buffer, int32_t kind)
{
    const char* tag = kind >= 0 && kind < static_cast<int32_t>(FE_FILEKINDS) ? KINDS[kind].tag : "";
    std::memcpy(buffer, tag, std::strlen(tag) + 1);
}

// Gives the longest base name whose full path still fits HOST_MAX_PATH, capped at FE_NAMECHARS. A
// long save folder shortens it, down to 0.
uint32_t FE_namelimit()
{
    uint32_t folder = static_cast<uint32_t>(strnlen(save_folder(), HOST_MAX_PATH));
    // Five of the reserved characters are the dot and the four-character tag that joinname
    // appends.
    uint32_t room = HOST_MAX_PATH - 1 - 5;
    // The comparison comes before the subtraction because the values are unsigned: a folder longer
    // than the room would otherwise wrap round to a huge limit.
    room = folder < room ? room - folder : 0;
    return room < FE_NAMECHARS ? room : FE_NAMECHARS;
}

// Turns any text into a name that joinname can take: capitals, '-' for each character that is not
// allowed, and cut to the limit. "a..b" becomes "A.-B", and null or empty text gives an empty
// name. The output needs the limit plus one byte for the terminator.
void FE_filtername(const char* text, char* out)
{
    uint32_t n = 0;
    uint32_t limit = FE_namelimit();
    for (; text && text[n] && n < limit; n++) {
        char c = upper(text[n]);
        if (!legal(c)) c = '-';
        // A dot at the start or straight after another dot is replaced. The test looks at out, not
        // text, so it judges the dots actually kept.
        if (c == '.' && (n == 0 || out[n - 1] == '.')) c = '-';
        out[n] = c;
    }
    // The tag's '.' follows: no ".." at the end either.
    if (n > 0 && out[n - 1] == '.') out[n - 1] = '-';
    out[n] = 0;
}

// Builds a name from the state of the kind in play and appends the tag; week and round are stored
// from 0 and shown from 1. A custom season in week 2 gives "KRVK99 CUST WK 3.SEA0". The name may
// already exist, so savedata passes it through FE_uniquename.
void FE_defaultfilename(char* buffer, int32_t kind)
{
    char name[SAVE_NAMECHARS] = {};
    uint8_t week = SEAS_week();
    switch (kind) {
    case FE_KIND_SEASON:
        std::snprintf(name, sizeof name, "KRVK99 %sWK %u", SEAS_customseason() ? "CUST " : "", week + 1u);
        break;
    case FE_KIND_DRAFT:
        std::snprintf(name, sizeof name, "KRVK99 WK %u", week + 1u);
        break;
    case FE_KIND_FRANCHISE:
        if (SEAS_seasonended())
            std::snprintf(name, sizeof name, "KRVK99 YR %uSEASEND", SEAS_franchiseyear() + 1u);
        else
            std::snprintf(name, sizeof name, "KRVK99 YR %uWK%u", SEAS_franchiseyear() + 2u, week + 1u);
        break;
    case FE_KIND_TOURNAMENT:
        std::snprintf(name, sizeof name, "KRVK99 RND %u", TOUR_round() + 1u);
        break;
    case FE_KIND_SAVEDGAME: {
        char text[SAVE_NAMECHARS];
        // Each team name is limited to 100 characters here, and the filter then cuts the whole to
        // the name limit, so the second team may be shortened.
        std::snprintf(text, sizeof text, "EXHIB, %.100s VS %.100s", ROSTER_teamname(GAME_setup.teams[0]),
                      ROSTER_teamname(GAME_setup.teams[1]));
        FE_filtername(text, name);
        break;
    }
    case FE_KIND_CUSTOMTEAM:
        FE_filtername(TEAM_customname(), name);
        break;
    default:
        std::memcpy(name, FIXEDNAME, sizeof FIXEDNAME);
        break;
    }
    // A custom team without a name filters to nothing, and a file must not begin with its
    // extension, so the fixed name steps in.
    if (name[0] == 0) std::memcpy(name, FIXEDNAME, sizeof FIXEDNAME);
    joinname(buffer, name, kind);
}

// Changes one character of the name in place until no listed file has it. Returns false when the
// counter runs out, and the name then stands at the last one tried.
bool FE_uniquename(DeviceSession* session, char* name)
{
    size_t length = strnlen(name, SAVE_NAMECHARS - 1);
    const char* dot = std::strrchr(name, '.');
    char* counter = nullptr;
    // The sum is simply dot, reached through name to get a pointer that may be written. The search
    // starts at the last dot, so a '0' in the base name is not taken for the counter.
    if (dot) counter = std::strchr(name + (dot - name), '0');
    // Without a '0' after the dot the last character serves as the counter; an empty name has none
    // and fails.
    if (counter == nullptr) counter = length ? name + length - 1 : nullptr;
    if (counter == nullptr) return false;
    // "X.SEA0" goes on to "X.SEA1", after 9 to "X.SEAA" and at last to "X.SEAZ", 36 names in all,
    // so the loop must end.
    while (FE_fileexists(session, name)) {
        char next = nextcounter(upper(*counter));
        if (next == 0) return false;
        *counter = next;
    }
    return true;
}

uint8_t* FE_saveimage(int16_t slot)
{
    return SAVE_image(slot);
}

// 0 means yes: the kind has something to save, and 2 means it has not, so callers compare with 0.
// Settings answer 2 because FE_savefile sends them to their own routine before this is asked.
int32_t FE_hasunsaveddata(int32_t kind)
{
    constexpr int32_t HAS = 0, NONE = 2;
    uint16_t league = SEAS_activeleague();
    bool active = false;
    switch (kind) {
    case FE_KIND_SEASON:
        active = league == SEAS_MARKSEASON && SEAS_getfranchise() == nullptr;
        break;
    case FE_KIND_FRANCHISE:
        active = SEAS_getfranchise() != nullptr;
        break;
    case FE_KIND_DRAFT:
        active = league == SEAS_MARKFANTASY;
        break;
    case FE_KIND_TOURNAMENT:
        active = league == SEAS_MARKTOURNAMENT;
        break;
    case FE_KIND_CUSTOMTEAM:
        return TEAM_customactive() ? HAS : NONE;
    case FE_KIND_PROFILE:
    case FE_KIND_REPLAY:
    case FE_KIND_SAVEDGAME:
        return HAS;
    default:
        return NONE;
    }
    // A league kind must be the one in play, in the saved state of the statistics, and have an
    // image that has changed; a league already saved answers NONE.
    if (!active || STAT_leaguemode() != LEAGUESAVEDSTATE) return NONE;
    return SAVE_changed(FE_saveslots[kind]) ? HAS : NONE;
}

// Shows the outcome and turns it into the FE_FILE result that the flow returns. written is
// normally the store's result, but savedata also passes FE_FILENOSPACE, before anything is
// written.
int32_t FE_saveresultbox(const char* name, int32_t kind, int32_t written)
{
    (void)name;
    const char* kindname = FE_kindname(kind);
    if (written == SAVE_DONE) {
        ask(kindname, "SAVED CORRECTLY.", nullptr, "OK");
        return FE_FILEDONE;
    }
    if (written == FE_FILENOSPACE) {
        char line[48];
        std::snprintf(line, sizeof line, "TO SAVE A %s", kindname);
        ask(" ", "NOT ENOUGH FREE SPACE", line, "OK");
        ask("PLEASE DELETE NOTES", "OR SELECT ANOTHER", "CONTROLLER PAK.", "OK");
        return FE_FILENOSPACE;
    }
    ask("SAVE FAILED. UNABLE TO", "SAVE FILE.", " ", "OK");
    return written == WRITECODE5 ? FE_FILEWRITEFAILED : FE_FILEFAILED;
}

// Runs in a fixed order: warn, clear the league markers, read into the kind's slot, then hand the
// image to the module that owns the data. A session that is not interactive gets the same results
// without boxes or overlay.
int32_t FE_loadfile(DeviceSession* session, int32_t index)
{
    bool asks = interactive(session);
    int32_t kind = FE_filekindat(session, index);
    if (kind >= 0 && kind <= static_cast<int32_t>(FE_KIND_TOURNAMENT) && asks && leagueactive()) {
        uint16_t league = SEAS_activeleague();
        const char* line2 = SEAS_getfranchise()             ? "ANY UNSAVED FRANCHISE"
                            : league == SEAS_MARKTOURNAMENT ? LEAGUELINE[3]
                            : league == SEAS_MARKFANTASY    ? LEAGUELINE[2]
                                                            : LEAGUELINE[0];
        const char* line3 = SEAS_getfranchise() ? "INFORMATION." : nullptr;
        // Anything but the first button refuses the load, and nothing has been changed up to here.
        if (ask("WARNING.  THIS WILL ERASE", line2, line3, "CONTINUE", "CANCEL", SECONDBUTTON) != 0)
            return FE_FILEREFUSED;
    }
    if (kind < 0) {
        if (asks) ask("CAN'T LOAD", "THIS FILE.", nullptr, "OK");
        return FE_FILEREFUSED;
    }
    bool league = kind <= static_cast<int32_t>(FE_KIND_TOURNAMENT) && kind != FE_KIND_FRANCHISE;
    if (kind <= static_cast<int32_t>(FE_KIND_TOURNAMENT)) {
        // From here the league in play is given up: its markers are cleared before the read, and a
        // failed read does not bring them back.
        SEAS_clearmarkers();
        if (asks) {
            FE_openoverlay();
            FE_frame();
        }
    }
    // The read needs an image to fill, and a kind not used before has none.
    if (FE_saveslots[kind] < 0) freshimage(kind);
    int32_t read = SAVE_readfile(SAVE_fileentry(index), FE_saveslots[kind], FE_chunksets[kind],
                                 kind == FE_KIND_SETTINGS ? SETTINGSLOAD : FILELOAD);
    if (kind <= static_cast<int32_t>(FE_KIND_TOURNAMENT) && asks) {
        FE_closeoverlay();
        frames(2);
    }
    if (read != SAVE_DONE) {
        // The game never runs on half-read data: the kind starts afresh.
        freshimage(kind);
        // Settings are needed even without a file, so a failed read resets the records and
        // settings and applies them at once instead of leaving them half changed.
        if (kind == FE_KIND_SETTINGS) {
            RECORD_resetalltime();
            FE_resetsettings();
            FE_loadsettings();
            FE_applysettings();
            FE_clearcodes();
        }
        if (asks) ask("LOAD FAILED. UNABLE TO", "READ FILE.", nullptr, "OK");
        return FE_FILEFAILED;
    }
    bool checked = true;
    if (league) {
        // A league record that fails its checks is not kept in the slot.
        if (SEAS_load(FE_saveslots[kind]) == 0) {
            freshimage(kind);
            if (asks) ask("LOAD FAILED. UNABLE TO", "READ FILE.", nullptr, "OK");
            return FE_FILEFAILED;
        }
        // Season kinds keep a saved game in the same image as the league record, matching the two
        // writes in savedata; the league must load first, as its failure ends the flow.
        GAME_loadsavedgame(FE_saveslots[kind]);
    } else if (kind == FE_KIND_FRANCHISE) {
        GAME_loadsavedgame(FE_saveslots[kind]);
    } else if (kind == FE_KIND_SETTINGS) {
        FE_loadsettings();
        FE_applysettings();
    } else if (kind == FE_KIND_SAVEDGAME) {
        GAME_loadsavedgame(FE_saveslots[kind]);
        // The only check whose failure reaches the test of checked below; the others return on
        // their own.
        checked = GAME_checksavedgame() != 0;
    } else if (kind == FE_KIND_REPLAY) {
        // A recording its viewer would refuse is refused here, where the
        // user can be told.
        if (!REPLAY_checkfile(SAVE_chunkdata("IRSV", FE_saveslots[kind]), REPLAY_FILEBYTES)) {
            freshimage(kind);
            if (asks) ask("LOAD FAILED. UNABLE TO", "READ FILE.", nullptr, "OK");
            return FE_FILEFAILED;
        }
    }
    if (!checked) {
        if (asks && SEAS_getfranchise())
            ask("A CUSTOM TEAM INVOLVED IN THE EXHIBITION", "GAME HAS BEEN DELETED OR MODIFIED IN A",
                "WAY THAT HAS INVALIDATED THE SAVED GAME.", "OK");
        return FE_FILEFAILED;
    }
    // A profile is checked by its store after the read, which may still refuse
    // it: the profile screen tells the outcome itself.
    if (asks && kind != FE_KIND_PROFILE) ask(FE_kindname(kind), "LOADED CORRECTLY.", nullptr, "OK");
    if (SEAS_activeleague() == SEAS_MARKTOURNAMENT) TOUR_setstartflags();
    return FE_FILEDONE;
}

// The way in for saving any kind. The device's status is examined once per session:
// SAVE_SESSIONOPEN skips that step until FE_closedevice clears the flag. target is the list index
// of a file to overwrite; any index outside the list means a new file.
int32_t FE_savefile(DeviceSession* session, int32_t kind, const char* name, int32_t target)
{
    if (!(session->flags & SAVE_SESSIONOPEN)) {
        SAVE_updatestatus(session);
        // The prompt is shown to interactive sessions only; its answer 0 refreshes the device, and
        // the status is read again so that the test below sees the new one.
        if (session->status == SAVE_DAMAGED && interactive(session) && SAVE_damagedprompt(session) == 0) {
            SAVE_refreshdevice();
            SAVE_updatestatus(session);
        }
        session->flags |= SAVE_SESSIONOPEN;
    }
    FE_devicefilecount(session, 1);
    // A device still in trouble saves nothing; 0 would read as saved.
    if (session->status == SAVE_NODEVICE || session->status == SAVE_DAMAGED) return FE_FILEFAILED;
    // Keeps kind within the tables that savedata indexes without a further test.
    if (kind < 0 || kind >= FE_KIND_ANY) return FE_FILEREFUSED;
    if (kind == FE_KIND_SETTINGS) return FE_savesettingsfile(session, interactive(session) ? 1 : 0);
    return savedata(session, kind, name, target);
}

// Writes under the one fixed name, without the overwrite question or the search for a free name.
// FE_savesettings comes first, before the image is written out.
int32_t FE_savesettingsfile(DeviceSession* session, int32_t asks)
{
    FE_savesettings();
    if (asks) {
        FE_openoverlay();
        FE_frame();
    }
    SaveWriteRequest request;
    SAVE_initrequest(&request, FE_SETTINGSNAME, FE_saveslots[FE_KIND_SETTINGS]);
    int32_t written = SAVE_writefile(&request, FE_chunksets[FE_KIND_SETTINGS], 0);
    // A silent save ends here: no overlay was opened, so none is closed, and no result box
    // appears.
    if (!asks) return written == SAVE_DONE ? FE_FILEDONE : FE_FILEFAILED;
    (void)session;
    FE_closeoverlay();
    frames(2);
    return FE_saveresultbox(FE_SETTINGSNAME, FE_KIND_SETTINGS, written);
}

// The list is freed only if this session read it. Clearing the flags makes the next save examine
// the device again and the next query read a new list; the interactive flag is kept.
void FE_closedevice(DeviceSession* session)
{
    if (session->flags & SAVE_SESSIONLIST) SAVE_freelist();
    session->flags &= static_cast<uint8_t>(~(SAVE_SESSIONLIST | SAVE_SESSIONOPEN | SAVE_SESSIONREINSERTED));
    devicebusy = 0;
}

namespace {

// The save flow of kinds 0-3 and 5-8.
int32_t savedata(DeviceSession* session, int32_t kind, const char* name, int32_t target)
{
    bool asks = interactive(session);
    if (FE_hasunsaveddata(kind) != 0) {
        char line[40];
        std::snprintf(line, sizeof line, "NO %s", FE_kindname(kind));
        ask(line, "DATA TO SAVE.", nullptr, "OK");
        return FE_FILEREFUSED;
    }
    UI_expireevents();
    // The current screen, if it has a run routine, hears of the save before the image is filled
    // and written.
    if (const ScreenDescriptor* screen = SCREEN_current(); screen && screen->run)
        screen->run(SCREEN_workarea(), UI_focus(), SAVINGEVENT);

    int16_t slot = FE_saveslots[kind];
    if (slot < 0) {
        freshimage(kind);
        slot = FE_saveslots[kind];
    }
    // Season kinds save the league and the game, the franchise and the exhibition game only the
    // latter. Profile, replay and custom team are written just as their image stands.
    if (kind <= static_cast<int32_t>(FE_KIND_TOURNAMENT) && kind != FE_KIND_FRANCHISE) {
        SEAS_save();
        GAME_writesavedgame(GAME_savedgamebuffer(), slot);
    } else if (kind == FE_KIND_FRANCHISE || kind == FE_KIND_SAVEDGAME) {
        GAME_writesavedgame(GAME_savedgamebuffer(), slot);
    }

    char file[SAVE_NAMECHARS] = {};
    // A target outside the list leaves old null, which selects the path for a new file.
    const SaveFileEntry* old = target >= 0 && target < session->filecount ? SAVE_fileentry(target) : nullptr;
    if (old) {
        if (ask("DO YOU REALLY WANT TO", "OVERWRITE THIS FILE?", nullptr, "CONTINUE", "CANCEL", SECONDBUTTON) != 0)
            return FE_FILEREFUSED;
        // The file keeps its name; the write replaces it whole.
        FE_filelabel(old, file);
    } else {
        // Asked for new files only, before a name is built, so a full device leads to the space
        // message without a write.
        if (SAVE_imageblocks(slot) > SAVE_freeblocks()) return FE_saveresultbox(nullptr, kind, FE_FILENOSPACE);
        if (name) {
            char filtered[SAVE_NAMECHARS];
            FE_filtername(name, filtered);
            joinname(file, filtered, kind);
        } else {
            FE_defaultfilename(file, kind);
        }
        // All counters taken is reported as a failed save, and no existing file is overwritten.
        if (!FE_uniquename(session, file)) return FE_saveresultbox(file, kind, SAVE_FAILED);
    }
    if (asks) {
        FE_openoverlay();
        FE_frame();
    }
    SaveWriteRequest request;
    SAVE_initrequest(&request, file, slot);
    int32_t written = SAVE_writefile(&request, FE_chunksets[kind], 0);
    if (asks) {
        FE_closeoverlay();
        frames(2);
    }
    return FE_saveresultbox(file, kind, written);
}

} // namespace
