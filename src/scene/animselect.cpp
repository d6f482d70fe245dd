// The variant selectors: each scores the listed variants of an animation by
// their four key bytes against what the caller wants and the game situation,
// and picks one, breaking ties with the random generator.
#include "game/records/state.h"
#include "game/records/team.h"
#include "platform/rand.h"
#include "scene/anim.h"
#include "scene/animint.h"

namespace {

// Picks one entry of a variant list by comparing the variants' key bytes with the caller's
// parameters. Several selectors first adjust those parameters from the actor view or the play
// state, then pass a score to bestby, which returns an index, or -1 for an empty list. The
// directional selector instead filters by mode and measures distance around a circle of eight
// directions. Adjusted parameters are written into the caller's context and stay changed after the
// call.
const uint8_t* keybytes(const AnimVariantList* list, int32_t index)
{
    return ANIM_variantbytes(list->items[index]) + 4;
}

AnimActorView viewof(ActorRecord* actor)
{
    // These values stand when there is no actor or no view hook, so callers need no null check of
    // their own.
    AnimActorView view = {0, 0, 0, 0, -1};
    if (actor != nullptr && ANIM_actorhooks.view != nullptr) ANIM_actorhooks.view(actor, &view);
    return view;
}

// Scores every variant; on a tie with the best so far, tie(index, best)
// answers whether the later one wins.
template <typename Score, typename Tie>
int32_t bestby(const AnimVariantList* list, Score score, Tie tie)
{
    if (list->count == 0) return -1;
    int32_t best = 0;
    // The first variant is the baseline, so a list that is not empty yields an index even when
    // nothing matches.
    int32_t bestscore = score(keybytes(list, 0));
    for (int32_t i = 1; i < list->count; ++i) {
        int32_t s = score(keybytes(list, i));
        // A tie winner is stored with its score plus one. With scores 4, 4, 4 and the second
        // winning, the best becomes 5, so the third no longer ties and loses.
        if (s == bestscore && tie(keybytes(list, i), keybytes(list, best))) s += 1;
        if (s > bestscore) {
            bestscore = s;
            best = i;
        }
    }
    return best;
}

bool coinflip(const uint8_t*, const uint8_t*)
{
    return RAND_range(100) < 50;
}

int32_t focusword(ActorRecord* actor)
{
    return viewof(actor).focus != 0 ? 1 : 0;
}

int32_t directioncode(int32_t code)
{
    // Codes outside 0 to 7 count as 7, so a wanted direction of -1 acts as 7.
    return code < 0 || code > 7 ? 7 : code;
}

// Among the variants of mode m (and key byte 0 = first when matchfirst), the
// one whose direction is closest to the wanted one; -1 when none.
int32_t closest(const AnimVariantList* list, int32_t mode, bool matchfirst, int32_t first, int32_t direction)
{
    int32_t best = -1;
    int32_t bestdistance = 0;
    const int32_t wanted = directioncode(direction);
    for (int32_t i = 0; i < list->count; ++i) {
        const uint8_t* key = keybytes(list, i);
        if (key[1] != mode || (matchfirst && key[0] != first)) continue;
        const int32_t code = directioncode(key[2]);
        // Masking with 7 wraps the difference around the circle: code 7 against wanted 1 gives up
        // 6 and down 2, so the distance is 2.
        const int32_t up = (code - wanted) & 7;
        const int32_t down = (wanted - code) & 7;
        const int32_t distance = up < down ? up : down;
        // The test on best lets the first match in before bestdistance means anything. At equal
        // distance a draw of 59 or less favours the later variant.
        if (best < 0 || distance < bestdistance || (distance == bestdistance && !(RAND_range(100) > 59))) {
            best = i;
            bestdistance = distance;
        }
    }
    return best;
}

} // namespace

// A wanted value of -1 matches nothing and so leaves that byte out of the choice. Wanted {1, -1,
// 3, 0} against key {1, 2, 3, 5} scores 4.
int32_t ANIM_bestvariant(const AnimVariantList* list, const int16_t wanted[4])
{
    return bestby(
        list,
        [wanted](const uint8_t* key) {
            int32_t score = 0;
            for (int j = 0; j < 4; ++j)
                if (wanted[j] != -1 && key[j] == wanted[j]) score += 2;
            return score;
        },
        coinflip);
}

int32_t ANIM_selectdefault(const AnimVariantList* list, AnimContext* context)
{
    return ANIM_bestvariant(list, context->params);
}

int32_t ANIM_selectpast(const AnimVariantList* list, AnimContext* context)
{
    // An actor level with the ball spot gets 0, as the comparison is strict.
    context->params[0] = viewof(context->actor).x > GAME_play.ballspotx ? 1 : 0;
    return ANIM_selectdefault(list, context);
}

