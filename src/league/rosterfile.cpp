// Reading roster archives: the checks a file must pass before anything in it
// is used, and the walk over every rost*.dat that finds files by date.
#include "league/rosterint.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "platform/report.h"

#include <cctype>
#include <cstring>

static_assert(ROSTER_NAMEBYTES == DISC_NAMECHARS);

namespace {

constexpr uint32_t ROSTER_FILEPRIORITY = 100; // with the archive layer's synchronous reads
constexpr uint32_t DIR_OFFSET = 0;
constexpr uint32_t DIR_SIZE = 4;
constexpr uint32_t DIR_PACKED = 8;
constexpr uint32_t DIR_PACKEDMASK = 0x7FFFFFFF;
constexpr char ROSTER_NOTFOUND[] = "NOT FOUND";
constexpr char ROSTER_CANNOTOPEN[] = "CANNOT OPEN";

// Every entry must lie inside the file before the archive layer opens it: it
// takes a read past the end for a disc fault and asks the user to retry,
// where a damaged roster file is simply skipped.  The archive is read quietly
// for the same reason (packed data that do not expand to their size).
const char* roster_checkextent(const char* name)
{
    char path[ARC_PATHCHARS];
    FileHandle file = 0;
    if (!ARC_findpath(name, path)) return ROSTER_NOTFOUND;
    if (!FILE_opensync(path, FILE_MODE_READ, ROSTER_FILEPRIORITY, &file)) return ROSTER_CANNOTOPEN;
    int32_t size = FILE_sizesync(file, ROSTER_FILEPRIORITY);
    uint8_t directory[ROSTER_DIRECTORYBYTES];
    int32_t got = size >= static_cast<int32_t>(ROSTER_DIRECTORYBYTES)
                      ? FILE_readsync(file, 0, directory, ROSTER_DIRECTORYBYTES, ROSTER_FILEPRIORITY)
                      : 0;
    FILE_closesync(file, ROSTER_FILEPRIORITY);
    if (got != static_cast<int32_t>(ROSTER_DIRECTORYBYTES)) return "SHORT DIRECTORY";
    for (uint32_t entry = 0; entry < ROSTER_DIRECTORYBYTES / ARC_ENTRYBYTES; entry++) {
        const uint8_t* field = directory + entry * ARC_ENTRYBYTES;
        uint32_t bytes = BYTES_le32(field + DIR_SIZE);
        uint32_t packed = BYTES_le32(field + DIR_PACKED) & DIR_PACKEDMASK;
        if (packed != 0 && packed != bytes) bytes = packed;
        if (uint64_t{BYTES_le32(field + DIR_OFFSET)} + bytes > static_cast<uint64_t>(size)) return "ENTRY PAST THE END";
    }
    return nullptr;
}

// A key in a team record must name a record of the file, a created player,
// the deleted player or nobody.
bool roster_keyok(uint32_t key, uint32_t players)
{
    if (key == ROSTER_NOKEY || key == ROSTER_DELETEDKEY) return true;
    if (key & ROSTER_CREATEDKEY) return (key & ~uint32_t{ROSTER_CREATEDKEY}) < ROSTER_CREATEDPLAYERS;
    return key < players;
}

// The entry sizes, then the header's counts against them.
const char* roster_checkheader(ArchiveHandle archive, RosterFile* out)
{
    uint32_t teambytes = ARC_entrysize(archive, ROSTER_TEAMENTRY);
    uint32_t playerbytes = ARC_entrysize(archive, ROSTER_PLAYERENTRY);
    uint32_t headerbytes = ARC_entrysize(archive, ROSTER_HEADERENTRY);
    if (headerbytes < ROSTER_HEADERBYTES) return "SHORT HEADER";
    if (headerbytes > ROSTER_MAXHEADERBYTES) return "HEADER TOO LARGE";
    out->teamcount = teambytes / ROSTER_TEAMBYTES;
    if (out->teamcount == 0) return "NO TEAMS";
    if (out->teamcount > ROSTER_MAXTEAMS) return "TOO MANY TEAMS";
    if (playerbytes > ROSTER_MAXPLAYERS * ROSTER_PLAYERBYTES) return "TOO MANY PLAYERS";

    const uint8_t* header = ARC_getentry(archive, ROSTER_HEADERENTRY);
    if (!header) return "UNREADABLE HEADER";
    RosterHeader& h = out->header;
    h.date = BYTES_le32(header + ROSTERHDR_DATE);
    h.players = BYTES_le32(header + ROSTERHDR_PLAYERS);
    h.freeagents = static_cast<uint16_t>(BYTES_le16(header + ROSTERHDR_FREEAGENTS));
    h.firstfreeagent = BYTES_le32(header + ROSTERHDR_FIRSTFREEAGENT);
    ARC_release(archive, ROSTER_HEADERENTRY);

    if (uint64_t{h.players} * ROSTER_PLAYERBYTES > playerbytes) return "PLAYERS PAST ENTRY";
    if (uint64_t{h.firstfreeagent} + h.freeagents > h.players) return "FREE AGENTS PAST PLAYERS";
    return nullptr;
}

const char* roster_checkteams(const uint8_t* teams, const RosterFile* file)
{
    for (uint32_t team = 0; team < file->teamcount; team++) {
        const uint8_t* keys = teams + team * ROSTER_TEAMBYTES + TEAM_KEYS;
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
            if (!roster_keyok(BYTES_le16(keys + 2 * slot), file->header.players)) return "KEY PAST PLAYERS";
    }
    return nullptr;
}

const char* roster_check(ArchiveHandle archive, int32_t keep, RosterFile* out)
{
    if (const char* problem = roster_checkheader(archive, out)) return problem;

    const uint8_t* teams = keep ? ARC_pinentry(archive, ROSTER_TEAMENTRY) : ARC_getentry(archive, ROSTER_TEAMENTRY);
    if (!teams) return "UNREADABLE TEAMS";
    if (const char* problem = roster_checkteams(teams, out)) return problem;
    if (!keep) {
        ARC_release(archive, ROSTER_TEAMENTRY);
        return nullptr;
    }
    out->teams = teams;
    if (out->header.players) {
        out->players = ARC_pinentry(archive, ROSTER_PLAYERENTRY);
        if (!out->players) return "UNREADABLE PLAYERS";
    }
    return nullptr;
}

// Calls visit (name, date) for every usable roster file in the search roots.
// The open file counts with the current roster date and is not opened again.
template <typename Visit>
void roster_scan(const char* caller, Visit visit)
{
    int32_t count = FILE_findfiles(ROSTER_PATTERN, nullptr, 0);
    if (count <= 0) return;
    using Name = char[DISC_NAMECHARS];
    auto* names = static_cast<Name*>(MEM_alloc(0, static_cast<uint32_t>(count) * DISC_NAMECHARS));
    if (!names) {
        APP_report("%s - OUT OF MEMORY\n", caller);
        return;
    }
    int32_t found = FILE_findfiles(ROSTER_PATTERN, names, count);
    if (found > count) found = count;

    const RosterState& state = ROSTER_state;
    bool open = state.file.archive != ARC_NONE;
    for (int32_t i = 0; i < found; i++) {
        char* name = names[i];
        name[DISC_NAMECHARS - 1] = '\0';
        if (open && BYTES_iequal(name, state.names[state.name])) {
            visit(name, state.date);
            continue;
        }
        RosterFile file;
        if (ROSTER_readfile(name, 0, &file)) visit(name, file.header.date);
    }
    MEM_free(0, names);
}

// A damaged file is told in one line the first time a read refuses it: the
// scans of the folder pass over it again and again, and the file they pick
// instead is the one the game goes on with.
constexpr int32_t ROSTER_TOLDFILES = 8;
char roster_told[ROSTER_TOLDFILES][ROSTER_NAMEBYTES];
int32_t roster_toldcount = 0;

void roster_tell(const char* name)
{
    for (int32_t i = 0; i < roster_toldcount; i++)
        if (BYTES_iequal(roster_told[i], name)) return;
    if (roster_toldcount < ROSTER_TOLDFILES) {
        std::strncpy(roster_told[roster_toldcount], name, ROSTER_NAMEBYTES - 1);
        roster_toldcount++;
    }
    ARC_refusedfile(name, "the game goes on without it");
}

} // namespace

