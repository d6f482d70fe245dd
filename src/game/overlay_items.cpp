// The smaller overlays: the hang-time counter of a kick, the pre-snap
// indicators of the two teams, the pass-target overlay taken away, and the
// player portrait read in the background.
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/present.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "onfield/markers.h"
#include "platform/archive.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/task.h"

#include <cstring>

namespace {

// Runs the hang-time counter, the two team indicators and the player portrait, all on the slots,
// flags and picture table of MSG_overlay. The counter goes from MSG_starthangtime through
// MSG_stophangtime to MSG_endhangtime, while MSG_frame advances its text. A portrait needs
// MSG_allocportrait first; MSG_loadportrait then starts a background read, which MSG_portraittask
// marks as finished, or MSG_showportrait waits for. MSG_freeportrait ends the cycle.
constexpr int16_t HANGTIME_DEPTH = 2;
constexpr int16_t INDICATOR_DEPTH = 3;
constexpr int16_t INDICATOR_SHIFT = 30;
constexpr uint32_t HANGTIME_ENTRY = MSG_OVERLAYPICTURES + 7; // picture-table entry of its picture

// Points straight at the buffer in MSG_overlay, so the text MSG_frame writes there reaches the
// prim without a new table.
const char* hangtexts[1] = {MSG_overlay.hangtext};
PrmStringTable hangstrings = {1, hangtexts};

// Gives the object to the root layer, or destroys it when there is none. The caller's pointer is
// cleared either way.
void park(DisplayObject*& object)
{
    if (object == nullptr) return;
    if (OBJ_rootlayer != nullptr)
        OBJ_link(OBJ_rootlayer, object);
    else
        OBJ_destroyunlinked(object);
    object = nullptr;
}

// Kept apart from portraitid, which can drop to 0 while the read still runs; 0 here means there is
// no entry to release.
uint16_t readentry = 0; // the entry whose bytes the buffer holds or receives

// Leaves portraitid alone, so a read that was superseded ends with id 0 and its portrait is not
// shown.
void readdone()
{
    MSG_overlay.portraitloading = 0;
    MSG_overlay.flags &= static_cast<uint8_t>(~MSG_PORTRAITREADING);
}

} // namespace

// Ends any earlier counter first, so a second kick does not leave the old picture and slot behind.
void MSG_starthangtime()
{
    OverlayState& o = MSG_overlay;
    MSG_endhangtime();
    PictureCreate create;
    create.picture = MSG_HANGTIMEPICTURE;
    o.hangpicture = OBJ_createunlinked(PIC_TYPE, &create);
    MSG_picturetable.pictures[HANGTIME_ENTRY] = o.hangpicture;
    prmSetGlobalPictures(&MSG_picturetable);
    std::strcpy(o.hangtext, "0.0");
    o.hangticks = o.hangtenths = 0;
    o.hangslot = MSG_addoverlay(MSG_HANGTIMEPRIM, &hangstrings, HANGTIME_DEPTH);
    // Moves the counter by the full extra width, keeping it at the right: 160 on an 800-wide
    // screen. When no slot was free the object is null and this is skipped.
    if (DisplayObject* object = MSG_overlayobject(o.hangslot))
        prmSetScreenOffset(object, static_cast<int16_t>(DISP_width() - 640), 0);
    o.hangstate = MSG_HANGCOUNTING;
}

// Only a counting clock freezes; the last text stays on screen until MSG_endhangtime.
void MSG_stophangtime()
{
    if (MSG_overlay.hangstate == MSG_HANGCOUNTING) MSG_overlay.hangstate = MSG_HANGFROZEN;
}

// Also works with no counter running. The table entry is cleared before the picture goes, so no
// prim can look up a picture that has been given away.
void MSG_endhangtime()
{
    OverlayState& o = MSG_overlay;
    if (o.hangslot >= 0) MSG_removeoverlay(o.hangslot);
    o.hangslot = -1;
    MSG_picturetable.pictures[HANGTIME_ENTRY] = nullptr;
    park(o.hangpicture);
    o.hangstate = MSG_HANGOFF;
}

// The pass-target overlay is the receiver icons: a catch takes them away.
void GAME_removepassoverlay()
{
    if ((GAME_play.flags & PLAY_RECEIVERICONS) != 0) USER_removereceivericons(0);
}

void MSG_teamindicator(int32_t team)
{
    if (team < 0 || team > 1) return;
    MSG_removeteamindicator(team);
    const int32_t slot = MSG_addoverlay(MSG_INDICATORPRIM, nullptr, INDICATOR_DEPTH);
    if (slot < 0) return;
    // Relies on the two indicator holders being consecutive, team 0 first.
    MSG_overlay.holders[MSGHOLD_INDICATOR0 + team] = static_cast<int16_t>(slot);
    DisplayObject* object = MSG_overlayobject(slot);
    MSG_centre(object);
    int16_t x = 0, y = 0;
    prmGetScreenOffset(object, &x, &y);
    // The side is chosen from the offence at this moment. On an 800-wide screen the centred 80
    // becomes 110 for the offence and 50 for the other team.
    const int16_t shift = team == GAME_play.offence ? INDICATOR_SHIFT : -INDICATOR_SHIFT;
    prmSetScreenOffset(object, static_cast<int16_t>(x + shift), y);
}

