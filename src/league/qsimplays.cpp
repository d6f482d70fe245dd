// The quick simulator's plays: a gain with its penalty, tackle and fumble,
// the player picks, passes, runs, kicks, returns and touchdowns, each decided
// by rolls against the players' ratings.
#include "game/lineup.h"
#include "league/qsim.h"

#include <algorithm>

namespace {

// Resolves single plays on the QuickGameState: rolls weighed against ratings give the yards, and
// QSIM_applygain turns them into a new ball position, penalty, tackle, fumble or score. Pass, run
// and return steps work out a gain, hand it to QSIM_applygain, then credit statistics unless a
// penalty was accepted. Control goes back through kind and down, so later code must not overwrite
// a pending try or a down of 6. The yards of a touchdown have to be trimmed before QSIM_touchdown
// moves the ball.
int32_t btk(int32_t team, int32_t player)
{
    int32_t r = QSIM_rating(team, player, QR_BTK);
    // A wide receiver's break-tackle rating counts half.
    return QSIM_position(team, player) == QP_WR ? r / 2 : r;
}

bool isreturn(const QuickGameState& g)
{
    return g.kind == QSIM_INTRETURN || g.kind == QSIM_KICKRETURN || g.kind == QSIM_PUNTRETURN;
}

// Asks for a numbered slot of a formation, whatever position it holds; find asks by position.
int32_t slotpick(int32_t team, int32_t defence, int32_t formation, int32_t slot)
{
    int32_t p = LINEUP_slotplayer(team, defence, formation, slot);
    return p >= 0 && p < 55 ? p : QSIM_ABSENT;
}

int32_t find(int32_t team, int32_t defence, int32_t formation, int32_t position, int32_t variant)
{
    int32_t p = LINEUP_findslotplayer(team, defence, formation, position, variant);
    return p >= 0 && p < 55 ? p : QSIM_ABSENT;
}

// The tackler of step 6 (and the recoverer of a lost fumble).
int32_t tacklerfor(QuickGameState& g, int32_t gain)
{
    if (g.kind == QSIM_KICKRETURN) return slotpick(g.defence, 1, 5, QSIM_roll(11));
    return QSIM_picktackler(g, gain);
}

// A side that trails in the current quarter gains 8 per point. The red zone's 400 usually brings
// the result to 0: a base of 106 stays 106 in a level quarter, is 162 when 7 behind, and 0 in the
// red zone.
int32_t advantage(const QuickGameState& g, int32_t base)
{
    int32_t a = base - (g.redzone ? 400 : 0) + 8 * (g.quarterpoints[g.defence] - g.quarterpoints[g.offence]);
    return std::clamp(a, 0, 255);
}

} // namespace

// With both composites at 180 and rundefence 0 the base is ((180 - 60) / 2 + 128) / 3 + 64 = 126.
// The defence's composite counts a third here but fully for passes.
int32_t QSIM_runadvantage(const QuickGameState& g)
{
    int32_t o = g.offencecomposite[g.offence], d = g.defencecomposite[g.defence];
    return advantage(g, ((o - d / 3 - 5 * g.rundefence[g.defence]) / 2 + 128) / 3 + 64);
}

// Equal composites give 128 / 3 + 64 = 106. passdefence is not used here; it lowers the completion
// chance in QSIM_passplay.
int32_t QSIM_passadvantage(const QuickGameState& g)
{
    int32_t o = g.offencecomposite[g.offence], d = g.defencecomposite[g.defence];
    return advantage(g, ((o - d) / 2 + 128) / 3 + 64);
}

// Half the penalties are 5 yards, for either side evenly. Of the others 30 percent are 10 yards on
// the offence; the rest fall on the defence, with up to 29 yards when the play is not a run.
void QSIM_drawpenalty(QuickGameState& g, bool& offensive, int32_t& yards)
{
    if (QSIM_roll(100) < 50) {
        offensive = QSIM_roll(100) < 50;
        yards = 5;
        return;
    }
    offensive = QSIM_roll(100) < 30;
    if (offensive)
        yards = 10;
    else if (g.kind == QSIM_RUN)
        yards = QSIM_roll(100) < 50 ? 15 : 5;
    else if (QSIM_roll(100) < 40)
        yards = 5;
    else if (QSIM_roll(100) < 50)
        yards = 15;
    else
        yards = 15 + QSIM_roll(15);
}

