// The roster module's shared state and its checked reading of roster archives.
#pragma once

#include "league/roster.h"
#include "platform/archive.h"
#include "platform/bytes.h"

#include <cstdint>

// One roster archive whose header, counts and keys passed the checks.
struct RosterFile {
    ArchiveHandle archive;  // ARC_NONE when not open
    const uint8_t* teams;   // the pinned team entry (kept files only)
    const uint8_t* players; // the pinned player entry (kept files only)
    uint32_t teamcount;
    RosterHeader header;
};

struct RosterState {
    RosterFile file;
    uint32_t date;                   // the current roster date: the open file's, or a save's after a switch
    char names[2][ROSTER_NAMEBYTES]; // the name buffer and the one a switch opens into
    uint8_t name;                    // which of the two is the name buffer
    char teamnames[ROSTER_MAXTEAMS][TEAM_NAMEBYTES + 1];
};

extern RosterState ROSTER_state;

// Opens the archive and checks it: 1 with out filled, else 0 (reported, and
// nothing stays open).  With keep the team and player entries stay pinned
// and the archive open; otherwise everything is released again.
int32_t ROSTER_readfile(const char* name, int32_t keep, RosterFile* out);
// Releases the entries and closes the archive of a kept file.
void ROSTER_releasefile(RosterFile* file);
