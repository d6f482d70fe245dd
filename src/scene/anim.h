// Skeletal animation of the on-field characters (display type 7): the cache of
// animation banks read from "sprites.dat", the variant lists and selectors,
// the script interpreter that steps poses, and the look-at chains that turn a
// character's head toward a target.
#pragma once

#include <cstdint>

struct DisplayObject;
struct DisplayLayer;
struct ActorRecord;
struct LookAtChain;

// ---- records ------------------------------------------------------------------------

// The argument block of the animation selector: the actor, a word and four
// wanted key values (-1 = not given).
struct AnimContext {
    ActorRecord* actor;
    int32_t word;
    int16_t params[4];
};

// The look-at block of an actor record, owned by the look-at controller.
struct LookAtState {
    uint8_t mode;      // 0 target object, 1 another actor's character
    int16_t remaining; // game ticks, 0x7FFF = until detached
    DisplayObject* target;
    LookAtChain* chain; // the head chain, null when none
    int32_t word;
};

constexpr uint16_t ANIM_NOSLOT = 0xFFFF;
constexpr uint16_t ANIM_NOFRAME = 0x7FFF;
constexpr int16_t ANIM_HELD = 0x7000; // remaining at or above: the script has ended
constexpr uint16_t ANIM_NOBANK = 0xFFFF;

// Animation flags.
constexpr uint8_t ANIMF_MOVESCALE = 0x01; // moves use the skeleton's move scale
constexpr uint8_t ANIMF_TURNPENDING = 0x02;
constexpr uint8_t ANIMF_TURNED = 0x04; // the last frame step turned

// A loop register of a script.
struct AnimLoop {
    uint16_t start;
    uint16_t seen;
    uint16_t count;
};

// The animation state at the start of every character instance.  The script
// is kept as its slot, that slot's bank and the byte offset in the bank, so a
// script whose bank has left its slot is never read.
struct CharacterAnimState {
    uint16_t frametime; // sixteenths of a game tick
    uint16_t cliptime;
    int16_t remaining; // ANIM_HELD and above = held
    uint16_t key;
    uint16_t position; // index of the last script word read
    uint16_t scriptslot;
    uint16_t scriptbank;
    uint32_t script; // byte offset in the bank, 0 = none
    uint32_t spare32;
    uint16_t frame, slot; // current pose
    uint16_t prevslot, prevframe;
    uint16_t blend; // 0 previous pose .. 4096 current pose
    uint16_t speed;
    uint16_t spare16;
    AnimLoop loops[2];
    uint16_t heading;
    uint16_t turnstep;
    uint16_t skeleton;
    uint8_t flags; // ANIMF_*
};

// The head of a character (type 7) instance; the player figure keeps the rest
// of its instance behind it.
struct CharacterHead {
    CharacterAnimState anim;
    LookAtChain* chains; // the character's look-at chains
    uint16_t scale;      // 256 = normal size
};

// ---- banks --------------------------------------------------------------------------

constexpr uint32_t ANIM_FIXEDSLOTS = 4;
constexpr uint32_t ANIM_DYNAMICSLOTS = 12;
constexpr uint32_t ANIM_MAXVARIANTS = 30;
constexpr uint32_t ANIM_JOINTS = 18;
constexpr uint32_t ANIM_BANKHEADER = 20;
constexpr uint32_t ANIM_CLIPBYTES = 12;
constexpr uint32_t ANIM_VARIANTBYTES = 8;
constexpr uint32_t ANIM_JOINTBYTES = 16; // skeleton record: u16, u16 depth, i32 x, y, z
constexpr uint32_t ANIM_FRAMEHEAD = 4;   // held-record count, a word
constexpr uint32_t ANIM_HELDBYTES = 8;
constexpr uint32_t ANIM_FRAMEPOSE = 6 + ANIM_JOINTS * 6; // root, then 18 angle triples
constexpr uint32_t ANIM_DIRECTORYBYTES = 780;
constexpr uint32_t ANIM_PLAYERKEYS = 63;
constexpr uint32_t ANIM_OFFICIALKEYS = 14;

enum AnimSlotState : uint8_t { SLOT_EMPTY, SLOT_LOADING, SLOT_READ, SLOT_READY };

struct AnimSlot {
    uint32_t stamp;
    uint32_t capacity; // fixed slots; 0 for dynamic ones
    uint8_t* buffer;
    uint32_t size; // bytes of the bank in the buffer
    uint16_t bank; // archive entry, ANIM_NOBANK = empty
    uint16_t category;
    uint8_t owns;
    uint8_t users;
    uint8_t state; // AnimSlotState
    int32_t readcounter;
    uint32_t variants; // offset of the variant array of the last query, 0 = none
};

