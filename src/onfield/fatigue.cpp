// Between-plays bookkeeping of the players: fatigue and rest, the dirt on
// their uniforms, the arcade style's boosts and the practice helpers that
// hide or bench a side.
#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "platform/rand.h"
#include "scene/stadium.h"
#include "scene/uniform.h"

namespace {

// Maintains each roster player's fatigue, rest count and dirt in the team's game records, and
// changes actors and figures for arcade and practice play. ACT_fatigueatsnap opens a play by
// clearing the per-play marks and setting playcounted; ACT_addfatigue charges players during it,
// and ACT_fatigueafterplay settles the totals and clears playcounted. Actors reach their records
// through the team's fieldroster table, so substitutes keep their values while off the field. The
// hide and show helpers record their state in ACT_sidehidden.
constexpr uint8_t FATIGUE_MAX = 99;
constexpr uint8_t REST_PLAYS = 8;
constexpr int32_t YARD = 0x100000;

// Fatigue added when a player of the position goes down, by position code 0..26.
constexpr uint8_t POSITION_FATIGUE[27] = {3, 2, 2, 3, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                                          1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0};

bool fatigueon()
{
    return GAME_state.fatigueon == 1;
}

// Null when the actor is outside the two teams or eleven slots, or when his slot holds no valid
// roster index; callers must check.
TeamPlayerGame* rostergame(const ActorRecord* actor)
{
    if (actor->team > 1 || actor->slot > 10) return nullptr;
    uint16_t roster = GAME_teams[actor->team].fieldroster[actor->slot];
    return roster < TEAM_ROSTER ? &GAME_teams[actor->team].game[roster] : nullptr;
}

void addcapped(uint8_t& value, int32_t amount)
{
    // The sum is formed in 32 bits so that a negative amount stops at 0 instead of wrapping: 1
    // with -2 gives 0, and 95 with 10 gives 99.
    int32_t sum = value + amount;
    value = static_cast<uint8_t>(sum > FATIGUE_MAX ? FATIGUE_MAX : sum < 0 ? 0 : sum);
}

// The actor on the field for a roster slot of the team, or null.
ActorRecord* onfield(int32_t team, uint32_t roster)
{
    for (uint32_t slot = 0; slot < 11; ++slot)
        if (GAME_teams[team].fieldroster[slot] == roster) return ACT_slots[team][slot];
    return nullptr;
}

uint8_t boosted(uint8_t rating)
{
    // Halves the distance to the top of the scale: 100 becomes 178 and 255 stays 255. It is not
    // idempotent, as a second pass turns 178 into 217.
    return static_cast<uint8_t>(128 + rating / 2);
}

void place(DisplayObject* figure, int32_t x, int32_t y)
{
    figure->x = x;
    figure->y = y;
    figure->z = 0;
    // Without this the figure would carry its old velocity to the new place.
    BODY_vx(figure) = BODY_vy(figure) = BODY_vz(figure) = 0;
}

void showside(int32_t side, int32_t show, uint8_t& hidden)
{
    bool any = false;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        if (actor->team != side) continue;
        any = true;
        if (show != 0)
            BODY_set(actor->figure, BODY_VISIBLE | BODY_INCOLLISIONLIST);
        else
            BODY_clear(actor->figure, BODY_VISIBLE | BODY_INCOLLISIONLIST);
    }
    // A side without actors in the list keeps its former hidden state.
    if (any) hidden = show != 0 ? 0 : 1;
}

} // namespace

void ACT_addfatigue(ActorRecord* actor)
{
    if (!fatigueon()) return;
    // The flag also denies him the one-point recovery in ACT_fatigueafterplay.
    actor->flags |= ACTF_FATIGUED;
    TeamPlayerGame* game = rostergame(actor);
    // The modulo keeps the index inside the table: code 30 reads entry 3.
    if (game != nullptr) addcapped(game->fatigue, POSITION_FATIGUE[(actor->ownposition & 0x3F) % 27]);
}