// Moves the ball by gain unless a penalty replaces the play. A carrier of QSIM_NONE means a dead
// ball: no score, tackle or fumble. On a touchdown the ball stays beyond -50, so the caller can
// measure the overshoot.
int32_t QSIM_applygain(QuickGameState& g, int32_t gain, int32_t carrier, int32_t tackler)
{
    // Tested before the gain is applied, so an accepted penalty wipes the play out. Callers ask
    // QSIM_penalised before crediting anything.
    if (!isreturn(g) && QSIM_roll(100) < 12) {
        bool offensive = false;
        int32_t y = 0;
        QSIM_drawpenalty(g, offensive, y);
        if (offensive) {
            // No more than half the distance to the own goal line: at ball 46 a 10-yard penalty
            // costs 2.
            y = std::min(y, (50 - g.ball) / 2);
            // The defence takes the yards for most 5-yard calls, on an early down when the play
            // did better than the penalty, or when the gain would have made the distance.
            // Otherwise it declines and the gain stands.
            if ((y == 5 && QSIM_roll(100) < 70) || (gain > -y && g.down < 3) || gain >= g.togo) {
                g.ball = static_cast<int16_t>(g.ball + y);
                g.togo = static_cast<int16_t>(g.togo + y);
                QSIM_teamcredit(g.offence, 8, 1);
                QSIM_teamcredit(g.offence, 9, y);
                g.kind = QSIM_OFFPENALTY;
                return QSIM_OFFACCEPTED;
            }
        } else {
            y = std::min(y, (g.ball + 50) / 2);
            // The offence declines when the gain beats both the penalty and the distance to go.
            if (y >= gain || gain <= g.togo) {
                g.togo = static_cast<int16_t>(g.togo - y);
                g.ball = static_cast<int16_t>(g.ball - y);
                // More than 5 yards brings a first down outright. A shorter penalty that covers
                // the distance gets its own from QSIM_nextdown.
                if (y > 5 || QSIM_roll(100) < 20) QSIM_firstdown(g);
                QSIM_teamcredit(g.defence, 8, 1);
                QSIM_teamcredit(g.defence, 9, y);
                g.kind = QSIM_DEFPENALTY;
                return QSIM_DEFACCEPTED;
            }
        }
    }
    g.togo = static_cast<int16_t>(g.togo - gain);
    g.ball = static_cast<int16_t>(g.ball - gain);
    // Incomplete passes and interceptions stop here, with the ball already at its new spot.
    if (carrier == QSIM_NONE) return QSIM_STANDS;
    if (g.ball <= -50) {
        if (g.redzone) {
            QSIM_teamcredit(g.offence, 16, 1);
            QSIM_teamcredit(g.defence, 19, 1);
        }
        return QSIM_TOUCHDOWN;
    }
    if (g.ball >= 50) {
        g.quarterpoints[g.defence] = static_cast<int16_t>(g.quarterpoints[g.defence] + 2);
        g.kind = QSIM_KICKOFF;
        g.down = 1;
        g.redzone = 0;
        // The side that gave up the safety kicks from its own 20, not from the usual 30.
        g.ball = 30;
        return QSIM_SAFETY;
    }
    // Inside the opponent's 20. The flag stays up if the ball later moves back, so a possession
    // counts one red-zone entry.
    if (g.ball < -30 && !g.redzone) {
        QSIM_teamcredit(g.offence, 15, 1);
        QSIM_teamcredit(g.defence, 18, 1);
        g.redzone = 1;
    }
    if (tackler == QSIM_NONE) tackler = tacklerfor(g, gain);
    if (QSIM_roll(256) < 12) QSIM_mayinjure(g.defence, tackler);
    int32_t blocker = QSIM_pickblocker(g, QSIM_picktackler(g, 0));
    if (QSIM_roll(256) < 10) QSIM_mayinjure(g.offence, blocker);
    QSIM_credit(g.defence, tackler, 19, 1);

    // The fumble chance in 256: 9 for a plain gain, 57 on a return, 9 + 88 = 97 for a loss of 8.
    // The longest loss, an 11-yard sack, gives 130 and still fits the byte.
    uint8_t m = static_cast<uint8_t>(9 + (gain < 0 ? 11 * -gain : 0) + (isreturn(g) ? 48 : 0));
    if (QSIM_roll(256) >= m) return QSIM_STANDS;
    // A second roll lets the carrier hold on. A carry rating of 200 fails 56 times in 256, a
    // quarterback with the same rating 156 times. An absent carrier has rating 0 and cannot hold
    // on.
    int32_t hold = QSIM_rating(g.offence, carrier, QR_CAR);
    if (QSIM_position(g.offence, carrier) == QP_QB) hold /= 2;
    if (QSIM_roll(256) < hold) return QSIM_STANDS;
    QSIM_credit(g.offence, carrier, 12, 1);
    if (QSIM_roll(100) < 65) QSIM_credit(g.defence, tackler, 27, 1);
    if (QSIM_roll(100) < 55) {
        QSIM_credit(g.defence, tacklerfor(g, gain), 28, 1);
        // Ends the possession. QSIM_nextdown and QSIM_returnplay leave a 6 alone, so the change of
        // sides follows.
        g.down = 6;
        QSIM_teamcredit(g.offence, 3, 1);
        g.kind = QSIM_NOPLAY;
        return QSIM_FUMBLELOST;
    }
    QSIM_credit(g.offence, slotpick(g.offence, 0, 0, QSIM_roll(11)), 28, 1);
    return QSIM_STANDS;
}

