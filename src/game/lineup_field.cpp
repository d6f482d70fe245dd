// The players on the field: a roster player copied into his actor with the
// ratings he plays with, the current formation put on the field, the spot
// tables and the line-up walks to them.
#include "game/lineup.h"
#include "game/lineupint.h"
#include "game/resume.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/coll.h"
#include "onfield/records/coll.h"
#include "platform/rand.h"
#include "plays/records.h"
#include "scene/uniform.h"

#include <cstring>

namespace {

// Turns roster records and chart rows into actors ready to play. Putting a formation on the field
// first lets the substitution settle the chart, then gives each actor his slot's role and after
// that his player, because the ratings depend on the role. The roster index of each man is kept in
// fieldroster, from which figures can be dressed again without new ratings. The walks are a
// separate step: the spot table must be set for the side before they are queued, or the actors
// merely lose their assignments.
constexpr uint32_t SLOTS = 11;
// Attribute indexes counted from WGT.
constexpr int32_t STR = 2, AGI = 3, SPD = 4, ACC = 5, AWR = 6, CTH = 7, CAR = 8, THP = 9, THA = 10, KPW = 11, KAC = 12,
                  BTK = 13, TAK = 14, IMP = 15, PBK = 16, RBK = 17, INJ = 18, HND = 19;
constexpr uint8_t OP_PAUSE = 1, OP_STANCE = 4;
// The stance animations by a packed spot's stance index.
constexpr uint8_t STANCES[2] = {54, 46};

// GAME_teams points into this array, so it has to outlive the call that fills it. A later call for
// the same side overwrites the spots an earlier one returned.
uint32_t spottables[2][SLOTS];

bool fatigueon()
{
    return GAME_state.fatigueon == 1;
}

// Ratings can leave the byte range, above it by random change or below zero by fatigue; they stop
// at the ends and do not wrap round.
uint8_t clampbyte(int32_t value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Whether a player of his own position plays in a slot of that position.
bool inposition(int32_t own, int32_t slotposition)
{
    // Return slots suit everybody. Otherwise the list of the man's own position is searched, not
    // the slot's: a WR in a TE slot counts as in position, because TE is in the WR list, while a
    // TE in a WR slot does not.
    if (slotposition == LINEUP_KR || slotposition == LINEUP_PR || slotposition == own) return true;
    uint32_t count = 0;
    const uint8_t* list = LINEUP_backuplist(own, &count);
    for (uint32_t i = 0; i < count; ++i)
        if (list[i] == slotposition) return true;
    return false;
}

void setfatigue(uint8_t value)
{
    for (InGameTeam& team : GAME_teams)
        for (TeamPlayerGame& game : team.game)
            game.fatigue = value;
}

} // namespace

// Unless a game is being resumed, the in-game records of both teams are wiped, not just this
// side's, fatigue and dirt included. Roster entries 0 to 10 then take field positions 0 to 10,
// without regard to the charts.
void LINEUP_resetplayers(int32_t side)
{
    side &= 1;
    if (resumeFlag == 0)
        for (InGameTeam& team : GAME_teams)
            std::memset(team.game, 0, sizeof team.game);
    for (int32_t i = 0; i < static_cast<int32_t>(SLOTS); ++i)
        LINEUP_putplayer(side, i, i);
}

void LINEUP_clearfatigue()
{
    setfatigue(0);
}

// Applies position, skill and fatigue in that order, so fatigue also eats into the skill bonus.
// The actor's team and role must already be set. The result is not clamped and may be negative or
// above 255.
int32_t LINEUP_fieldrating(const ActorRecord* actor, int32_t slot, int32_t attribute)
{
    int32_t side = actor->team & 1;
    int32_t r = LINEUP_playerrating(side, slot, attribute + 23);
    int32_t own = LINEUP_playerposition(side, slot) & PLAYER_POSITIONMASK;
    if (!inposition(own, actor->role)) {
        if (attribute == SPD) r -= r / 4;
        if (attribute == AWR) r /= 4;
    }
    int32_t opponent = side ^ 1;
    // It is the opponent's skill that counts. At 2 a rating of 90 becomes 60 + 85 = 145; at 0 a
    // defender's 90 drops to 60.
    int32_t skill = GAME_sideskill(opponent);
    if (skill == 2)
        r = 2 * r / 3 + 85;
    else if (skill == 0 && side == GAME_play.defence)
        r = 2 * r / 3;
    if (fatigueon()) {
        int32_t f = GAME_teams[side].game[slot].fatigue;
        // At fatigue 40, agility keeps 40 percent, awareness 80 and the ratings under default 60,
        // while speed loses a flat 60 points. The limit of 68 for agility is where 100 - 3 * f / 2
        // would turn negative: 67 gives 0, 68 would give -2.
        switch (attribute) {
        case AGI:
            r = r * (f < 68 ? 100 - 3 * f / 2 : 0) / 100;
            break;
        case SPD:
            r -= 3 * f / 2;
            break;
        case AWR:
            r = r * (100 - f / 2) / 100;
            break;
        case IMP:
            break;
        case INJ:
            if (f > 50) r /= 2;
            break;
        default:
            r = r * (100 - f) / 100;
            break;
        }
    }
    return r;
}

namespace {

// The player's appearance on his side's figure: his name (its 13 bytes need
// no terminator), jersey number, height and uniform dirt.  Without it the
// figure stays undressed, and undressed figures are not drawn.
void LINEUP_dressfigure(DisplayObject* figure, int32_t side, int32_t slot)
{
    const uint8_t* record = GAME_teams[side].players[slot];
    // The extra zero byte ends a name that fills all its bytes. The look points at this local
    // buffer, so it holds good only until the function returns.
    char name[PLAYER_NAMEBYTES + 1] = {};
    std::memcpy(name, record + PLAYER_NAME, PLAYER_NAMEBYTES);
    const UniformLook look = {name,
                              0,
                              static_cast<uint8_t>(side),
                              record[PLAYER_HGT],
                              record[PLAYER_JERSEY],
                              GAME_teams[side].game[slot].dirt};
    UNI_dressplayer(figure, &look);
}

} // namespace

// Everything is computed anew from the roster record, so repeated calls do not pile up changes.
// The actor's role must be set first, as the ratings and the lineman's shape depend on it. Bad
// positions or roster indexes leave the actor as he was.
void LINEUP_putplayer(int32_t side, int32_t fieldposition, int32_t slot)
{
    side &= 1;
    ActorRecord* actor = ACT_lookup(side, fieldposition);
    if (actor == nullptr || fieldposition > 10 || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return;
    const uint8_t* record = GAME_teams[side].players[slot];
    actor->ownposition = record[PLAYER_POSITION];
    actor->weight = record[PLAYER_WGT];
    actor->height = record[PLAYER_HGT];
    auto rating = [&](int32_t attribute) { return LINEUP_fieldrating(actor, slot, attribute); };
    actor->strength = clampbyte(rating(STR));
    actor->agility = clampbyte(rating(AGI));
    // Speed and acceleration are kept as signed 16-bit values without clamping, so a very tired
    // man's speed can be negative here.
    actor->speed = static_cast<int16_t>(rating(SPD));
    actor->acceleration = static_cast<int16_t>(rating(ACC));
    int32_t awareness = rating(AWR);
    // This is the inverse of the bonus given against an opponent of skill 2: 145 becomes (435 -
    // 255) / 2 = 90 again. Without that bonus 90 shrinks to 7, and anything below 86 to 0.
    if (GAME_sideskill(side) != 2) awareness = awareness < 86 ? 0 : (3 * awareness - 255) / 2;
    actor->awareness = clampbyte(awareness);
    actor->catching = clampbyte(rating(CTH));
    actor->carrying = clampbyte(rating(CAR));
    actor->throwpower = clampbyte(rating(THP));
    actor->throwaccuracy = clampbyte(rating(THA));
    actor->kickpower = clampbyte(rating(KPW));
    actor->kickaccuracy = clampbyte(rating(KAC));
    actor->breaktackle = clampbyte(rating(BTK));
    actor->tackling = clampbyte(rating(TAK));
    actor->impactrating = clampbyte(rating(IMP));
    actor->passblocking = clampbyte(rating(PBK));
    actor->runblocking = clampbyte(rating(RBK));
    actor->injury = clampbyte(rating(INJ));
    actor->hand = record[PLAYER_RATINGS + HND];
    GAME_teams[side].fieldroster[fieldposition] = static_cast<uint16_t>(slot);
    int32_t own = record[PLAYER_POSITION] & PLAYER_POSITIONMASK;
    // The lineman's shape is for a man playing his own line position; a substitute from another
    // position does not get it here.
    if (actor->figure != nullptr && actor->role >= ROLE_LT && actor->role <= ROLE_RT && actor->role == own)
        COLL_setshape(actor->figure, &COLL_LINEMANSHAPE);
    if (actor->figure != nullptr) LINEUP_dressfigure(actor->figure, side, slot);
    // Both ratings shift by a random draw less 15 each time a player is put on the field, and are
    // clamped again because the shift can cross either end.
    actor->runblocking = clampbyte(actor->runblocking + static_cast<int32_t>(RAND_range(30)) - 15);
    actor->tackling = clampbyte(actor->tackling + static_cast<int32_t>(RAND_range(30)) - 15);
    if (GAME_state.style == 1) ACT_arcadeboost(side, fieldposition);
}

// Dresses whoever LINEUP_putplayer last put here, leaving ratings and random draws alone. A
// missing figure or an index outside the roster is passed over.
void LINEUP_dressposition(int32_t side, int32_t fieldposition)
{
    side &= 1;
    if (fieldposition < 0 || fieldposition >= static_cast<int32_t>(SLOTS)) return;
    const ActorRecord* actor = ACT_lookup(side, fieldposition);
    const uint16_t slot = GAME_teams[side].fieldroster[fieldposition];
    if (actor != nullptr && actor->figure != nullptr && slot < TEAM_ROSTER)
        LINEUP_dressfigure(actor->figure, side, slot);
}

void LINEUP_dressfield()
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t position = 0; position < static_cast<int32_t>(SLOTS); ++position)
            LINEUP_dressposition(side, position);
}