void MSG_removeteamindicator(int32_t team)
{
    if (team < 0 || team > 1) return;
    MSG_removeholder(MSGHOLD_INDICATOR0 + team);
}

void MSG_removeteamindicators()
{
    MSG_removeteamindicator(0);
    MSG_removeteamindicator(1);
}

// An existing buffer is kept, and so is readentry, so that its entry is still released before the
// next read.
void MSG_allocportrait()
{
    OverlayState& o = MSG_overlay;
    if (o.portrait == nullptr) {
        o.portrait = static_cast<uint8_t*>(MEM_alloc(0, MSG_PORTRAITBYTES));
        readentry = 0;
    }
    o.portraitid = 0;
    o.portraitloading = 0;
    o.flags &= static_cast<uint8_t>(~MSG_PORTRAITREADING);
}

// The read must end and the picture must go before the buffer is freed. The entry is released in
// between, while its memory still exists.
void MSG_freeportrait()
{
    OverlayState& o = MSG_overlay;
    if (o.portrait == nullptr) return;
    if (o.portraitloading != 0) ARC_waitreads(0);
    MSG_dropportrait();
    // The buffer is the entry's memory as far as the archive knows.
    if (readentry != 0 && GAME_field.portraits != ARC_NONE) ARC_release(GAME_field.portraits, readentry);
    readentry = 0;
    MEM_free(0, o.portrait);
    o.portrait = nullptr;
    o.portraitid = 0;
    o.portraitloading = 0;
    o.flags &= static_cast<uint8_t>(~MSG_PORTRAITREADING);
}

// A request made during a read is not queued. If 12 is being read and 15 is asked for, the id
// becomes 0, and the caller has to ask for 15 again once the read is over.
void MSG_loadportrait(uint16_t id)
{
    OverlayState& o = MSG_overlay;
    if (id == 0 || id == o.portraitid) return;
    // The portrait on its way is never shown: it belongs to someone else now.
    if (o.portraitloading != 0) {
        o.portraitid = 0;
        return;
    }
    if (o.portrait == nullptr) return;
    const ArchiveHandle archive = GAME_field.portraits;
    // Ids come from player records: only an entry of the archive that fits
    // the buffer is read.
    const uint32_t size = archive != ARC_NONE ? ARC_entrysize(archive, id) : 0;
    if (size == 0 || size > MSG_PORTRAITBYTES) {
        APP_report("MSG_loadportrait - NO PORTRAIT %u\n", id);
        o.portraitid = 0;
        return;
    }
    // The buffer is about to be overwritten, so the archive must first let go of the entry that
    // was read into it.
    if (readentry != 0) ARC_release(archive, readentry);
    readentry = 0;
    o.portraitid = id;
    if (!ARC_readasync(archive, id, o.portrait)) {
        o.portraitid = 0;
        return;
    }
    // Set only after the read has started, so a failed start leaves nothing to release.
    readentry = id;
    o.portraitloading = 1;
    o.flags |= MSG_PORTRAITREADING;
}

// Gives -1 while a read is running, 0 when there is no usable portrait, and otherwise the id in
// the buffer.
int32_t MSG_portraitid()
{
    return MSG_overlay.portraitloading != 0 ? -1 : MSG_overlay.portraitid;
}

// Blocks until a running read is finished. The returned picture still belongs to MSG_overlay and
// goes with MSG_dropportrait; null means no portrait.
DisplayObject* MSG_showportrait()
{
    OverlayState& o = MSG_overlay;
    if (o.portraitid == 0 || o.portrait == nullptr) return nullptr;
    if (o.portraitloading != 0) {
        ARC_waitreads(0);
        readdone();
    }
    MSG_dropportrait();
    PictureCreate create;
    create.flags = PIC_PORTRAITGAMEFLAGS;
    create.data = o.portrait;
    create.datasize = ARC_entrysize(GAME_field.portraits, o.portraitid);
    o.portraitpicture = OBJ_createunlinked(PIC_TYPE, &create);
    if (o.portraitpicture != nullptr) PIC_show(o.portraitpicture);
    return o.portraitpicture;
}

void MSG_dropportrait()
{
    DisplayObject* picture = MSG_overlay.portraitpicture;
    if (picture == nullptr) return;
    // No panel may draw it once it is gone.
    for (uint32_t entry = 0; entry <= MSG_PICTURESLOTS; ++entry)
        if (MSG_picturetable.pictures[entry] == picture) MSG_picturetable.pictures[entry] = nullptr;
    park(MSG_overlay.portraitpicture);
}

// Polls the archive and clears the loading marks once the entry is no longer being read.
void MSG_portraittask(Task*)
{
    OverlayState& o = MSG_overlay;
    if (o.portraitloading == 0) return;
    if (readentry != 0 && (ARC_entrystate(GAME_field.portraits, readentry) & ARC_READING) != 0) return;
    readdone();
}
