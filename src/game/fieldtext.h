// What is written over the field during a game: the overlay layer with its
// nine slots and the holders that remember what each shows, the scoreboard
// and down-and-distance boxes, the centre banners, the panels, the hang-time
// counter, the pre-snap indicators, the portraits, and the text helpers.
#pragma once

#include <cstddef>
#include <cstdint>

struct DisplayLayer;
struct DisplayObject;
struct PrmCreate;
struct PrmStringTable;
struct PrmPictureTable;
struct Task;

constexpr int32_t MSG_SLOTS = 9;
constexpr int16_t MSG_FREE = -1;

// The slot holders: -1 when nothing of the kind is shown.
enum MsgHolder : int32_t {
    MSGHOLD_SCOREBOARD,
    MSGHOLD_INFO, // the info box and the down-and-distance box
    MSGHOLD_BANNER,
    MSGHOLD_PBP,
    MSGHOLD_PENALTYHEADER,
    MSGHOLD_PENALTYCHOICE,
    MSGHOLD_INDICATOR0,
    MSGHOLD_INDICATOR1,
    MSGHOLD_COUNT
};

// Prims of the in-game set that the overlays show.
constexpr uint16_t MSG_HALFTIMEPRIM = 72;
constexpr uint16_t MSG_PBPPRIM = 136;
constexpr uint16_t MSG_INDICATORPRIM = 152;
constexpr uint16_t MSG_LEADERPRIM = 176;
constexpr uint16_t MSG_BANNERPRIM = 192;
constexpr uint16_t MSG_SCOREBOARDPRIM = 272;
constexpr uint16_t MSG_DOWNDISTANCEPRIM = 280;
constexpr uint16_t MSG_HANGTIMEPRIM = 448;
// "ig.dat" picture of the hang-time counter, "pix01.dat" picture of the
// HALFTIME banner and the panels.
constexpr int32_t MSG_HANGTIMEPICTURE = 141;
constexpr int32_t MSG_PANELPICTURE = 159;
constexpr uint32_t MSG_PIX01DIRECTORY = 2124;
// The scoreboard's string slots 9-16 of the global string table.
constexpr uint32_t MSG_SCOREBOARDSLOT = 9;
constexpr uint32_t MSG_SCOREBOARDSTRINGS = 8;
constexpr uint32_t MSG_ARGUMENTS = 8; // string slots 1-8: the message arguments
constexpr uint32_t MSG_PICTURESLOTS = 130;
constexpr uint32_t MSG_OVERLAYPICTURES = 33;
constexpr uint32_t MSG_PORTRAITBYTES = 0x7000;

struct OverlaySlot {
    int16_t state;
    int16_t prim; // MSG_FREE: the slot is free
    DisplayObject* object;
};

// Overlay flags.
constexpr uint8_t MSG_LAYERHIDDEN = 0x01;
constexpr uint8_t MSG_PORTRAITREADING = 0x02;

// Hang-time counter states.
constexpr int16_t MSG_HANGOFF = 0, MSG_HANGCOUNTING = 1, MSG_HANGFROZEN = 2;

struct OverlayState {
    DisplayObject* layer; // the group every overlay hangs on
    DisplayLayer* parent;
    uint8_t flags;
    OverlaySlot slots[MSG_SLOTS];
    int16_t holders[MSGHOLD_COUNT];
    DisplayObject* pictures[MSG_OVERLAYPICTURES]; // the "stpix.dat" pictures, slot 0-32
    DisplayObject* panelpicture;                  // "pix01.dat" 159
    // Scoreboard strings and the value each shows.
    char scoreboard[MSG_SCOREBOARDSTRINGS][10];
    int32_t shown[MSG_SCOREBOARDSTRINGS];
    // Hang time.
    int16_t hangstate;
    int32_t hangticks, hangtenths;
    char hangtext[16];
    DisplayObject* hangpicture;
    int32_t hangslot;
    // Portrait.
    uint8_t* portrait; // MSG_PORTRAITBYTES of heap 0, per game
    uint16_t portraitid;
    uint8_t portraitloading;
    DisplayObject* portraitpicture;
    // The pass-portrait toggle of the play-result text.
    uint8_t passportrait;
};

extern OverlayState MSG_overlay;
extern const char* MSG_strings[MSG_ARGUMENTS + MSG_SCOREBOARDSTRINGS];
extern PrmStringTable MSG_stringtable; // the global string table the overlays install
extern PrmPictureTable MSG_picturetable;