// Long distances favour speed, short ones breaking tackles. The local enum must follow the row
// order of the receiver table.
int32_t QSIM_pickreceiver(QuickGameState& g)
{
    enum { CTH = 0, SPD = 1, BTK = 2 };
    int32_t row;
    if (g.togo > 12)
        row = QSIM_roll(100) < 80 ? SPD : CTH;
    else if (g.togo < 4)
        row = QSIM_roll(100) < 80 ? BTK : CTH;
    else if (QSIM_roll(100) < 60)
        row = CTH;
    else
        row = QSIM_roll(100) < 50 ? BTK : SPD;
    return QSIM_pickplayer(g, QSIM_RECEIVER, row);
}

// depth is a distance in yards, not the depth code of QSIM_passyards. Deep passes use the speed
// row.
int32_t QSIM_pickcoverage(QuickGameState& g, int32_t depth)
{
    if (depth > 10) return QSIM_pickplayer(g, QSIM_COVERAGE, 1);
    if (QSIM_roll(100) < 20) return QSIM_pickplayer(g, QSIM_FRONT, 0);
    return QSIM_pickplayer(g, QSIM_COVERAGE, 0);
}

// Short gains are stopped mostly by the front, gains over 10 by the coverage list on speed. Row 2
// is strength in the front table but tackling in the coverage table.
int32_t QSIM_picktackler(QuickGameState& g, int32_t gain)
{
    if (gain <= 4)
        return QSIM_roll(100) < 60 ? QSIM_pickplayer(g, QSIM_FRONT, 2) : QSIM_pickplayer(g, QSIM_COVERAGE, 2);
    if (gain <= 10)
        return QSIM_roll(100) < 50 ? QSIM_pickplayer(g, QSIM_FRONT, 0) : QSIM_pickplayer(g, QSIM_COVERAGE, 2);
    return QSIM_pickplayer(g, QSIM_COVERAGE, 1);
}

int32_t QSIM_pickrusher(QuickGameState& g)
{
    return QSIM_roll(100) < 80 ? QSIM_pickplayer(g, QSIM_FRONT, 2) : QSIM_pickplayer(g, QSIM_COVERAGE, 2);
}

// Finds the lineman who faced the defender: those on the defence's left meet the offence's right
// side. For LE the shares are 40 percent RG, 36 RT and 24 C, as the second roll splits what the
// first left.
int32_t QSIM_pickblocker(QuickGameState& g, int32_t defender)
{
    int32_t position;
    switch (QSIM_position(g.defence, defender)) {
    case QP_LE:
    case QP_LOLB:
    case QP_LILB:
        position = QSIM_roll(100) < 40 ? QP_RG : QSIM_roll(100) < 60 ? QP_RT : QP_C;
        break;
    case QP_RE:
    case QP_RILB:
    case QP_ROLB:
        position = QSIM_roll(100) < 40 ? QP_LG : QSIM_roll(100) < 60 ? QP_LT : QP_C;
        break;
    case QP_DT:
        position = QSIM_roll(100) < 30 ? QP_RG : QSIM_roll(100) < 50 ? QP_LG : QP_C;
        break;
    case QP_LCB:
    case QP_RCB:
    case QP_FS:
    case QP_SS:
        position = QSIM_roll(100) < 50 ? QP_RT : QP_LT;
        break;
    default:
        // Also reached for an absent defender, whose position is 0xFF.
        position = QP_QB;
        break;
    }
    return find(g.offence, 0, 0, position, 0);
}

