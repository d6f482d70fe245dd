// The disc file system: the program folder, the title disc, the path roots
// grouped into search lists over which files are looked up, the RETRY/CANCEL
// box through which every disc or file error is put to the user, and an
// open-file table with synchronous and queued reads and writes.
#pragma once

#include "host/hostfs.h"

#include <cstdint>

// Error codes of the operations (and of the box's text choice).
constexpr int32_t DISC_NOLABEL = -1; // a CD-ROM drive whose label cannot be read
constexpr int32_t DISC_NOMEDIA = -2;
constexpr int32_t DISC_NOMEMORY = -3;
constexpr int32_t DISC_OPENFAILED = -10;
constexpr int32_t DISC_CLOSEFAILED = -11;
constexpr int32_t DISC_DELETEFAILED = -12;
constexpr int32_t DISC_READFAILED = -20;
constexpr int32_t DISC_WRITEFAILED = -21;
constexpr int32_t DISC_SEEKFAILED = -24;

// Answers of the error box; every caller treats NOCHOICE like CANCEL.
constexpr int32_t DISC_RETRY = 4;
constexpr int32_t DISC_CANCEL = 2;
constexpr int32_t DISC_NOCHOICE = 5;

constexpr uint32_t DISC_FOLDERCHARS = 260; // the longest folder text
constexpr uint32_t DISC_NAMECHARS = 240;   // one name that FILE_findfiles stores
constexpr uint8_t DISC_NOROOT = 255;       // an empty list slot, a free file record
constexpr const char* DISC_TITLELABEL = "KORVAK99";

// ---- start and stop ----------------------------------------------------------

// Takes the program folder from the command line and makes it the current
// directory, looks for the title disc without asking for it, and allocates
// the tables.  0, or -3 when a table could not be allocated (nothing stays
// allocated then).
int32_t DISC_init(uint32_t roots, uint32_t lists, uint32_t files, uint32_t ops);
// Waits for the queued operations, closes the open files and frees the tables.  0.
int32_t DISC_shutdown();

// ---- folders and the title disc ------------------------------------------------

// The program folder with its trailing backslash ("" when the command line
// holds no backslash).
const char* FILE_programfolder();
// Heap copies (heap 0; null when out of memory) of the program folder without
// its drive, of the program's drive ("C:") and of the title disc's root ("D:\",
// or "" while the disc has not been found).  The caller frees them.
char* DISC_programpath();
char* DISC_programdrive();
char* DISC_discroot();
void DISC_setprogrampath(const char* text);

// Looks for a CD-ROM drive whose volume label equals the label, ignoring
// case.  0 when found (its root becomes the title disc's root), else
// DISC_NOMEDIA, or DISC_NOLABEL when the last CD-ROM drive examined had no
// readable label.  With the box switch on a missing disc is asked for with
// RETRY/CANCEL, and CANCEL ends the program.
int32_t DISC_findtitledisc(const char* label);

// ---- the error box -------------------------------------------------------------

// The box switch: 1 lets failures show the RETRY/CANCEL box, 0 makes them
// fail with their code.  The showing flag is 1 while a box is up.
uint8_t DISC_boxenabled();
void DISC_setboxenabled(uint8_t enabled);
uint8_t DISC_boxshowing();
void DISC_setboxshowing(uint8_t showing);

// The text the box shows for an error on a drive of that type.
const char* DISC_errortext(uint32_t drivetype, int32_t code);
// Asks RETRY or CANCEL: DISC_RETRY, DISC_CANCEL, or DISC_NOCHOICE.  An error
// met while a box is already up ends the program with its text.
int32_t DISC_errorbox(uint32_t drivetype, int32_t code);
// The game's own RETRY/CANCEL box, set by the program's top: DISC_RETRY,
// DISC_CANCEL or DISC_NOCHOICE, or DISC_NOGAMEBOX while the game cannot show
// a box of its own.  The system box is shown instead of it then, and while
// the hook is null.
constexpr int32_t DISC_NOGAMEBOX = -1;
extern int32_t (*DISC_gameboxhook)(const char* text);
// Ends the program after a CANCEL, with the text in the fatal box ("" for
// none); never returns to the caller.
[[noreturn]] void DISC_endprogram(const char* text);

