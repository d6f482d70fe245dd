// User and playbook profiles: up to four in memory, each its saved form of
// 3,972 bytes read through named offsets; their files, and applying them to
// team records and freshly read playbooks.
#pragma once

#include <cstdint>

struct DeviceSession;
struct InGameTeam;

constexpr uint32_t PROF_BYTES = 3972;
constexpr uint32_t PROF_MAX = 4;

// Offsets of a profile's saved form (also the "USPR" chunk).
constexpr uint32_t PROF_NAMEAT = 0;
constexpr uint32_t PROF_NAMEBYTES = 11;
constexpr uint32_t PROF_NAMELETTERS = 9; // what the name entry lets a user type
constexpr uint32_t PROF_CUSTOMFLAGAT = 11;
constexpr uint32_t PROF_BOOKTEAMAT = 12; // u16
constexpr uint32_t PROF_SAVEDAT = 15;
constexpr uint32_t PROF_TEAMAT = 20;
constexpr uint32_t PROF_DEPTHMODEAT = 21;
constexpr uint32_t PROF_CUSTOMBASEAT = 22;
constexpr uint32_t PROF_CUSTOMCOUNTAT = 23;
constexpr uint32_t PROF_AUDIBLEPLAYSAT = 24;      // 9 × {i16 defence, i16 offence}
constexpr uint32_t PROF_AUDIBLEFORMATIONSAT = 60; // the same shape
constexpr uint32_t PROF_OFFSLOTSAT = 96;          // 550 values packed
constexpr uint32_t PROF_DEFSLOTSAT = 510;         // 275 values packed
constexpr uint32_t PROF_DEPTHAT = 717;            // 56 values packed
constexpr uint32_t PROF_PLAYSAT[2] = {762, 1674}; // offence, defence
constexpr uint32_t PROF_NODESAT = 2586;
constexpr uint32_t PROF_ENTRIESAT = 2684;
constexpr uint32_t PROF_RECORDSAT = 3860;

constexpr uint32_t PROF_PLAYBYTES = 38; // a SavedPlaySlot
constexpr uint32_t PROF_PLAYNAMEAT = 4;
constexpr uint32_t PROF_PLAYNAMEBYTES = 11;
constexpr uint32_t PROF_SAVEDPLAYS = 24;
constexpr uint32_t PROF_NODES = 49;
constexpr uint32_t PROF_ENTRIES = 588;
constexpr uint32_t PROF_RECORDBYTES = 112;
constexpr uint32_t PROF_GLOBALBOOK = 30;
constexpr uint8_t PROF_NOOWNER = 255;
constexpr uint16_t PROF_FULLPLAY = 0x8000;
constexpr uint16_t PROF_PASSPLAY = 0x2000;

// One profile: its saved form and nothing else.
struct UserProfile {
    uint8_t bytes[PROF_BYTES];
};

// ---- the store ------------------------------------------------------------------
// Start-up: every PLAYBOOK PROFILE file of the save folder, in file order, into
// the free memory slots until four are held.
void PROF_loadall();
int32_t PROF_count();
// The profile of a memory slot, null past the count.
UserProfile* PROF_get(int32_t slot);
// The user names of the profiles in memory (team select's offer).
void PROF_names(const char** names);
// A controller's choice at team select: the profile's owner becomes that
// controller (profile -1: the controller owns none).
void PROF_assign(int32_t controller, int32_t profile);
// Every owner byte free.
void PROF_clearslots();
uint8_t PROF_owner(int32_t slot);
int32_t PROF_countused();
// The profile a controller owns (slots searched from the last), or null.
UserProfile* PROF_findbyid(int32_t owner);
// Its game records (112 bytes) and opponent entry i of them, or null.
uint8_t* PROF_getrecord(int32_t owner);
uint8_t* PROF_recordentry(uint8_t* records, int32_t i);
// The playbook team of a memory slot (30 the global book), 30 for no profile.
uint16_t PROF_getteam(int32_t slot);
// Team select's binding: each side's first controller (in controller order)
// that owns a profile gives that side's team record its profile.
void PROF_bindsides();
// Moves each later profile one slot down; the owner bytes stay.
void PROF_remove(int32_t slot);