// Works out a completed pass's yards: depth 0 is medium, 1 long, 2 short. Applies the gain, books
// a touchdown and credits the receiver; the passer's attempt and completion are left to
// QSIM_passplay.
int32_t QSIM_passyards(QuickGameState& g, int32_t team, int32_t target, int32_t passer, int32_t depth)
{
    int32_t a = QSIM_passadvantage(g);
    int32_t awr = QSIM_rating(team, target, QR_AWR), agi = QSIM_rating(team, target, QR_AGI);
    int32_t spd = QSIM_rating(team, target, QR_SPD);
    int32_t air = 0, after = 0;
    if (depth == 0) {
        // With a 106, awareness 150 and agility 200 the roll is below 968, which gives 6 to 12
        // yards.
        air = QSIM_roll(a + awr + agi + 512) / 140 + 6;
    } else if (depth == 1) {
        // With a 106, awareness 150 and speed 220 this gives 14 to 22 yards, before a rare deep
        // bonus of at least 16.
        air = QSIM_roll(a + awr + spd + 384) / 96 + 14;
        if (QSIM_roll(256) < (awr + QSIM_rating(team, passer, QR_THP) + 512) / 40) air += QSIM_roll(spd / 8) + 16;
    } else {
        int32_t v = QSIM_roll(a + awr + QSIM_rating(team, passer, QR_THA) + 512) / 120 + 1;
        int32_t position = QSIM_position(team, target);
        // A short pass to a back counts wholly as yards after the catch.
        if (position == QP_HB || position == QP_FB)
            after = v;
        else
            air = v;
    }
    int32_t b = btk(team, target);
    // Each broken tackle adds 1 to 9 yards and earns another try. With b at 100 and agility 200 a
    // try succeeds 75 times in 256.
    while (QSIM_roll(256) < (b + agi) / 4)
        after += QSIM_roll(9) + 1;
    int32_t yards = air + after;
    if (QSIM_applygain(g, yards, target, QSIM_NONE) == QSIM_TOUCHDOWN) {
        QSIM_credit(team, target, 15, 1);
        QSIM_credit(team, passer, 6, 1);
        // Trims the yards past the goal line: 15 yards from ball -40 leave it at -55, so 15 - 5 =
        // 10 count. It has to come before QSIM_touchdown, which moves the ball to -47.
        yards += g.ball + 50;
        QSIM_touchdown(g);
    }
    if (QSIM_roll(256) < 10) QSIM_mayinjure(team, target);
    if (!QSIM_penalised(g)) {
        QSIM_credit(team, target, 13, 1);
        QSIM_credit(team, target, 14, yards);
        QSIM_credit(team, target, 16, after);
        g.passing[team] += yards;
    }
    return yards;
}