// A positive amount lowers fatigue. The fatigue setting is not looked at here, so callers that
// depend on it must test it first.
void ACT_restrosterplayer(int32_t team, int32_t rosterslot, int32_t amount)
{
    if (team < 0 || team > 1 || rosterslot < 0 || rosterslot >= static_cast<int32_t>(TEAM_ROSTER)) return;
    addcapped(GAME_teams[team].game[rosterslot].fatigue, -amount);
}

void ACT_fatigueatsnap()
{
    for (int32_t team = 0; team < 2; ++team)
        for (uint32_t slot = 0; slot < 11; ++slot)
            if (ActorRecord* actor = ACT_slots[team][slot]) {
                actor->flags &= ~ACTF_FATIGUED;
                actor->runticks = 0;
            }
    if (fatigueon()) {
        // The further the play clock has run down, the more both rosters recover: 10 left gives 2
        // points, 25 gives 1, and 26 or more gives none.
        int32_t rest = (40 - GAME_state.playclock) / 15;
        if (rest > 0)
            for (int32_t team = 0; team < 2; ++team)
                for (uint32_t roster = 0; roster < TEAM_ROSTER; ++roster)
                    ACT_restrosterplayer(team, static_cast<int32_t>(roster), rest);
    }
    GAME_play.playcounted = 1;
}

void ACT_fatigueafterplay()
{
    // Makes a second call after the same play harmless, since the counts below must be applied
    // once per snap.
    if (GAME_play.playcounted == 0) return;
    bool on = fatigueon();
    for (int32_t team = 0; team < 2; ++team) {
        for (uint32_t roster = 0; roster < TEAM_ROSTER; ++roster) {
            TeamPlayerGame& game = GAME_teams[team].game[roster];
            ActorRecord* actor = onfield(team, roster);
            if (actor == nullptr) {
                if (on) addcapped(game.fatigue, -2);
                // Leaving the field for one play restarts the count of consecutive plays.
                game.rest = 0;
                continue;
            }
            if (on) {
                // Recovery comes before the running charge because each step is capped by itself:
                // fatigue 0 with 144 run ticks ends at 2, not 1.
                if ((actor->flags & ACTF_FATIGUED) == 0) addcapped(game.fatigue, -1);
                addcapped(game.fatigue, actor->runticks / 72);
            }
            // Every eighth play in a row on the field costs one extra point. The count runs on
            // even with fatigue off.
            if (++game.rest >= REST_PLAYS) {
                game.rest = 0;
                if (on) addcapped(game.fatigue, 1);
            }
        }
    }
    GAME_play.playcounted = 0;
}

void ACT_recoverfatigue(int32_t amount)
{
    for (int32_t team = 0; team < 2; ++team)
        for (uint32_t roster = 0; roster < TEAM_ROSTER; ++roster)
            ACT_restrosterplayer(team, static_cast<int32_t>(roster), amount);
}

// Rolls for more dirt on the player's record, then passes the stored value to his figure as a
// shade from 0 to 1.
void ACT_soiluniform(ActorRecord* actor)
{
    const StadiumRecord* stadium = SCENE_stadiumrow();
    if (stadium != nullptr && (stadium->flags & STADIUM_NODIRT) != 0) return;
    TeamPlayerGame* game = rostergame(actor);
    if (game == nullptr) return;
    int32_t step = 10;
    uint32_t denominator = 672;
    if (GAME_state.weather == 1) {
        // In this weather a uniform starts at 65 or more, whatever the roll below gives.
        if (game->dirt < 65) game->dirt = 65;
        step = 15;
        denominator = 96;
    } else if (GAME_state.weather == 3) {
        denominator = 288;
    }
    // Shorter quarters raise the limit, so dirt builds up faster per call: a length of 300 gives
    // 40 + 64 = 104, against 64 for 900. With the denominator 96, a limit of 104 lets every roll
    // pass.
    if (static_cast<int32_t>(RAND_range(denominator)) <= (900 - GAME_state.quarterlength) / 15 + 64) {
        int32_t dirt = game->dirt + step;
        game->dirt = static_cast<uint8_t>(dirt > 254 ? 255 : dirt);
    }
    float shade = static_cast<float>(game->dirt) / 255.0f;
    // Runs even when the roll failed, so the figure also shows the raised minimum and earlier
    // dirt.
    UNI_setdirt(actor->figure, shade > 1.0f ? 1.0f : shade);
}