// ---- the current profile ----------------------------------------------------------
UserProfile* PROF_select(int32_t slot);
void PROF_deselect();
int32_t PROF_hascurrent();
UserProfile* PROF_current();
// The memory slot of the current profile, -1 none.
int32_t PROF_currentslot();
// Takes slot count (the caller checks the limit), zero-filled with empty
// plays and automatic depth charts, and makes it current.
UserProfile* PROF_new();
// Setters write the current profile and clear its saved flag.
void PROF_setname(const char* text);
void PROF_setcustomflag(uint8_t flag);
void PROF_setplaybook(uint16_t team);
void PROF_setteam(uint8_t team);
void PROF_setcustombase(uint8_t base);
void PROF_setcustomcount(uint8_t count);
uint8_t PROF_customflag();
uint16_t PROF_curplaybook();
uint8_t PROF_curteam();
uint8_t PROF_customcount();
uint8_t* PROF_customnodes();
uint8_t* PROF_customentries();
// Saved plays of the current profile: side 0 offence, 1 defence.
void PROF_resetplays();
void PROF_storeplay(int32_t side, int32_t slot, const uint8_t* source);
uint8_t* PROF_getplay(int32_t side, int32_t slot);
int32_t PROF_playempty(int32_t side, int32_t slot);
int32_t PROF_isunsaved(int32_t slot);
int32_t PROF_anyunsaved();

// Named reads of a profile's bytes.
const char* PROF_name(const UserProfile* p);
uint16_t PROF_bookteamof(const UserProfile* p);
const uint8_t* PROF_playof(const UserProfile* p, int32_t side, int32_t slot);

// ---- files ------------------------------------------------------------------------
// Saves a memory slot under its user name (filtered, ".PRO0" added).  replace,
// a list index or -1: the file the profile replaces, written over when it has
// the same name, else deleted only after the new file was written.  The
// file layer's result (0 saved); the saved flag is set only on success.
int32_t PROF_save(DeviceSession* session, int32_t slot, int32_t replace);
// Loads the n-th profile file of the session into a memory slot (slot count
// appends), through a scratch record checked before it replaces anything:
// 0 loaded, else the file layer's failure or PROF_DAMAGED for a damaged chunk.
constexpr int32_t PROF_DAMAGED = 5;
int32_t PROF_load(DeviceSession* session, int32_t slot, int32_t n);
// Puts a checked record into a memory slot (count or past it appends) and
// marks it saved.
void PROF_install(int32_t slot, const UserProfile& checked);
// Empties the store: no profiles, no owners, no current profile.
void PROF_resetstore();
// Repairs a profile that came from outside, one report per repair; the
// number of repairs.
int32_t PROF_check(UserProfile* p, int32_t slot);

// ---- packed 6-bit tables ------------------------------------------------------------
// Four values in three bytes (255 stored as 63); a short last group repeats the
// previous group's values in its spare places.
void PROF_pack(uint8_t* out, const uint8_t* const* values, uint32_t count);
void PROF_unpack(const uint8_t* in, uint8_t* const* values, uint32_t count);

// ---- applying a profile ----------------------------------------------------------
void PROF_applyaudibles(InGameTeam* team, int32_t slot);
void PROF_storesubs(const InGameTeam* team);
void PROF_applysubs(InGameTeam* team);
void PROF_applysubsingame(InGameTeam* team, int32_t slot);
uint8_t PROF_sidedepthmode(int32_t side);
// A book just read into a slot: the side's custom playbook and saved plays
// go into it (offence 1 for the offensive book).
void PROF_applyplaybook(uint8_t bookid, int32_t offence, uint8_t* image);
// The play editor's start: the records of every saved play of both sides'
// profiles, into the buffers the books point at.
void PROF_buildplays();