// First decides whether the passer gets the throw away, then the target, depth and completion, or
// else the outcome of the pressure. Returns the base time in seconds for QSIM_resolveplay.
int32_t QSIM_passplay(QuickGameState& g)
{
    int32_t o = g.offence;
    int32_t passer = find(o, 0, 0, QP_QB, 0);
    int32_t base;
    // With a defence composite of 180 and passer awareness of 110 the throw gets away 220 - 10 =
    // 210 times in 256.
    if (QSIM_roll(256) < 220 - (g.defencecomposite[g.defence] - QSIM_rating(o, passer, QR_AWR)) / 7) {
        int32_t target = QSIM_pickreceiver(g);
        // The common part of the completion percentage. Accuracy 200, catching 180, awareness 160
        // and passdefence 0 give 660 / 27 + 28 = 52; a medium pass against awareness 168 then
        // stands at 52 - 7 + 11 = 56.
        int32_t t = (2 * QSIM_rating(o, passer, QR_THA) + QSIM_rating(o, target, QR_CTH) +
                     QSIM_rating(o, passer, QR_AWR) / 2 - 4 * g.passdefence[g.defence]) /
                        27 +
                    28;
        int32_t position = QSIM_position(o, target);
        // The long chance applies to what the short roll left: a wide receiver gets 10 percent
        // short, 36 long and 54 medium.
        int32_t shortchance = position == QP_WR ? 10 : position == QP_TE ? 20 : 70;
        int32_t longchance = position == QP_WR ? 40 : position == QP_TE ? 15 : 10;
        int32_t depth, chance;
        // Stays QSIM_NONE on a short pass, which then cannot be intercepted because d remains 0.
        int32_t cover = QSIM_NONE;
        if (QSIM_roll(100) < shortchance) {
            depth = 2;
            chance = t + 15;
        } else if (QSIM_roll(100) < longchance) {
            depth = 1;
            cover = QSIM_pickcoverage(g, 20);
            chance = t - QSIM_rating(g.defence, cover, QR_AWR) / 16 + 12;
        } else {
            depth = 0;
            cover = QSIM_pickcoverage(g, 5);
            chance = t - QSIM_rating(g.defence, cover, QR_AWR) / 24 + 11;
        }
        if (QSIM_roll(100) < chance) {
            int32_t yards = QSIM_passyards(g, o, target, passer, depth);
            if (!QSIM_penalised(g)) {
                QSIM_teamcredit(o, 22, 1);
                QSIM_credit(o, passer, 3, 1);
                QSIM_credit(o, passer, 4, 1);
                QSIM_credit(o, passer, 5, yards);
                int32_t defender = QSIM_pickrusher(g);
                // One roll serves both credits, so a rusher gets at most one: 20 percent for id 21
                // and 15 percent for id 22, which can also hurt the passer.
                int32_t k = QSIM_roll(20);
                if (k <= 3) QSIM_credit(g.defence, defender, 21, 1);
                if (k >= 10 && k <= 12) {
                    if (QSIM_roll(256) < 10) QSIM_mayinjure(o, passer);
                    QSIM_credit(g.defence, defender, 22, 1);
                }
            }
            base = 32;
        } else {
            int32_t c = QSIM_roll(25) + 5;
            int32_t d = 0;
            if (cover != QSIM_NONE)
                d = 35 - (QSIM_rating(o, passer, QR_AWR) + QSIM_rating(o, passer, QR_THA) -
                          QSIM_rating(g.defence, cover, QR_AWR) - QSIM_rating(g.defence, cover, QR_CTH)) /
                             48;
            if (QSIM_roll(256) < d) {
                // Moves the ball 5 to 29 yards downfield to the catch. It may pass the goal line,
                // which QSIM_returnplay then treats as a touchback.
                QSIM_applygain(g, c, QSIM_NONE, QSIM_NONE);
                if (!QSIM_penalised(g)) {
                    QSIM_teamcredit(o, 22, 1);
                    QSIM_teamcredit(o, 3, 1);
                    QSIM_credit(o, passer, 3, 1);
                    QSIM_credit(o, passer, 7, 1);
                    QSIM_credit(g.defence, cover, 23, 1);
                    // The return is a step of its own, played after the sides change. interceptor
                    // carries the player over, and down 6 makes the change happen.
                    g.kind = QSIM_INTRETURN;
                    g.down = 6;
                    g.interceptor = static_cast<int16_t>(cover);
                }
                base = 15;
            } else {
                // A gain of 0 leaves the ball in place but still allows a penalty.
                QSIM_applygain(g, 0, QSIM_NONE, QSIM_NONE);
                if (!QSIM_penalised(g)) {
                    QSIM_teamcredit(o, 22, 1);
                    QSIM_credit(o, passer, 3, 1);
                    if (QSIM_roll(100) < 50 && QSIM_roll(256) >= QSIM_rating(o, target, QR_CTH))
                        QSIM_credit(o, target, 17, 1);
                }
                base = 10;
            }
        }
    } else {
        int32_t rusher = QSIM_pickrusher(g);
        int32_t blocker = QSIM_pickblocker(g, rusher);
        int32_t d = g.defence;
        // The chance to escape the sack. Passer speed 120 and blocker ratings of 200 and 200
        // against 150, 180 and 200 give -10 / 8 + 80 = 79 in 256; inside the own 10 another 64 is
        // added.
        int32_t e =
            (QSIM_rating(o, passer, QR_SPD) + QSIM_rating(o, blocker, QR_PBK) + QSIM_rating(o, blocker, QR_STR) -
             QSIM_rating(d, rusher, QR_AWR) - QSIM_rating(d, rusher, QR_TAK) - QSIM_rating(d, rusher, QR_STR)) /
                8 +
            80 + (g.ball >= 40 ? 64 : 0);
        if (QSIM_roll(256) < e) {
            if (QSIM_roll(256) < (btk(o, passer) + QSIM_rating(o, passer, QR_AGI)) / 3) {
                int32_t yards = QSIM_runyards(g, o, passer, 0);
                if (!QSIM_penalised(g)) {
                    QSIM_teamcredit(o, 21, 1);
                    QSIM_credit(o, passer, 9, 1);
                    QSIM_credit(o, passer, 10, yards);
                    g.rushing[o] += yards;
                    QSIM_credit(d, QSIM_pickrusher(g), 21, 1);
                }
                base = 33;
            } else {
                // The passer throws the ball away: an attempt, no yards, no target.
                QSIM_applygain(g, 0, QSIM_NONE, QSIM_NONE);
                if (!QSIM_penalised(g)) {
                    QSIM_teamcredit(o, 22, 1);
                    QSIM_credit(o, passer, 3, 1);
                }
                base = 10;
            }
        } else {
            // A sack costs 3 to 11 yards. The passer goes in as carrier, so he can fumble or be
            // caught for a safety, and the loss counts against passing yards.
            int32_t loss = -(QSIM_roll(9) + 3);
            QSIM_applygain(g, loss, passer, rusher);
            if (QSIM_roll(256) < 10) QSIM_mayinjure(o, passer);
            if (!QSIM_penalised(g)) {
                QSIM_teamcredit(o, 22, 1);
                QSIM_credit(o, passer, 8, 1);
                g.passing[o] += loss;
                QSIM_credit(d, rusher, 20, 1);
                QSIM_credit(o, blocker, 18, 1);
            }
            base = 33;
        }
    }
    // Needed after every outcome. An interception or lost fumble has set down 6 and is left alone.
    QSIM_nextdown(g);
    return base;
}

