// The centre banners over the field (INTERCEPTION, HALFTIME, TWO MINUTE
// WARNING ...), their timeout, and the banner that ends a period.
#include "game/fieldtext.h"

#include "game/present.h"
#include "game/state.h"
#include "graphics/prm.h"
#include "league/season.h"
#include "platform/report.h"
#include "platform/task.h"

namespace {

// Puts one centred text at a time over the field. MSG_showbanner removes the old banner and its
// timer, looks up the text and adds an overlay, whose slot it notes in MSG_overlay;
// MSG_bannertimeout takes the banner down again. MSG_periodbanner computes its result as an index,
// so the order of these texts must hold.
constexpr const char* BANNERS[] = {
    "INTERCEPTION",       "FUMBLE",           "DEFENSE RECOVERS",
    "END OF 1ST QUARTER", "HALFTIME",         "END OF 3RD QUARTER",
    "END OF 4TH QUARTER", "END OF OT PERIOD", "END OF GAME",
    "TWO MINUTE WARNING", "MEASURING...",     "FAIR CATCH",
};
constexpr int32_t BANNER_COUNT = sizeof BANNERS / sizeof BANNERS[0];
constexpr int32_t BANNER_HALFTIME = 4;
constexpr int32_t BANNER_FIRSTPERIODEND = 2, BANNER_GAMEEND = 8;
constexpr uint16_t BANNER_TASKPRIORITY = 4;
constexpr int16_t BANNER_DEPTH = 2;
constexpr uint8_t LAST_REGULAR_WEEK = 16;

const char* bannertexts[1] = {nullptr};
PrmStringTable bannerstrings = {1, bannertexts};

} // namespace

const char* MSG_bannertext(int32_t banner)
{
    return banner >= 0 && banner < BANNER_COUNT ? BANNERS[banner] : nullptr;
}

int32_t MSG_periodbanner(int32_t period)
{
    const bool differ = GAME_state.scores[0] != GAME_state.scores[1];
    if (period >= 6 || ((period == 4 || period == 5) && differ)) return BANNER_GAMEEND;
    if (period == 5 && GAME_state.kind == GAMEKIND_SEASON && SEAS_week() <= LAST_REGULAR_WEEK) return BANNER_GAMEEND;
    // Period 1 gives 3, END OF 1ST QUARTER, and period 2 gives 4, HALFTIME. A tied period 4 gives
    // 6; with unequal scores it has already returned 8.
    return period + BANNER_FIRSTPERIODEND;
}

void MSG_showbanner(int32_t banner, int32_t ticks)
{
    MSG_hidebanner();
    // A timer left from the previous banner would take the new one down too early.
    TASK_removebyroutine(MSG_bannertimeout);
    const char* text = MSG_bannertext(banner);
    if (text == nullptr) return;
    APP_report("BANNER %s\n", text);
    // With ticks of 0 no timer is added, and the banner stays until something hides it.
    if (ticks != 0) TASK_add(MSG_bannertimeout, BANNER_TASKPRIORITY, static_cast<int16_t>(ticks));
    bannertexts[0] = text;
    OverlayState& o = MSG_overlay;
    const bool halftime = banner == BANNER_HALFTIME;
    if (halftime) MSG_picturetable.pictures[MSG_OVERLAYPICTURES + 1] = o.panelpicture;
    prmSetGlobalPictures(&MSG_picturetable);
    const int32_t slot = MSG_addoverlay(halftime ? MSG_HALFTIMEPRIM : MSG_BANNERPRIM, &bannerstrings, BANNER_DEPTH);
    if (slot < 0) return;
    o.holders[MSGHOLD_BANNER] = static_cast<int16_t>(slot);
    MSG_centre(MSG_overlayobject(slot));
}

void MSG_bannertimeout(Task* task)
{
    MSG_hideinfo();
    MSG_hidebanner();
    // The task removes itself, so one timer fires once.
    TASK_remove(task);
}