void LINEUP_putformationonfield(int32_t side)
{
    side &= 1;
    // Must come before the substitution, which compares the old man's fatigue with its limit
    // without asking whether fatigue is switched on.
    if (!fatigueon()) setfatigue(0);
    LINEUP_autosubstitute(side);
    int32_t defence = side == GAME_play.defence ? 1 : 0;
    int32_t formation = GAME_teams[side].currentformation;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot) {
        ActorRecord* actor = ACT_lookup(side, slot);
        // The role goes in before the player because LINEUP_fieldrating reads it. An empty slot
        // still changes the role, but the actor keeps the player and ratings he had.
        if (actor != nullptr) actor->role = static_cast<uint8_t>(LINEUP_slotposition(side, defence, formation, slot));
        int32_t player = LINEUP_slotplayer(side, defence, formation, slot);
        if (player != LINEUP_EMPTY) LINEUP_putplayer(side, slot, player);
    }
}

// The alternate spots exist for the offence alone; a defence gets the first set whatever is asked.
const uint32_t* LINEUP_setformationspots(int32_t side, int32_t formation, int32_t alternate)
{
    side &= 1;
    bool offence = side == GAME_play.offence;
    ByteSpan record = PLAY_getformation(offence ? 0 : 1, formation);
    uint32_t at = offence && alternate != 0 ? FORMATION_SPOTSB : FORMATION_SPOTSA;
    // A record too short for all 11 words clears the side's table as well, so that spots of an
    // earlier formation are not used by mistake.
    if (!BYTES_fits(record, at, 4 * SLOTS)) return GAME_teams[side].spottable = nullptr;
    for (uint32_t slot = 0; slot < SLOTS; ++slot)
        spottables[side][slot] = BYTES_le32(record.data + at + 4 * slot);
    return GAME_teams[side].spottable = spottables[side];
}

