// The overlay layer of a game: its nine slots and their holders, the shared
// picture and string tables, the set-up and teardown, and the per-frame step.
#include "game/fieldtext.h"
#include "game/penaltypanel.h"
#include "game/pstat.h"

#include "game/eventqueue.h"
#include "game/playbyplay.h"
#include "game/present.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "platform/archive.h"
#include "platform/framestate.h"
#include "platform/report.h"
#include "platform/task.h"

#include <cstdio>
#include <cstring>

// Keeps the overlays of a running game in a fixed set of slots, drawn as prims inside one group
// layer. MSG_init builds the layer, loads the pictures, fills the shared string and picture tables
// and hands both to the prm code. After that MSG_setoverlay and MSG_addoverlay fill slots, while
// the holders remember which slot a panel with a fixed role occupies. MSG_frame runs the hang-time
// clock and steps the info box, scoreboard and penalty panel. MSG_shutdown takes everything down,
// overlays before the pictures.
OverlayState MSG_overlay = {};
// The first MSG_ARGUMENTS entries are message arguments; the scoreboard's follow. MSG_init points
// the latter at the buffers in MSG_overlay, so a scoreboard text can change without the table
// being touched.
const char* MSG_strings[MSG_ARGUMENTS + MSG_SCOREBOARDSTRINGS] = {};
PrmStringTable MSG_stringtable = {MSG_ARGUMENTS + MSG_SCOREBOARDSTRINGS, MSG_strings};

namespace {

// Borrowed pointers: the objects belong to MSG_overlay. The array is one longer than the slot
// count because slot n sits at entry n + 1, which leaves entry 0 unused by the loader.
DisplayObject* tablepictures[MSG_PICTURESLOTS + 1] = {};

constexpr int32_t UNSHOWN = 0x7FFFFFFF; // no field can hold it: the first frame always draws
constexpr uint16_t PORTRAIT_TASKPRIORITY = 5;
constexpr int16_t PORTRAIT_TASKDELAY = 5;
constexpr int32_t LATE_SECONDS = 120;

struct OverlayPicture {
    uint8_t slot, picture, load;
};
// The "stpix.dat" pictures of the overlays: slot, screen picture, load argument.
constexpr OverlayPicture OVERLAY_PICTURES[] = {
    {0, 4, 4},    {1, 5, 4},    {2, 6, 4},    {3, 7, 4},    {8, 32, 4},   {9, 33, 4},   {20, 8, 4},   {21, 9, 4},
    {14, 25, 4},  {32, 20, 5},  {26, 0, 3},   {27, 1, 3},   {28, 2, 3},   {29, 3, 3},   {15, 27, 4},  {16, 26, 4},
    {17, 24, 4},  {11, 10, 10}, {10, 11, 10}, {12, 12, 10}, {13, 13, 10}, {19, 15, 10}, {18, 14, 10}, {22, 16, 10},
    {23, 17, 10}, {24, 22, 10}, {25, 23, 10}, {30, 18, 10}, {31, 19, 10},
};

// Null before MSG_init and after MSG_shutdown, which is how MSG_setoverlay learns that nothing can
// be shown.
DisplayLayer* group()
{
    return MSG_overlay.layer != nullptr ? GROUP_layer(MSG_overlay.layer) : nullptr;
}

bool validslot(int32_t slot)
{
    return slot >= 0 && slot < MSG_SLOTS;
}

// Takes the pointer by reference and clears it, so a second call on the same slot does nothing.
void destroypicture(DisplayObject*& picture)
{
    if (picture != nullptr) OBJ_destroyunlinked(picture);
    picture = nullptr;
}

void installpictures()
{
    prmSetGlobalPictures(&MSG_picturetable);
}

} // namespace

PrmPictureTable MSG_picturetable = {MSG_PICTURESLOTS, tablepictures};

// Layouts are made for 640 x 480. Wider screens split the extra width, taller ones put the whole
// extra height above: 800 x 600 gives an offset of 80, 120.
void MSG_centre(DisplayObject* object)
{
    if (object == nullptr) return;
    prmSetScreenOffset(object, static_cast<int16_t>((DISP_width() - 640) / 2),
                       static_cast<int16_t>(DISP_height() - 480));
}

// Can be called again during a game: the old pictures are destroyed first, and the table entries
// are then rewritten to the new ones.
void MSG_loadoverlaypictures()
{
    OverlayState& o = MSG_overlay;
    for (DisplayObject*& picture : o.pictures)
        destroypicture(picture);
    // The row {20, 8, 4}, for example, loads screen picture 8 into slot 20, which the table then
    // offers as entry 21.
    for (const OverlayPicture& p : OVERLAY_PICTURES) {
        PictureCreate create;
        create.depth = p.load;
        o.pictures[p.slot] = PIC_loadstpix(p.picture, &create);
    }
    // Slots 4-7 are copies of 0-3, so this has to follow the loading above. Where a source failed
    // to load, its copy stays null.
    for (uint32_t slot = 0; slot < 4; ++slot) {
        if (o.pictures[slot] == nullptr) continue;
        PictureCreate copy;
        copy.flags = PIC_COPY;
        copy.source = o.pictures[slot];
        o.pictures[slot + 4] = OBJ_createunlinked(PIC_TYPE, &copy);
    }
    for (uint32_t slot = 0; slot < 32; ++slot)
        tablepictures[slot + 1] = o.pictures[slot];
    PIC_closestpix();
}