// With noapply set it just answers the yards, with the chance of a positive run raised by 32 in
// 256. Otherwise it applies them and books the touchdown; the attempt and its yards are left to
// the caller.
int32_t QSIM_runyards(QuickGameState& g, int32_t team, int32_t carrier, int32_t noapply)
{
    int32_t a = QSIM_runadvantage(g);
    int32_t str = QSIM_rating(team, carrier, QR_STR), awr = QSIM_rating(team, carrier, QR_AWR);
    int32_t agi = QSIM_rating(team, carrier, QR_AGI), b = btk(team, carrier);
    int32_t y;
    // Strength 180 and awareness 140 give 960 / 4 = 240 in 256; a failed roll loses 0 to 2 yards.
    if (QSIM_roll(256) < (str + awr + 128 * noapply + 640) / 4) {
        // With a 126, b 150 and agility 180 the roll is below 904, so 0 to 7 yards.
        y = QSIM_roll(a + b + agi + 448) / 128;
        if (QSIM_roll(256) < (b + agi + 192) / 36) {
            bool k = QSIM_roll(256) < (awr + 192) / 8;
            int32_t w = QSIM_roll(a + 3 * QSIM_rating(team, carrier, QR_SPD));
            // The breakaway. With a 126 and speed 200 the longer kind adds 16 to 61 yards, the
            // shorter 8 to 19.
            y += k ? w / 16 + 16 : w / 64 + 8;
        }
    } else {
        y = -QSIM_roll(3);
    }
    if (noapply) return y;
    if (QSIM_applygain(g, y, carrier, QSIM_NONE) == QSIM_TOUCHDOWN) {
        QSIM_credit(team, carrier, 11, 1);
        y += g.ball + 50;
        QSIM_touchdown(g);
    }
    if (QSIM_roll(256) < 5) QSIM_mayinjure(team, carrier);
    return y;
}

int32_t QSIM_runplay(QuickGameState& g)
{
    int32_t carrier;
    // One run in fifty goes to a player from the receiver table, drawn on speed.
    if (QSIM_roll(50) >= 49) {
        carrier = QSIM_pickplayer(g, QSIM_RECEIVER, 1);
    } else {
        // Weighs the distance against the downs left; fourth down divides by 1 instead of 0. First
        // and 10 gives 26 and picks on breaking tackles, third and 10 gives 80 and speed, first
        // and 5 gives 13 and strength.
        int32_t m = 8 * g.togo / (g.down == 4 ? 1 : 4 - g.down);
        enum { BTK = 0, SPD = 1, STR = 2 };
        carrier = QSIM_pickplayer(g, QSIM_CARRIER, m >= 48 ? SPD : m > 20 ? BTK : STR);
    }
    int32_t yards = QSIM_runyards(g, g.offence, carrier, 0);
    if (!QSIM_penalised(g)) {
        QSIM_teamcredit(g.offence, 21, 1);
        QSIM_credit(g.offence, carrier, 9, 1);
        QSIM_credit(g.offence, carrier, 10, yards);
        g.rushing[g.offence] += yards;
    }
    QSIM_nextdown(g);
    return 31;
}