void ACT_arcadesetup()
{
    for (int32_t kind = 0; kind < 18; ++kind)
        if (kind <= 9 || kind >= 13) PEN_setlevel(kind, 0);
    GAME_state.fatigueon = 0;
    INJ_disable();
}

// Overwrites the actor's ratings in place, so each further call raises them again. The role tests
// are range checks and depend on the order of the ROLE_ values.
void ACT_arcadeboost(int32_t team, int32_t slot)
{
    ActorRecord* actor = ACT_lookup(team, slot);
    if (actor == nullptr) return;
    auto boost16 = [](int16_t& rating) { rating = static_cast<int16_t>(128 + rating / 2); };
    if (team == GAME_play.offence) {
        if (actor->role <= ROLE_TE) {
            actor->strength = boosted(actor->strength);
            actor->agility = boosted(actor->agility);
            boost16(actor->acceleration);
            actor->catching = boosted(actor->catching);
            actor->throwaccuracy = boosted(actor->throwaccuracy);
            actor->breaktackle = boosted(actor->breaktackle);
        }
        // On offence this applies to every role, including those past ROLE_TE.
        actor->runblocking = boosted(actor->runblocking);
    } else if (actor->role >= ROLE_LOLB && actor->role <= ROLE_SS) {
        actor->strength = boosted(actor->strength);
        actor->agility = boosted(actor->agility);
        boost16(actor->acceleration);
        actor->catching = boosted(actor->catching);
        actor->tackling = boosted(actor->tackling);
    }
}

// Mode 1 takes the side out of play; other modes stand it along x = 25 yards, from y = -10 yards
// upward in steps of 2. It switches BODY_COLLIDES, which ACT_showdefence does not touch, so
// undoing mode 1 takes another call here.
void ACT_benchdefence(int32_t mode)
{
    int32_t side = GAME_play.defence;
    bool turnover = (GAME_play.flags & PLAY_TURNOVER) != 0;
    // After a turnover the other side is benched, except with practiceside 2 or 3.
    if (turnover && GAME_state.practiceside != 2 && GAME_state.practiceside != 3) side = GAME_play.offence;
    int32_t y = -10 * YARD;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        if (actor->team != side) continue;
        DisplayObject* figure = actor->figure;
        if (mode == 1) {
            BODY_clear(figure, BODY_VISIBLE | BODY_COLLIDES);
            place(figure, -50 * YARD, 0);
            actor->framestartx = figure->x;
            actor->framestarty = figure->y;
            // A hidden carrier must give up the ball first; it is then dead and goes back to the
            // spot, and his frame start moves there too.
            if (actor == ONF_play.carrier) {
                BALL_loose(BALL_DEAD);
                actor->framestartx = GAME_play.ballspotx;
                actor->framestarty = GAME_play.line;
                BALL_placeatspot();
            }
        } else {
            BODY_set(figure, BODY_VISIBLE | BODY_COLLIDES);
            place(figure, 25 * YARD, y);
            y += 2 * YARD;
            ACT_startanim(actor, ANIMKEY_STAND, nullptr);
        }
    }
    ACT_sidehidden[1] = mode == 1 ? 1 : 0;
}

void ACT_showoffence(int32_t show)
{
    showside(GAME_play.offence, show, ACT_sidehidden[0]);
}

void ACT_showdefence(int32_t show)
{
    showside(GAME_play.defence, show, ACT_sidehidden[1]);
}
