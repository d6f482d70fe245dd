// Placeholder until the per-play statistics are built: what the rules hand
// them is only noted.
#include "game/fieldtext.h"
#include "game/playbyplay.h"
#include "game/state.h"
#include "game/stats.h"
#include "onfield/actor.h"
#include "onfield/phys.h"
#include "onfield/playlog.h"
#include "pending/trace.h"

namespace {

enum Phase { NONE, RUN, PASSAIR, CATCH, PUNTAIR, PUNTRETURN, KICKAIR, KICKRETURN, INTRETURN, FIELDGOAL, OVER };

int32_t length(int32_t from, int32_t to)
{
    const int32_t yards = PHYS_yardsbetween(from, to);
    return yards < 0 ? -yards : yards;
}

bool isquarterback(const ActorRecord* actor)
{
    return actor != nullptr && actor->role == 0;
}

} // namespace

// The statistics are only noted; the walk of the log still records the play's
// result for its play-by-play line, by the texts the statistics ask for.
void PSTAT_creditplay(int32_t lastevent, int32_t spoty)
{
    PENDING_note("PSTAT_creditplay(%d,%d)", lastevent, spoty);
    Phase phase = NONE;
    ActorRecord *holder = nullptr, *passer = nullptr, *kicker = nullptr, *tackler = nullptr;
    int32_t start = 0, kickfrom = 0;
    const bool trydown = GAME_play.down == 0;
    const int32_t end = spoty >> 16; // 1/16 yard
    for (int32_t i = 0; i <= lastevent && i < static_cast<int32_t>(PSTAT_eventcount()); ++i) {
        const PlayLogEvent& e = *PLOG_get(static_cast<uint32_t>(i));
        switch (e.code) {
        case PLOG_SNAP:
            holder = nullptr;
            phase = NONE;
            start = e.y * 16; // the snap logs whole yards
            break;
        case PLOG_SNAPLAUNCHED:
        case PLOG_HANDOFFRECEIVED:
            holder = e.actor;
            if (phase == NONE || phase == RUN) phase = RUN;
            break;
        case PLOG_PASSTHROWN:
            passer = holder = e.actor;
            phase = PASSAIR;
            break;
        case PLOG_PASSCAUGHT:
            holder = e.actor;
            phase = CATCH;
            break;
        case PLOG_PUNTKICKED:
            kicker = e.actor;
            kickfrom = e.y;
            phase = PUNTAIR;
            break;
        case PLOG_PUNTRECEIVED:
            MSG_setresult(13, length(kickfrom, e.y), kicker, nullptr);
            holder = e.actor;
            start = e.y;
            phase = PUNTRETURN;
            break;
        case PLOG_KICKOFFKICKED:
            kicker = e.actor;
            phase = KICKAIR;
            MSG_setresult(14, 0, kicker, nullptr);
            break;
        case PLOG_KICKOFFRECEIVED:
            holder = e.actor;
            start = e.y;
            phase = phase == PUNTAIR ? PUNTRETURN : KICKRETURN;
            break;
        case PLOG_BALLDOWNED:
        case PLOG_FAIRCATCH:
        case PLOG_KICKOFFENDZONE:
            if (phase == PUNTAIR || phase == KICKAIR) {
                if (phase == PUNTAIR) MSG_setresult(13, length(kickfrom, e.y), kicker, nullptr);
                MSG_setresult(phase == PUNTAIR ? 13 : 14, 32767, kicker, nullptr);
                phase = OVER;
            }
            break;
        case PLOG_FIELDGOALKICKED:
            kicker = e.actor;
            kickfrom = e.y;
            phase = FIELDGOAL;
            break;
        case PLOG_KICKGOOD:
        case PLOG_KICKNOGOOD:
            if (trydown)
                MSG_setresult(e.code == PLOG_KICKGOOD ? 5 : 6, GAME_play.offence, kicker, nullptr);
            else
                MSG_setresult(e.code == PLOG_KICKGOOD ? 7 : 8, length(kickfrom, 800) + 10, kicker, nullptr);
            phase = OVER;
            break;
        case PLOG_KICKBLOCKED:
            if (trydown)
                MSG_setresult(19, GAME_play.defence, nullptr, nullptr);
            else
                MSG_setresult(phase == PUNTAIR ? 22 : 23, 0, nullptr, nullptr);
            holder = nullptr;
            phase = NONE;
            break;
        case PLOG_FUMBLE:
            MSG_setresult(18, 0, e.actor != nullptr ? e.actor : holder, nullptr);
            holder = nullptr;
            phase = OVER;
            break;
        case PLOG_LOOSETAKEN:
            MSG_setresult(18, 0, MSG_result.a, e.actor);
            break;
        case PLOG_INTERCEPTION:
            MSG_setresult(4, 0, e.actor, passer);
            holder = e.actor;
            start = e.y;
            phase = INTRETURN;
            break;
        case PLOG_INCOMPLETE:
            MSG_setresult(9, 0, passer, e.actor != passer ? e.actor : nullptr);
            phase = OVER;
            break;
        case PLOG_OUTOFBOUNDS:
            if (phase == PASSAIR && e.actor == nullptr) {
                MSG_setresult(9, 0, passer, nullptr);
                phase = OVER;
            } else if ((phase == PUNTAIR || phase == KICKAIR) && e.actor == nullptr) {
                if (phase == PUNTAIR) MSG_setresult(13, length(kickfrom, e.y), kicker, nullptr);
                phase = OVER;
            }
            break;
        case PLOG_TACKLE:
            tackler = e.actor;
            if (phase == RUN && isquarterback(holder) && (GAME_play.flags & PLAY_PASSPLAY) != 0 && end < start) {
                MSG_setresult(3, end - start, tackler, holder);
                phase = OVER;
            }
            break;
        case PLOG_TIPPED:
            if (phase == PASSAIR) MSG_setresult(10, 0, e.actor, nullptr);
            break;
        case PLOG_FIELDTURNED:
            start = -start;
            kickfrom = -kickfrom;
            break;
        case PLOG_KNEELORSPIKE:
            MSG_setresult(17, 0, holder, nullptr);
            phase = OVER;
            break;
        default:
            break;
        }
    }
    const int32_t gain = end - start;
    switch (phase) {
    case RUN:
        if (holder != nullptr) MSG_setresult(1, gain, holder, tackler);
        break;
    case CATCH:
        MSG_setresult(2, gain, passer, holder);
        break;
    case INTRETURN:
        MSG_setresult(1, gain, holder, nullptr);
        break;
    case PUNTRETURN:
        MSG_setresult(13, gain, kicker, holder);
        break;
    case KICKRETURN:
        MSG_setresult(14, gain, kicker, holder);
        break;
    default:
        break;
    }
}

void PSTAT_driveresult(int32_t result, int32_t flags)
{
    PENDING_note("PSTAT_driveresult(%d,%d)", result, flags);
}

void PSTAT_driveplay()
{
    PENDING_note("PSTAT_driveplay");
}

void PSTAT_safety()
{
    PENDING_note("PSTAT_safety");
}

void PSTAT_teamstat(int32_t side, int32_t stat)
{
    PENDING_note("PSTAT_teamstat(%d,%d)", side, stat);
}

// The info box shows what its plain kind does: the down-and-distance box and
// the scoreboard.
void MSG_infobox()
{
    MSG_showdowndistance();
    MSG_showscoreboard();
}