// ---- path roots and search lists -----------------------------------------------

// A new root (a heap copy of the path): its index, or -3.
int32_t DISC_addroot(const char* path);
void DISC_removeroot(int32_t root);
// A new search list of that many root slots: its index, or -3.
int32_t DISC_createlist(uint32_t slots);
void DISC_destroylist(int32_t list);
// Puts the root in the list's first empty slot; roots are tried in slot order.
void DISC_listaddroot(int32_t list, int32_t root);
// Empties the slot that holds the root.
void DISC_listremoveroot(int32_t list, int32_t root);

// The root's path followed by the name, runs of backslashes made one (heap 0,
// the caller frees it); null for a bad root or without memory.
char* DISC_rootpath(int32_t root, const char* name);
// The system drive type of a root that starts with a drive letter, else 0.
uint32_t DISC_roottype(int32_t root);
// The root a path begins with (ignoring case), or DISC_NOROOT.
int32_t DISC_rootof(const char* path);
// 1 when the root holds a file of that name, else 0.
int32_t DISC_findonroot(int32_t root, const char* name);
// The first root of the list that holds a file of that name, or -10.
int32_t DISC_findinlist(int32_t list, const char* name);

// Counts the files that match the pattern under every root of the search
// lists, in order; the names (at most capacity of them, null names: none)
// are stored as they are found.  A list whose roots found nothing ends the
// walk.  The total count.
int32_t FILE_findfiles(const char* pattern, char (*names)[DISC_NAMECHARS], int32_t capacity);

// ---- open files ------------------------------------------------------------------
// File indexes in, negative codes on failure.  Access and disposition are the
// system's (HOST_GENERIC_*, HOST_CREATE_NEW .. HOST_TRUNCATE_EXISTING).  Every
// operation is tried with the box switch off; when it fails with the switch
// on, the box asks RETRY (try again) or CANCEL (the program ends).

int32_t DISC_openonroot(int32_t root, const char* name, uint32_t access, uint32_t disposition);
int32_t DISC_openinlist(int32_t list, const char* name, uint32_t access, uint32_t disposition);
int32_t DISC_open(const char* name, uint32_t access, uint32_t disposition);
int32_t DISC_close(int32_t file);
// Mode 0 sets the position, 1 adds the amount, 2 sets it back from the end.
int32_t DISC_seek(int32_t file, int32_t amount, uint32_t mode);
// Moves exactly count bytes at the file's position, which advances: count,
// or -20 (-21) when fewer moved.
int32_t DISC_read(int32_t file, void* buffer, int32_t count);
int32_t DISC_write(int32_t file, const void* buffer, int32_t count);
int32_t DISC_delete(const char* path);

// Called on the root's worker thread with the bytes asked, 0 or the failure
// code, and the operation's copy of the caller's data.
using DiscCompletion = void (*)(int32_t count, int32_t result, void* data);

// Queues a read or write of the file's root worker thread (which is started
// when it does not run; without a thread the operation runs at once).  The
// completion routine gets a copy of length bytes of data (none for null).
// 0, or a negative code when no operation record is free (-3).
int32_t DISC_readasync(int32_t file, void* buffer, int32_t count, DiscCompletion routine, const void* data,
                       uint32_t length);
int32_t DISC_writeasync(int32_t file, const void* buffer, int32_t count, DiscCompletion routine, const void* data,
                        uint32_t length);
// Mode 0: waits until every queued operation is done (0).  Mode 1: the
// number not done yet.
int32_t DISC_waitall(uint32_t mode);

// The record's system handle (null when free), path, size and position.
HostFile* DISC_filehandle(int32_t file);
const char* DISC_filepath(int32_t file);
int32_t DISC_filesize(int32_t file);
int32_t DISC_fileposition(int32_t file);