// Answers the distance, with bit 0x8000 set when there is no return. QSIM_resolveplay reads just
// that bit.
uint32_t QSIM_punt(QuickGameState& g)
{
    int32_t o = g.offence;
    int32_t punter = find(o, 0, 5, QP_P, 0);
    QSIM_credit(o, punter, 35, 1);
    // In this case the ball does not move, so the other side takes over at the spot of the kick.
    if (QSIM_roll(256) < 2) {
        QSIM_credit(o, punter, 38, 1);
        return 0x8000;
    }
    // A kicking power of 200 gives 35 to 55 yards.
    int32_t d = QSIM_roll(QSIM_rating(o, punter, QR_KPW) / 16 + 9) + 35;
    g.ball = static_cast<int16_t>(g.ball - d);
    if (g.ball <= -50 || (g.ball < -40 && QSIM_roll(100) < 50)) {
        // The credited distance runs to the goal line: 52 yards from midfield count as 50, while a
        // kick that stopped at -45 and rolled in gets 5 more. The receivers then start at their
        // own 20.
        d += g.ball + 50;
        QSIM_credit(o, punter, 36, d);
        g.ball = -30;
        return static_cast<uint32_t>(d) | 0x8000;
    }
    QSIM_credit(o, punter, 36, d);
    uint32_t result = static_cast<uint32_t>(d);
    if (g.ball < -30) {
        QSIM_credit(o, punter, 37, 1);
        // Accuracy can leave the ball down where it lies: a rating of 200 does so 50 times in 256.
        if (QSIM_roll(256) < QSIM_rating(o, punter, QR_KAC) / 4) result |= 0x8000;
    }
    return result;
}

void QSIM_fieldgoal(QuickGameState& g)
{
    int32_t o = g.offence;
    int32_t kicker = find(o, 0, 6, QP_K, 0);
    QSIM_credit(o, kicker, 29, 1);
    // The 50 - yard offset to the goal line plus 17 for the snap and the end zone: ball -20 is a
    // 47-yard try.
    int32_t distance = g.ball + 67;
    int32_t block = QSIM_roll(256);
    if (block < QSIM_roll(g.defencecomposite[g.defence]) / 32 + 1) {
        QSIM_credit(o, kicker, 31, 1);
        // Takes a fourth down to 5, so the other side takes over at the line of scrimmage. A miss
        // ends the same way.
        g.down++;
        return;
    }
    // Power beyond the distance adds a flat 20, a shortfall costs three times its size. Power and
    // accuracy of 200 give 220 in 256 from 37 yards but 200 - 120 = 80 from 47.
    int32_t c = QSIM_rating(o, kicker, QR_KPW) - 8 * (distance - 17);
    int32_t chance = std::clamp(QSIM_rating(o, kicker, QR_KAC) + (c > 0 ? 20 : 3 * c), 3, 253);
    if (QSIM_roll(256) < chance) {
        QSIM_credit(o, kicker, 30, 1);
        if (g.redzone) {
            QSIM_teamcredit(o, 17, 1);
            QSIM_teamcredit(g.defence, 20, 1);
        }
        g.quarterpoints[o] = static_cast<int16_t>(g.quarterpoints[o] + 3);
        g.ball = 20;
        g.kind = QSIM_KICKOFF;
        g.down = 1;
        g.redzone = 0;
        return;
    }
    g.down++;
}

// Ratings play no part: 1 percent fail on the first roll and 98 percent of the rest score. The
// caller sets up the kickoff after either result.
void QSIM_extrapoint(QuickGameState& g)
{
    int32_t o = g.offence;
    int32_t kicker = find(o, 0, 6, QP_K, 0);
    QSIM_credit(o, kicker, 32, 1);
    if (QSIM_roll(100) < 1) {
        QSIM_credit(o, kicker, 34, 1);
    } else if (QSIM_roll(100) < 98) {
        g.quarterpoints[o] = static_cast<int16_t>(g.quarterpoints[o] + 1);
        QSIM_credit(o, kicker, 33, 1);
    }
}

// A flat 45 percent, without a play being run or a player credited.
void QSIM_twopoint(QuickGameState& g)
{
    QSIM_teamcredit(g.offence, 13, 1);
    if (QSIM_roll(100) < 45) {
        g.quarterpoints[g.offence] = static_cast<int16_t>(g.quarterpoints[g.offence] + 2);
        QSIM_teamcredit(g.offence, 14, 1);
    }
}

// Expects the caller to have trimmed and credited the yards already. Three yards to go keeps
// QSIM_nextdown from granting a first down; it raises the down to 2, which the try sets back.
void QSIM_touchdown(QuickGameState& g)
{
    g.down = 1;
    g.togo = 3;
    g.ball = -47;
    g.quarterpoints[g.offence] = static_cast<int16_t>(g.quarterpoints[g.offence] + 6);
    g.kind = QSIM_EXTRAPOINT;
}