int32_t ROSTER_readfile(const char* name, int32_t keep, RosterFile* out)
{
    *out = RosterFile{ARC_NONE, nullptr, nullptr, 0, {}};
    if (const char* problem = roster_checkextent(name)) {
        APP_report("ROSTER_readfile - %s (%s)\n", problem, name);
        // A file that is not there, or cannot be opened, is not damaged.
        if (problem != ROSTER_NOTFOUND && problem != ROSTER_CANNOTOPEN) roster_tell(name);
        return 0;
    }
    ArchiveHandle archive = ARC_open(name, ROSTER_DIRECTORYBYTES);
    if (archive == ARC_NONE) {
        APP_report("ROSTER_readfile - CANNOT OPEN (%s)\n", name);
        return 0;
    }
    ARC_setquiet(archive);
    if (const char* problem = roster_check(archive, keep, out)) {
        APP_report("ROSTER_readfile - %s (%s)\n", problem, name);
        roster_tell(name);
        ARC_close(archive); // frees whatever was loaded
        *out = RosterFile{ARC_NONE, nullptr, nullptr, 0, {}};
        return 0;
    }
    if (keep)
        out->archive = archive;
    else
        ARC_close(archive);
    return 1;
}

void ROSTER_releasefile(RosterFile* file)
{
    if (file->archive == ARC_NONE) return;
    for (uint32_t entry = ROSTER_TEAMENTRY; entry <= ROSTER_HEADERENTRY; entry++)
        ARC_release(file->archive, entry);
    ARC_close(file->archive);
    *file = RosterFile{ARC_NONE, nullptr, nullptr, 0, {}};
}

uint32_t ROSTER_newestdate()
{
    uint32_t newest = 0;
    roster_scan("ROSTER_newestdate", [&](const char*, uint32_t date) {
        if (date > newest) newest = date;
    });
    return newest;
}

int32_t ROSTER_findbydate(uint32_t date, char* name)
{
    int32_t found = 0;
    roster_scan("ROSTER_findbydate", [&](const char* candidate, uint32_t candidatedate) {
        if (candidatedate != date) return;
        std::strncpy(name, candidate, ROSTER_NAMEBYTES - 1);
        name[ROSTER_NAMEBYTES - 1] = '\0';
        found = 1;
    });
    return found;
}