// Overwrites the whole state without freeing what it held, so an earlier game must have gone
// through MSG_shutdown first. With no parent there is no layer, and later attempts to set an
// overlay return -1.
void MSG_init(DisplayLayer* parent)
{
    OverlayState& o = MSG_overlay;
    o = {};
    std::memset(tablepictures, 0, sizeof tablepictures);
    std::memset(MSG_strings, 0, sizeof MSG_strings);
    o.parent = parent;
    o.layer = parent != nullptr ? OBJ_create(parent, OBJ_GROUP, nullptr) : nullptr;
    for (OverlaySlot& slot : o.slots)
        slot = {0, MSG_FREE, nullptr};
    for (uint32_t i = 0; i < MSG_SCOREBOARDSTRINGS; ++i) {
        o.scoreboard[i][0] = 0;
        o.shown[i] = UNSHOWN;
        MSG_strings[MSG_ARGUMENTS + i] = o.scoreboard[i];
    }
    o.passportrait = 1;
    MSG_loadoverlaypictures();
    MSG_picturetable.count = MSG_PICTURESLOTS;
    // The HALFTIME banner's and the panels' picture.
    ArchiveHandle previous = PIC_getarchive();
    // The picture is created from whichever archive is current, so pix01.dat is made current just
    // for this and the previous one is put back before the file closes. If it can't be opened,
    // panelpicture stays null.
    ArchiveHandle pix01 = ARC_open("pix01.dat", MSG_PIX01DIRECTORY);
    if (pix01 != ARC_NONE) {
        PIC_setarchive(pix01);
        PictureCreate create;
        create.picture = MSG_PANELPICTURE;
        o.panelpicture = OBJ_createunlinked(PIC_TYPE, &create);
        PIC_setarchive(previous);
        ARC_close(pix01);
    }
    prmSetGlobalStrings(&MSG_stringtable);
    installpictures();
    // Zero is a real slot number, so an empty holder has to be -1; otherwise removing an unused
    // holder would take down the overlay in slot 0.
    for (int16_t& holder : o.holders)
        holder = -1;
    MSG_setresult(0, 0, nullptr, nullptr);
    o.hangslot = -1;
    TASK_add(MSG_portraittask, PORTRAIT_TASKPRIORITY, PORTRAIT_TASKDELAY);
    MSG_resetqueue();
}

// The order matters: overlays leave before the pictures they draw, and a portrait read in progress
// ends before its buffer is freed.
void MSG_shutdown()
{
    OverlayState& o = MSG_overlay;
    // A penalty panel still up gives its pointer context back.
    MSG_penaltyclose();
    MSG_removeholder(MSGHOLD_PENALTYHEADER);
    MSG_removeholder(MSGHOLD_PENALTYCHOICE);
    MSG_endhangtime();
    for (int32_t slot = 0; slot < MSG_SLOTS; ++slot)
        MSG_removeoverlay(slot);
    MSG_freetextlines();
    for (DisplayObject*& picture : o.pictures)
        destroypicture(picture);
    destroypicture(o.panelpicture);
    std::memset(tablepictures, 0, sizeof tablepictures);
    // A hidden layer was already unlinked from its parent by MSG_hidelayer, so it must be
    // destroyed as an unlinked object.
    if (o.layer != nullptr) {
        if ((o.flags & MSG_LAYERHIDDEN) == 0 && o.parent != nullptr)
            OBJ_destroy(o.parent, o.layer);
        else
            OBJ_destroyunlinked(o.layer);
        o.layer = nullptr;
    }
    if (o.portraitloading != 0) ARC_waitreads(0);
    o.portraitloading = 0;
    MSG_dropportrait();
    TASK_removebyroutine(MSG_portraittask);
    TASK_removebyroutine(MSG_bannertimeout);
    MSG_freeportrait();
    // The call returns the table that was installed. If that was another owner's, it is put back
    // rather than left cleared.
    const PrmPictureTable* previous = prmSetGlobalPictures(nullptr);
    if (previous != &MSG_picturetable) prmSetGlobalPictures(previous);
    prmSetGlobalStrings(nullptr);
    // The events left and the last play's result name the game's players,
    // which go with it.
    MSG_resetqueue();
    MSG_setresult(0, 0, nullptr, nullptr);
}

// The flag makes repeated calls harmless, so the layer is unlinked just once. Slots keep their
// objects, and new overlays can still be added while hidden.
void MSG_hidelayer()
{
    OverlayState& o = MSG_overlay;
    if ((o.flags & MSG_LAYERHIDDEN) != 0) return;
    o.flags |= MSG_LAYERHIDDEN;
    if (o.layer != nullptr && o.parent != nullptr) OBJ_unlink(o.parent, o.layer);
}