struct FixedSlotSpec {
    uint32_t capacity;
    uint16_t category;
};

struct SkeletonRecord {
    uint32_t homebank;
    uint32_t defaultkey;
    uint16_t movescale;
};

// One entry of the shared variant list.
struct AnimVariantRef {
    uint16_t slot;
    uint16_t index; // in the slot's variant array
};
struct AnimVariantList {
    uint16_t count;
    AnimVariantRef items[ANIM_MAXVARIANTS];
};

// A selector: list index, or -1.
using AnimSelector = int32_t (*)(const AnimVariantList* list, AnimContext* context);
struct AnimSelectorTable {
    uint32_t count;
    AnimSelector* routines;
};

// What the selectors read of an actor, answered by the on-field layer.
struct AnimActorView {
    int32_t x;        // x of the actor's character object
    int32_t focus;    // 1 when the actor is the focus actor
    uint8_t flagbyte; // the byte the weighted selector tests for zero
    int32_t team;     // 0 or 1
    int32_t roster;   // roster slot, -1 when none
};
struct AnimActorHooks {
    void (*view)(ActorRecord* actor, AnimActorView* out);
    void (*setkey)(ActorRecord* actor, const uint8_t key[4]);
};
extern AnimActorHooks ANIM_actorhooks;

extern AnimSlot* ANIM_slots; // fixed slots first, then dynamic ones
extern uint32_t ANIM_slotcount;
extern SkeletonRecord ANIM_skeletons[2];
extern AnimVariantList* ANIM_variantlist;

void ANIM_setup();
void ANIM_openbank(uint32_t dynamiccount, uint32_t fixedcount, const FixedSlotSpec* fixed, const char* archive,
                   uint32_t directorybytes, AnimSelectorTable* selectors);
void ANIM_closebank();
uint32_t ANIM_request(uint32_t bank, uint32_t mask);
uint32_t ANIM_loadresident(uint32_t bank);
uint32_t ANIM_loadresidentasync(uint32_t bank);
void ANIM_loadinto(uint32_t slot, uint32_t bank);
void ANIM_unload(uint32_t bank);
// Empties one slot, whatever bank it holds; another slot holding the same
// bank (a resident copy) keeps it.
void ANIM_emptyslot(uint32_t slot);
// Checks the bank in a slot; a bad bank empties the slot.  1 when ready.
int32_t ANIM_fixbank(uint32_t slot);

uint32_t ANIM_makepose(uint32_t pose);
void ANIM_setpose(CharacterAnimState* state, uint32_t pose);
void ANIM_setprevpose(CharacterAnimState* state, uint32_t pose);
void ANIM_setprevposecounted(CharacterAnimState* state, uint32_t pose);
uint32_t ANIM_getpose(const CharacterAnimState* state);
uint32_t ANIM_getprevpose(const CharacterAnimState* state);
uint16_t ANIM_getblend(const CharacterAnimState* state);
void ANIM_setblend(CharacterAnimState* state, uint16_t weight);
// The frame's bytes (ANIM_posebytes of them), null when the pose is not valid.
const uint8_t* ANIM_posedata(uint32_t pose);
uint32_t ANIM_posebytes(uint32_t pose);
// The 18 skeleton records of the current pose's bank, null when none.
const uint8_t* ANIM_skeleton(const CharacterAnimState* state);
int32_t ANIM_getheading(const CharacterAnimState* state);
void ANIM_setheading(CharacterAnimState* state, int32_t angle);
void ANIM_setskeleton(DisplayObject* character, uint16_t skeleton);
void ANIM_defineskeleton(uint32_t skeleton, const SkeletonRecord* record);
void ANIM_slotinfo(uint32_t slot, uint16_t* bank, uint16_t* mask);
uint8_t ANIM_slotusers(uint32_t slot);
void ANIM_setslotusers(uint32_t slot, uint8_t count);
uint32_t ANIM_fixedslots();
const AnimVariantList* ANIM_variants(DisplayObject* character, uint32_t key);
void ANIM_variantslot(uint32_t index, uint32_t* slot, uint32_t* variant);
// The 8 bytes of a listed variant (script index, a word, 4 key bytes).
const uint8_t* ANIM_variantbytes(const AnimVariantRef& ref);
int32_t ANIM_isturnidle(const CharacterAnimState* state);
uint8_t ANIM_getflags(const CharacterAnimState* state);
void ANIM_setflags(CharacterAnimState* state, uint8_t flags);
void ANIM_emptyhook();

