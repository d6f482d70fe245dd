// What the viewer and the highlight do around the recorded frames: the
// recorded animation banks put into their slots for the playback (and the
// game's own put back after it), the label over the followed player, the
// field's per-frame step (goal posts, grass, field-side effects) that the
// scene update, stopped while a replay shows, would otherwise run, and the
// field's markings shown.
#include "game/replay.h"
#include "game/replayint.h"

#include "game/fieldmode.h"
#include "graphics/object.h"
#include "graphics/textobj.h"
#include "onfield/actor.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "scene/anim.h"
#include "scene/sceneobj.h"
#include "scene/stadium.h"

#include <cstdio>
#include <cstring>

namespace {

// The swappable slots as they stood before the playback.
struct RpvKeptBanks {
    bool kept;
    uint16_t bank[REPLAY_ANIMSLOTS];
    uint8_t users[REPLAY_ANIMSLOTS];
};
RpvKeptBanks rpvkeptbanks = {};

uint32_t rpvswappable()
{
    const uint32_t fixed = ANIM_slots != nullptr ? ANIM_fixedslots() : 0;
    return fixed < static_cast<uint32_t>(REPLAY_ANIMSLOTS) ? fixed : static_cast<uint32_t>(REPLAY_ANIMSLOTS);
}

// Puts each bank into its slot where another stands there; the reads are
// awaited and the banks checked before a pose of them is shown.  A slot
// without a bank keeps what it holds when `emptying` is false, and is
// emptied when it is true.  Only the slot itself changes: the bank it held
// may stand in another slot too (a resident bank that a swappable slot was
// given as well), which keeps it.
void rpvputbanks(const uint16_t bank[REPLAY_ANIMSLOTS], const uint8_t users[REPLAY_ANIMSLOTS], bool emptying)
{
    bool read = false;
    bool loaded[REPLAY_ANIMSLOTS] = {};
    for (uint32_t s = 0; s < rpvswappable(); ++s) {
        if (ANIM_slots[s].bank == bank[s] || (bank[s] == ANIM_NOBANK && !emptying)) continue;
        ANIM_emptyslot(s);
        if (bank[s] == ANIM_NOBANK) continue;
        ANIM_loadinto(s, bank[s]);
        loaded[s] = ANIM_slots[s].bank == bank[s];
        read = read || loaded[s];
    }
    if (read) ARC_waitreads(0);
    for (uint32_t s = 0; s < rpvswappable(); ++s) {
        if (loaded[s]) ANIM_fixbank(s);
        if (bank[s] != ANIM_NOBANK) ANIM_setslotusers(s, users[s]);
    }
}

DisplayObject* rpvlabel = nullptr;
int32_t rpvlabelled = -1; // the recorded index the label shows, -1 none
char rpvlabeltext[32] = {};

} // namespace

void RPV_loadbanks()
{
    if (REPLAY_g.buffer == nullptr || rpvkeptbanks.kept) return;
    rpvkeptbanks.kept = true;
    uint16_t recorded[REPLAY_ANIMSLOTS];
    uint8_t users[REPLAY_ANIMSLOTS];
    for (int32_t s = 0; s < REPLAY_ANIMSLOTS; ++s) {
        const uint32_t slot = static_cast<uint32_t>(s);
        rpvkeptbanks.bank[s] = slot < rpvswappable() ? ANIM_slots[s].bank : ANIM_NOBANK;
        rpvkeptbanks.users[s] = slot < rpvswappable() ? ANIM_slots[s].users : 0;
        const uint8_t* p = REPLAY_g.buffer + RPB_ANIMSLOTS + 5 * s;
        recorded[s] = BYTES_le16(p);
        users[s] = p[4];
    }
    rpvputbanks(recorded, users, false);
}

void RPV_restorebanks()
{
    if (!rpvkeptbanks.kept) return;
    rpvkeptbanks.kept = false;
    // The slots as they were: one the game had empty is empty again.
    rpvputbanks(rpvkeptbanks.bank, rpvkeptbanks.users, true);
}

void RPV_createlabel()
{
    rpvlabelled = -1;
    rpvlabeltext[0] = 0;
    DisplayLayer* layer = USER_markerlayer();
    if (rpvlabel != nullptr || layer == nullptr) return;
    rpvlabel = OBJ_create(layer, TXT_TYPE, nullptr);
    if (rpvlabel == nullptr) return;
    OBJ_hide(rpvlabel);
    if (USER_markers.labels[0] != nullptr) TXT_copypalette(USER_markers.labels[0], rpvlabel);
}

void RPV_updatelabel(int32_t target)
{
    if (rpvlabel == nullptr) return;
    const ActorRecord* player = target >= 0 && target < REPLAY_PLAYERS ? ACT_lookup(target / 11, target % 11) : nullptr;
    char text[32] = {};
    // The ball, an official or a label mode that shows none: blank.
    if (player == nullptr || player->figure == nullptr ||
        !USER_labeltext(target, USER_markers.labelmode, text, sizeof text) || text[0] == 0) {
        OBJ_hide(rpvlabel);
        rpvlabelled = -1;
        rpvlabeltext[0] = 0;
        return;
    }
    // A new target or another label mode draws the text again.
    if (rpvlabelled != target || std::strcmp(text, rpvlabeltext) != 0) {
        TXT_setanchor(rpvlabel, player->figure);
        TXT_settext(rpvlabel, text, 0);
        rpvlabelled = target;
        std::snprintf(rpvlabeltext, sizeof rpvlabeltext, "%s", text);
    }
    OBJ_show(rpvlabel);
}

void RPV_destroylabel()
{
    if (rpvlabel != nullptr && USER_markerlayer() != nullptr) OBJ_destroy(USER_markerlayer(), rpvlabel);
    rpvlabel = nullptr;
    rpvlabelled = -1;
    rpvlabeltext[0] = 0;
}

DisplayObject* RPV_label()
{
    return rpvlabel;
}

int32_t RPV_labelled()
{
    return rpvlabelled;
}

const char* RPV_labeltext()
{
    return rpvlabeltext;
}

void RPV_fieldstep()
{
    for (DisplayObject* post : SCENE_sideline.goalposts)
        if (post != nullptr && post->callback != nullptr) post->callback(post);
    // The grass fades by the camera's heading where the program gave it that
    // step; the field-side effects go on as in play.
    for (DisplayObject* object : {SCENE_objects.grass, GAME_field.fieldside})
        if (object != nullptr && object->callback != nullptr) object->callback(object);
}

void RPV_showmarkings()
{
    for (DisplayObject* object : {SCENE_objects.markings, SCENE_objects.fadelines})
        if (object != nullptr) OBJ_show(object);
}