// ---- the layer and its slots (overlay.cpp) ------------------------------------------------

// Game set-up: the layer under the parent, its slots and holders, the
// pictures and strings, the portrait state, the portrait task, the event queue.
void MSG_init(DisplayLayer* parent);
void MSG_shutdown();
void MSG_hidelayer();
void MSG_showlayer();
// A prm object of the prim in the first free slot: the slot, or -1 (reported)
// when all nine are taken; callers then draw nothing.
int32_t MSG_addoverlay(int32_t prim, const PrmStringTable* strings, int32_t depth);
// The same in the given slot (a slot in use is removed first); -1 when the
// slot is out of range or the object cannot be made.
int32_t MSG_setoverlay(int32_t slot, const PrmCreate* create);
// Frees the slot; its object leaves the layer and is destroyed after the frame.
void MSG_removeoverlay(int32_t slot);
// The display object of a slot, or null.
DisplayObject* MSG_overlayobject(int32_t slot);
// The slot a holder shows, or -1.
int32_t MSG_holderslot(int32_t holder);
// Removes what the holder shows and resets it.
void MSG_removeholder(int32_t holder);
void MSG_hideinfo();
void MSG_hidebanner();
void MSG_hidepbp();
void MSG_hidescoreboard();
// Keeps the scoreboard in period 2 or 4 with 120 seconds or less left.
void MSG_hidescoreboardunlesslate();
// Each frame: the hang-time counter and the scoreboard strings.
void MSG_frame();
// The "stpix.dat" overlay pictures into slots 0-32 and the picture table.
void MSG_loadoverlaypictures();
// A centred 640 x 480 layout on this screen.
void MSG_centre(DisplayObject* object);

// ---- banners, scoreboard and panels (banner.cpp, scoreboard.cpp) ----------------------------

// MSG_showbanner is declared in game/present.h.
void MSG_bannertimeout(Task* task);
// The banner index that ends a period (8, END OF GAME, when the game is over).
int32_t MSG_periodbanner(int32_t period);
const char* MSG_bannertext(int32_t banner);
void MSG_showscoreboard();
void MSG_updatescoreboard();
void MSG_showdowndistance();
// The prim at depth 3 in the first free slot, centred, for the team (-1 none);
// the slot or -1.
int32_t MSG_showpanel(int32_t prim, int32_t team, const PrmStringTable* strings, DisplayObject* portrait);

// ---- hang time, indicators, portraits (overlay_items.cpp) -----------------------------------

void MSG_starthangtime();
void MSG_stophangtime();
void MSG_endhangtime();
void MSG_teamindicator(int32_t team);
void MSG_removeteamindicator(int32_t team);
void MSG_removeteamindicators();
void MSG_allocportrait();
void MSG_freeportrait();
void MSG_loadportrait(uint16_t id);
// -1 while a read runs, else the id of the portrait in the buffer (0 none).
int32_t MSG_portraitid();
// The portrait picture over the buffer, or null.
DisplayObject* MSG_showportrait();
void MSG_dropportrait();
void MSG_portraittask(Task* task);

// ---- text helpers (scoreboard.cpp) -----------------------------------------------------------

// "ST", "ND", "RD" or "TH" ("TH" for 11-19).
const char* MSG_ordinal(int32_t n);
// Minutes (only when non-zero), a colon and two-digit seconds.
void MSG_secondstext(int32_t seconds, char* out, size_t size);
// The game clock: a 0 in front below a minute ("0:45", "12:05").
void MSG_clocktext(int32_t seconds, char* out, size_t size);
// "3RD AND 2", "1ST AND GOAL" (yards -1), "4TH AND INCHES" (0), "EXTRA POINT" (down 0).
void MSG_downline(int32_t down, int32_t yards, char* out, size_t size);
// "2ND AND 7 ON DAL 35": yards "GL" when negative, "IN" when 0; the spot
// the team's abbreviation and the yard line, or 50 alone.
void MSG_downspotline(int32_t down, int32_t yards, const char* team, int32_t yardline, char* out, size_t size);
// Yards to go as the boxes show them: -1 at the goal line, else at least 1.
int32_t MSG_yardstogo();

// The between-play info box, chosen and shown when the plays are applied.
void MSG_infobox();