void ANIM_refreshpose(DisplayObject* character);
void ANIM_initcharacter(DisplayObject* character);

// Selectors.
int32_t ANIM_bestvariant(const AnimVariantList* list, const int16_t wanted[4]);
int32_t ANIM_selectdefault(const AnimVariantList* list, AnimContext* context);
int32_t ANIM_selectpast(const AnimVariantList* list, AnimContext* context);
int32_t ANIM_selectfocus(const AnimVariantList* list, AnimContext* context);
int32_t ANIM_selectzero(const AnimVariantList* list, AnimContext* context);
int32_t ANIM_selectside(const AnimVariantList* list, AnimContext* context);
int32_t ANIM_selectweighted(const AnimVariantList* list, AnimContext* context);
int32_t ANIM_selectdirection(const AnimVariantList* list, AnimContext* context);

// ---- scripts ------------------------------------------------------------------------

constexpr uint32_t ANIM_EVENTS = 8;
constexpr uint16_t ANIM_CHARACTERTYPE = 7;
using AnimEventRoutine = void (*)(uint8_t event);

CharacterAnimState* ANIM_characterstate(DisplayObject* character);
void ANIM_update(DisplayLayer* layer, uint32_t ticks);
void ANIM_advance(DisplayObject* character, uint16_t time);
int32_t ANIM_startclip(DisplayObject* character, uint32_t slot, uint32_t key, uint32_t variant);
// 1 when a clip of the key was started, 0 when the character's banks hold no
// variant of it or the selector found none.
int32_t ANIM_play(DisplayObject* character, int32_t key, const AnimContext* context);
// Plays the first variant of a key without the selector.
void ANIM_playdirect(DisplayObject* character, int32_t key);
// Rescales the running clip's frame time (16.16 speed).
void ANIM_setspeed(DisplayObject* character, int32_t speed);
void ANIM_setevents(AnimEventRoutine routine);
// The events queued since the last update (for tests).
uint32_t ANIM_eventcount();
void ANIM_cuehook(uint8_t cue);

// ---- look-at chains -------------------------------------------------------------------

struct LookAtRecord {
    uint32_t mode; // 0 aim at the target, 2 ease back to the animation
    int32_t x, y, z;
};
struct LookAtLink {
    LookAtLink* next;
    uint16_t joint;
    uint16_t angles[3];
};
struct LookAtChain {
    LookAtChain* next;
    LookAtRecord record;
    uint8_t initialised;
    LookAtLink* links;
};
constexpr uint16_t LOOK_HEADJOINT = 17;

void ANIM_chainpools(uint32_t chains, uint32_t links);
void ANIM_freechainpools();
uint32_t ANIM_freechains();
uint32_t ANIM_freelinks();
void ANIM_clearchains(DisplayObject* character);
LookAtChain* lookat_chain(DisplayObject* character, const uint16_t record[2]);
void ANIM_freechain(DisplayObject* character, LookAtChain* chain);
void ANIM_setchaintarget(DisplayObject* character, LookAtChain* chain, const LookAtRecord* record);
// angles: the 18 blended joint angle triples, changed in place.
void ANIM_applychains(DisplayObject* character, int16_t angles[ANIM_JOINTS][3]);
void ANIM_applychain(DisplayObject* character, int16_t angles[ANIM_JOINTS][3], LookAtChain* chain);
void ANIM_setlookatbypass(int32_t flag);
// The controller's routines take the actor's look-at block and its character.
void ANIM_attachhead(LookAtState* lookat, DisplayObject* character, DisplayObject* target);
void ANIM_lookatfor(LookAtState* lookat, DisplayObject* character, DisplayObject* target, int16_t duration);
void ANIM_lookatdetach(LookAtState* lookat, DisplayObject* character);
void ANIM_lookatreset(LookAtState* lookat, DisplayObject* character);
void ANIM_lookatclear(LookAtState* lookat);
DisplayObject* ANIM_lookattarget(const LookAtState* lookat);
void ANIM_lookatupdate(LookAtState* lookat, DisplayObject* character);

// The absolute row the front end's list drawing is drawing.
extern int32_t UI_listdrawrowvalue;
int32_t UI_listdrawrow();

// ---- neighbours not built here -------------------------------------------------------