// Old assignments are cleared even without a spot table. With one, each actor gets his walk and
// then his stance, in the order he is to carry them out.
void LINEUP_queuelineup(int32_t side)
{
    side &= 1;
    const uint32_t* spots = GAME_teams[side].spottable;
    bool offence = side == GAME_play.offence;
    if (offence) ASGN_motion.slot = -1;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot) {
        ActorRecord* actor = ACT_lookup(side, slot);
        if (actor == nullptr) continue;
        ASGN_clear(actor);
        if (spots == nullptr) continue;
        // The offence's slot 0 gets a pause ahead of his walk, so he sets off after it.
        if (offence && slot == 0) {
            AssignmentEntry pause = {OP_PAUSE, {6, 0, 0}};
            ASGN_append(actor, &pause);
        }
        uint32_t word = spots[slot];
        FormationSpot spot = PLAY_unpackspot(word);
        AssignmentEntry walk;
        // Spots are offsets in whole units from the ball's x and the line; the factor 0x10000
        // brings them to the 16-bit fraction of the field coordinates.
        ASGN_makegoto(actor, &walk, GAME_play.ballspotx + spot.x * 0x10000, GAME_play.line + spot.y * 0x10000);
        ASGN_append(actor, &walk);
        // Shifting left by 3 drops the facing bits, and the signed shift right by 27 brings the
        // field down with its sign. A stance of 1 selects animation 46; any other value, negative
        // ones included, selects 54.
        int32_t stance = static_cast<int32_t>(word << 3) >> 27; // bits 24-28, signed
        int32_t facing = static_cast<int32_t>(word) >> 29;      // bits 29-31, signed
        // Facing runs from -4 to 3 in steps of 16, and the cast wraps negative values round the
        // byte: -1 gives -16, stored as 240.
        AssignmentEntry pose = {OP_STANCE, {0, STANCES[stance == 1 ? 1 : 0], static_cast<uint8_t>(facing * 16)}};
        ASGN_append(actor, &pose);
    }
}