// Runs after the sides have changed, so offence is the returning team and the ball is seen from
// its side.
void QSIM_returnplay(QuickGameState& g)
{
    int32_t o = g.offence;
    if (g.kind == QSIM_INTRETURN) {
        if (QSIM_roll(100) < 70) {
            int32_t returner = g.interceptor;
            // Set before the gain is applied, so isreturn is false there: this return can draw a
            // penalty and has the plain fumble chance.
            g.kind = QSIM_PASS;
            if (g.ball >= 50) {
                // Caught in the end zone: the ball comes out to the own 20 without a return.
                g.ball = 30;
            } else {
                int32_t y = QSIM_roll((QSIM_rating(o, returner, QR_SPD) + QSIM_rating(o, returner, QR_AGI)) / 10);
                if (QSIM_applygain(g, y, returner, QSIM_NONE) == QSIM_TOUCHDOWN) {
                    QSIM_credit(o, returner, 25, 1);
                    y += g.ball + 50;
                    QSIM_touchdown(g);
                }
                if (!QSIM_penalised(g)) {
                    QSIM_credit(o, returner, 24, y);
                    g.returns[o] += y;
                }
            }
        }
    } else if (g.kind == QSIM_KICKRETURN) {
        int32_t returner = find(o, 0, 7, QP_KR, 0);
        // The first returner keeps the kick (speed + 192) / 2 times in 256, 196 for a speed of
        // 200; otherwise the second takes it.
        if (QSIM_roll(256) >= (QSIM_rating(o, returner, QR_SPD) + 192) / 2) returner = find(o, 0, 7, QP_KR, 1);
        int32_t spd = QSIM_rating(o, returner, QR_SPD);
        QSIM_credit(o, returner, 40, 1);
        // A return all the way, once in 256 at speed 200. It bypasses QSIM_applygain, so nobody
        // tackles, fumbles or is hurt.
        if (QSIM_roll(256) < spd / 120) {
            int32_t y = g.ball + 50;
            g.returns[o] += y;
            QSIM_credit(o, returner, 41, y);
            QSIM_credit(o, returner, 42, 1);
            QSIM_touchdown(g);
        } else {
            // Agility and acceleration totalling 380 give 15 to 29 yards.
            int32_t y = QSIM_roll((QSIM_rating(o, returner, QR_AGI) + QSIM_rating(o, returner, QR_ACC)) / 24) + 15;
            if (QSIM_roll(256) < btk(o, returner) / 5) y += QSIM_roll(spd / 8) + 8;
            // kind must still be the return here: it rules out penalties, raises the fumble chance
            // and selects the kick-return tacklers.
            bool touchdown = QSIM_applygain(g, y, returner, QSIM_NONE) == QSIM_TOUCHDOWN;
            if (touchdown) {
                QSIM_credit(o, returner, 42, 1);
                y += g.ball + 50;
                QSIM_touchdown(g);
            }
            QSIM_credit(o, returner, 41, y);
            g.returns[o] += y;
            // The touchdown's extra-point try stands.
            if (!touchdown) g.kind = QSIM_PASS;
        }
    } else if (g.kind == QSIM_PUNTRETURN) {
        int32_t returner = find(o, 1, 4, QP_PR, 0);
        int32_t spd = QSIM_rating(o, returner, QR_SPD);
        // Awareness 160 brings a return 150 times in 256; otherwise play starts where the punt
        // came down.
        if (QSIM_roll(256) >= QSIM_rating(o, returner, QR_AWR) / 2 + 70) {
            g.kind = QSIM_PASS;
        } else {
            QSIM_credit(o, returner, 43, 1);
            if (QSIM_roll(256) < spd / 80) {
                int32_t y = g.ball + 50;
                QSIM_credit(o, returner, 44, y);
                QSIM_credit(o, returner, 45, 1);
                g.returns[o] += y;
                QSIM_touchdown(g);
            } else {
                // Unlike a kickoff return there is no minimum: a total of 380 gives 0 to 18 yards.
                int32_t y = QSIM_roll((QSIM_rating(o, returner, QR_AGI) + QSIM_rating(o, returner, QR_ACC)) / 20);
                if (QSIM_roll(256) < btk(o, returner) / 4) y += QSIM_roll(spd / 16) + 8;
                bool touchdown = QSIM_applygain(g, y, returner, QSIM_NONE) == QSIM_TOUCHDOWN;
                if (touchdown) {
                    QSIM_credit(o, returner, 45, 1);
                    y += g.ball + 50;
                    QSIM_touchdown(g);
                }
                QSIM_credit(o, returner, 44, y);
                g.returns[o] += y;
                if (!touchdown) g.kind = QSIM_PASS;
            }
        }
    }
    // Starts a new series without crediting a first down. A touchdown keeps its try, and a
    // fumble's down 6 must survive so that the ball changes sides again.
    if (g.kind != QSIM_EXTRAPOINT && g.down != 6) {
        g.togo = 10;
        g.down = 1;
    }
}