int32_t ANIM_selectfocus(const AnimVariantList* list, AnimContext* context)
{
    context->params[0] = static_cast<int16_t>(focusword(context->actor));
    return ANIM_selectdefault(list, context);
}

int32_t ANIM_selectzero(const AnimVariantList* list, AnimContext* context)
{
    // Left at -1, the parameter would be ignored in scoring; as 0 it favours variants whose key
    // byte 0 is 0.
    if (context->params[0] == -1) context->params[0] = 0;
    return ANIM_selectdefault(list, context);
}

int32_t ANIM_selectside(const AnimVariantList* list, AnimContext* context)
{
    const int16_t* wanted = context->params;
    return bestby(
        list,
        [wanted](const uint8_t* key) {
            // A match on byte 0 outweighs everything byte 1 can add: for wanted {1, 3}, key {1, 0}
            // scores 12 and key {0, 3} only 8.
            int32_t score = key[0] == wanted[0] ? 10 : 0;
            if (key[1] == wanted[1])
                score += 8;
            else
                score += key[1] == 0 ? 2 : key[1] == 2 ? 4 : 6;
            return score;
        },
        coinflip);
}

int32_t ANIM_selectweighted(const AnimVariantList* list, AnimContext* context)
{
    const AnimActorView view = viewof(context->actor);
    context->params[0] = static_cast<int16_t>(view.focus != 0 ? 1 : 0);
    // The per-game byte the game hands to the player's figure.
    int32_t v = 0;
    // The range checks guard both array indexes; when one fails, or down is 0, v stays 0.
    if (GAME_play.down != 0 && view.team >= 0 && view.team < 2 && view.roster >= 0 &&
        view.roster < static_cast<int32_t>(TEAM_ROSTER))
        v = GAME_teams[view.team].game[view.roster].dirt;
    // This tests bit 14 of the flags, 0x4000.
    const bool flag = ((GAME_play.flags >> 8) & 0x40) != 0;
    const int16_t wanted = context->params[0];
    const uint8_t flagbyte = view.flagbyte;
    auto weight = [](uint8_t code) {
        static const int32_t WEIGHTS[4] = {50, 15, 30, 5};
        return code < 4 ? WEIGHTS[code] : 0;
    };
    return bestby(
        list,
        [=](const uint8_t* key) {
            int32_t score = key[0] == wanted ? 10 : 0;
            // Key byte 1 of 0 suits either flag state, 1 needs the flag set and 2 needs it clear.
            if (key[1] == 0 || (key[1] == 1 && flag) || (key[1] == 2 && !flag)) score += 3;
            bool fits = key[2] == 0;
            // The ranges of v overlap, so several codes can fit: 5 fits only code 2, 25 fits codes
            // 1 and 2, and 40 fits 1, 2 and 3. With flagbyte set only code 0 fits.
            if (flagbyte == 0)
                fits = (key[2] == 0 && v < 2) || (key[2] == 1 && v >= 20) || (key[2] == 2 && v > 1) ||
                       (key[2] == 3 && v > 33);
            if (fits) score += 2;
            return score;
        },
        [weight](const uint8_t* key, const uint8_t* best) {
            // Ties are drawn in proportion to the weights: a later variant of weight 50 against a
            // best of 15 wins when the draw from 65 is below 50.
            const int32_t f = weight(key[3]);
            const int32_t g = f + weight(best[3]);
            return static_cast<int32_t>(RAND_range(static_cast<uint32_t>(g))) < f;
        });
}

int32_t ANIM_selectdirection(const AnimVariantList* list, AnimContext* context)
{
    int16_t* wanted = context->params;
    const int32_t mode = wanted[1];
    if (mode < 0 || mode > 3) return -1;
    // These two modes ignore parameter 0 and have no fallback.
    if (mode == 0 || mode == 3) return closest(list, mode, false, 0, wanted[2]);
    if (mode == 1) {
        const int32_t found = closest(list, 1, true, wanted[0], wanted[2]);
        if (found >= 0) return found;
        // With no mode 1 variant for this parameter 0, the search goes on as mode 2, and the
        // context keeps that change.
        wanted[1] = 2;
    }
    int32_t found = closest(list, 2, true, wanted[0], wanted[2]);
    if (found >= 0 || wanted[0] == 2) return found;
    // Mode 2 falls back through other values of parameter 0 in this order, and the first with a
    // variant wins. The value that succeeded stays in the context; if none does, it is left at 1.
    for (int16_t retry : {int16_t{0}, int16_t{3}, int16_t{1}}) {
        wanted[0] = retry;
        found = closest(list, 2, true, retry, wanted[2]);
        if (found >= 0) return found;
    }
    return -1;
}