// The picture table is installed again as well, since the global table may have been replaced
// while the layer was hidden.
void MSG_showlayer()
{
    OverlayState& o = MSG_overlay;
    if ((o.flags & MSG_LAYERHIDDEN) == 0) return;
    o.flags &= static_cast<uint8_t>(~MSG_LAYERHIDDEN);
    if (o.layer != nullptr && o.parent != nullptr) OBJ_link(o.parent, o.layer);
    installpictures();
}

// Returns the slot, or -1 on failure. The old overlay is removed before the new one is created, so
// a failed creation leaves the slot free.
int32_t MSG_setoverlay(int32_t slot, const PrmCreate* create)
{
    if (!validslot(slot) || create == nullptr || group() == nullptr) return -1;
    if (MSG_overlay.slots[slot].prim != MSG_FREE) MSG_removeoverlay(slot);
    DisplayObject* object = OBJ_create(group(), PRM_TYPE, create);
    if (object == nullptr) return -1;
    MSG_overlay.slots[slot] = {1, static_cast<int16_t>(create->prim), object};
    return slot;
}

// Takes the lowest free slot. The caller has to keep the returned number, as nothing else ties the
// overlay to its user.
int32_t MSG_addoverlay(int32_t prim, const PrmStringTable* strings, int32_t depth)
{
    for (int32_t slot = 0; slot < MSG_SLOTS; ++slot) {
        if (MSG_overlay.slots[slot].prim != MSG_FREE) continue;
        PrmCreate create;
        create.prim = static_cast<uint16_t>(prim);
        create.strings = strings;
        create.depth = static_cast<int16_t>(depth);
        return MSG_setoverlay(slot, &create);
    }
    APP_report("MSG_addoverlay - NO FREE OVERLAY SLOT FOR PRIM %d\n", prim);
    return -1;
}

// The slot is marked free before the object is unlinked. The object then moves to the root layer
// if there is one, and is destroyed at once only without it.
void MSG_removeoverlay(int32_t slot)
{
    if (!validslot(slot)) return;
    OverlaySlot& s = MSG_overlay.slots[slot];
    if (s.prim == MSG_FREE) return;
    DisplayObject* object = s.object;
    s = {0, MSG_FREE, nullptr};
    if (object == nullptr) return;
    OBJ_unlink(group(), object);
    if (OBJ_rootlayer != nullptr)
        OBJ_link(OBJ_rootlayer, object);
    else
        OBJ_destroyunlinked(object);
}

DisplayObject* MSG_overlayobject(int32_t slot)
{
    return validslot(slot) ? MSG_overlay.slots[slot].object : nullptr;
}

int32_t MSG_holderslot(int32_t holder)
{
    return holder >= 0 && holder < MSGHOLD_COUNT ? MSG_overlay.holders[holder] : -1;
}

// Resets the holder to -1, so a later call can't remove an overlay that has since taken the same
// slot.
void MSG_removeholder(int32_t holder)
{
    if (holder < 0 || holder >= MSGHOLD_COUNT) return;
    int16_t& slot = MSG_overlay.holders[holder];
    if (slot >= 0) MSG_removeoverlay(slot);
    slot = -1;
}

void MSG_hideinfo()
{
    MSG_removeholder(MSGHOLD_INFO);
    MSG_dropportrait();
}

void MSG_hidebanner()
{
    MSG_removeholder(MSGHOLD_BANNER);
}

// Besides the panel this frees its text lines, drops the portrait and clears the hold.
void MSG_hidepbp()
{
    MSG_removeholder(MSGHOLD_PBP);
    MSG_freetextlines();
    MSG_dropportrait();
    MSG_sethold(0);
}

void MSG_hidescoreboard()
{
    MSG_removeholder(MSGHOLD_SCOREBOARD);
}

// The scoreboard stays up late in periods 2 and 4: with 120 seconds left it remains, with 121 it
// goes. Other periods hide it whatever the time.
void MSG_hidescoreboardunlesslate()
{
    const int16_t period = GAME_state.period;
    if ((period == 2 || period == 4) && GAME_state.timeleft <= LATE_SECONDS) return;
    MSG_hidescoreboard();
}

void MSG_frame()
{
    OverlayState& o = MSG_overlay;
    if (o.hangstate == MSG_HANGCOUNTING) {
        o.hangticks += VIEW_frameticks;
        // Five ticks make a tenth and the remainder carries over: 3 ticks held plus 4 new ones
        // give one tenth and leave 2.
        while (o.hangticks >= 5) {
            o.hangticks -= 5;
            ++o.hangtenths;
        }
        // The cap keeps the text at "999.9" or shorter; 47 tenths read "4.7".
        int32_t tenths = o.hangtenths > 9999 ? 9999 : o.hangtenths;
        char text[16];
        std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
        // Slot 1 of the prim is released only when the text has changed, not on each frame.
        if (std::strcmp(text, o.hangtext) != 0) {
            std::snprintf(o.hangtext, sizeof o.hangtext, "%s", text);
            if (DisplayObject* object = MSG_overlayobject(o.hangslot)) prmReleaseSlot(object, 1);
        }
    }
    MSG_infoboxframe(VIEW_frameticks);
    MSG_updatescoreboard();
    MSG_penaltypanelstep();
}
