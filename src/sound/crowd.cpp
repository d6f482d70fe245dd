// The stadium crowd: bed, ambient cues, circling loop, chant and roar, hits
// and reactions.
#include "sound/crowd.h"

#include "game/records/state.h"
#include "game/records/team.h"
#include "league/records/week.h"
#include "onfield/records/actor.h"
#include "onfield/records/camera.h"
#include "onfield/records/play.h"
#include "platform/archive.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "platform/task.h"
#include "scene/fixmath.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "sound/driver.h"
#include "sound/fx.h"
#include "sound/speech.h"
#include "sound/track.h"

#include <algorithm>
#include <cstdlib>

// Plays the crowd around a game: a music track as the bed, with placed cues, loops and hit sounds
// over it, all run from the one CROWD_state. CROWD_setup picks the bank entries, CROWD_init resets
// the flags and starts the bed, and CROWD_update then turns the loop, times the ambient cues and
// starts or stops chant and roar from the play state. CROWD_snap sets the phase that lets chant
// and roar begin, and restarts the hit count CROWD_hitsound reads. A pause silences the loops but
// keeps their flags, from which CROWD_resume rebuilds them.
CrowdState CROWD_state;

// Callers pick a row by its index, so the empty rows must stay in place. The count must match the
// filled entries, because playrow draws its index below it.
const CrowdCueList CROWD_lists[CROWD_LISTS] = {
    {2, {{45, 127}, {46, 127}}},
    {},
    {},
    {},
    {},
    {},
    {},
    {2, {{0, 127}, {1, 127}}},
    {2, {{4, 127}, {5, 127}}},
    {3, {{0, 127}, {1, 127}, {4, 127}}},
    {2, {{42, 126}, {43, 126}}},
    {3, {{40, 126}, {41, 126}, {44, 126}}},
};

namespace {

// Sounds the crowd plays by name.
enum : int32_t {
    SOUND_INTRO = 33,
    SOUND_TACKLE = 26,
    SOUND_CUELEFT = 37,
    SOUND_CUERIGHT = 38,
    SOUND_AMBIENT = 47, // 47..56 by cue
    SOUND_CHANT = 59,
    SOUND_ROAR = 62,
    SOUND_LOOP = 65,
};

constexpr int32_t AMBIENT_CUES = 10;
constexpr int32_t AMBIENT_FIRST = 50;                      // game ticks at reset
constexpr int32_t AMBIENT_GAP = 360, AMBIENT_SPREAD = 120; // game ticks
constexpr int32_t HIT_GAP = 15;                            // game ticks between hits (tackles excepted)
constexpr int32_t FADE_TICKS = 50;                         // engine ticks of the pause fades
constexpr int32_t REACTION_DELAY = 30;                     // game ticks
constexpr int32_t REACTION_MARKER = 11, ROAR_MARKER = 12;
constexpr int32_t REACTION_MAX = 3;
constexpr int32_t LOOP_STEP = 312, LOOP_SECOND = 2048;
constexpr int32_t CHANCE_LOOP = 8, CHANCE_START = 30;
constexpr int32_t SCRIMMAGE_NEAR = 25 << 20; // the +25-yard line
constexpr int32_t CLOSE_SCORE = 7;
constexpr int32_t BIG_HIT = 45, REACTION_HIT = 48;
constexpr uint16_t REACTION_PRIORITY = 200;
constexpr uint8_t STADIUM_CROWDREVERB = STADIUM_ENCLOSED;
constexpr int32_t HOME_LOUDSTADIUM = 9;
constexpr int16_t PHASE_SNAPPED = 2, PHASE_OVER = 3;
constexpr int16_t CAMERA_FOLLOWS = CAM_HELMET; // the camera listens from its target figure
constexpr uint8_t HUMAN = 64;                  // an actor's controller byte: 64 + slot when a human steers

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// Game flow's phase word when it has set one, else the crowd's own from the snap.
int16_t phase()
{
    return GAME_state.crowdphase != 0 ? GAME_state.crowdphase : CROWD_state.phase;
}

bool introsound()
{
    return GAME_state.crowdsoundword == 1;
}

// Output modes in which the loop is moved and the roar is heard. In the others the roar flag is
// still kept, without a sound behind it.
bool placedmodes()
{
    int32_t mode = SND_getoutputmode();
    return mode == 0 || mode == 3;
}

// Scales without the clamp of CROWD_scale, so it suits fixed parts below 128: share(95) at volume
// 127 is 12065 / 128 = 94.
int32_t share(int32_t part)
{
    return CROWD_state.volume * part / 128;
}

// The first quarter keeps the chant and the roar back until 3/10 of it has gone.
bool earlyallows()
{
    const GameState& g = GAME_state;
    // In season weeks below 17 a period of 0 counts as the first quarter too; otherwise only
    // period 1 does.
    bool regular = g.kind == GAMEKIND_SEASON && SEAS_fieldweek < 17;
    bool first = regular ? g.period < 2 : g.period == 1;
    // The division comes first, so the limit is cut to whole tenths: a quarter of 900 gives 90 * 7
    // = 630, and the loops may start once 270 have gone.
    return !first || g.timeleft <= (g.quarterlength / 10) * 7;
}

void stopchant()
{
    if (CROWD_state.chant) SND_stopfx(SOUND_CHANT);
    CROWD_state.chant = 0;
}

void stoproar()
{
    if (CROWD_state.roar && placedmodes()) SND_stopfx(SOUND_ROAR);
    CROWD_state.roar = 0;
}

// Runs once per CROWD_reactionlater, after its delay, and removes itself. The count is tested
// before it drops because CROWD_init or CROWD_clear may have zeroed it while the task was waiting.
void reactiontask(Task* task)
{
    SND_trackmarker(REACTION_MARKER);
    if (CROWD_state.reactions > 0) CROWD_state.reactions--;
    TASK_remove(task);
}

void playrow(int32_t row)
{
    if (row < 0 || row >= CROWD_LISTS) return;
    const CrowdCueList& list = CROWD_lists[row];
    if (list.count == 0) return;
    const auto& e = list.entries[RAND_range(list.count)];
    if (e.sound != CROWD_NOSOUND) SND_playfx(e.sound, e.volume, 16);
}

// i in 0..4 of the group's hit sounds not used since its flags were cleared.
int32_t hitpick(int32_t group)
{
    // Every group has its own row of five flags; a group other than 0, 6, 10 or 14 falls to row 4,
    // which CROWD_hitsound uses for 18.
    int32_t row = group == 0 ? 0 : group == 6 ? 1 : group == 10 ? 2 : group == 14 ? 3 : 4;
    uint8_t* used = CROWD_state.hitUsed[row];
    // Once all five are used the row is emptied. This must come before the draw, since the loop
    // below would never end on a full row.
    if (std::all_of(used, used + 5, [](uint8_t u) { return u != 0; })) std::fill(used, used + 5, 0);
    int32_t i;
    do {
        i = static_cast<int32_t>(RAND_range(5));
    } while (used[i]);
    used[i] = 1;
    return group + i;
}

// Where the hits are heard from: the camera's target figure while the camera
// rides with it, else a human's carrier, else the first human controller's
// player.
const DisplayObject* listener()
{
    // While the camera rides with its target, that figure is returned even if it is null, with no
    // fall back to the carrier.
    if (CAM_main.mode == CAMERA_FOLLOWS) return CAM_main.followed;
    const ActorRecord* carrier = ONF_play.carrier;
    if (carrier != nullptr && (carrier->controller & HUMAN) != 0) return carrier->figure;
    for (const ActorRecord* player : ACT_controlled)
        if (player != nullptr) return player->figure;
    return nullptr;
}

// The direction from listener to actor as the viewer hears it, snapped away
// from the straight sides.
int32_t hitangle(const DisplayObject* from, const DisplayObject* to)
{
    // Angles here run 4096 to a turn. A flipped view adds half a turn, and the mask brings a
    // negative difference back into 0..4095.
    int32_t angle = FIX_atan2(to->y - from->y, to->x - from->x);
    int32_t heading = 0;
    if (GAME_mainview != nullptr) {
        if (VIEW_isflipped(GAME_mainview)) angle += 2048;
        uint16_t angles[3];
        VIEW_getangles(GAME_mainview, angles);
        heading = angles[2];
    }
    angle = (angle - heading) & 4095;
    // Directions within 45 degrees of either side are pushed to the nearer diagonal: 900 becomes
    // 512, and 1100 becomes 1536. Those near the front or the back pass unchanged.
    if (angle >= 512 && angle < 1024) return 512;
    if (angle >= 1024 && angle < 1536) return 1536;
    if (angle >= 2560 && angle < 3072) return 2560;
    if (angle >= 3072 && angle < 3584) return 3584;
    return angle;
}

// Loss of volume with distance, two steps a yard up to 127 at 64 yards. The distance is the longer
// side plus half the shorter, so no root is needed: 10 and 6 yards count as 13 and cost 26. The
// differences are taken in 64 bits so that far coordinates cannot overflow.
int32_t hitfall(const DisplayObject* from, const DisplayObject* to)
{
    int64_t dx = std::llabs(int64_t(to->x) - from->x);
    int64_t dy = std::llabs(int64_t(to->y) - from->y);
    int64_t yards = (std::max(dx, dy) + std::min(dx, dy) / 2) >> 20;
    return yards >= 64 ? 127 : static_cast<int32_t>(yards * 2);
}

} // namespace

int32_t CROWD_scale(int32_t v)
{
    // At volume 127 a v of 127 gives 16129 / 128 = 126. The clamp keeps larger requests within
    // 0..127.
    int32_t s = v * CROWD_state.volume / 128;
    return s < 0 ? 0 : s >= 128 ? 127 : s;
}

void CROWD_clear()
{
    // Saved first, because the assignment below would put the default of 127 over the user's
    // setting.
    const uint8_t volume = CROWD_state.volume;
    CROWD_state = {};
    CROWD_state.volume = volume;
}

void CROWD_reset()
{
    // No cue has this number, so the first ambient draw may be any of the ten. CROWD_clear leaves
    // 0 here, which is a real cue, so this call has to follow it.
    CROWD_state.lastCue = -1;
    CROWD_state.cueTimer = AMBIENT_FIRST;
    CROWD_state.intro = 0;
}

void CROWD_setup()
{
    int32_t mode = SND_getoutputmode();
    if (mode == 3) {
        int32_t level, type;
        const StadiumRecord* stadium = SCENE_stadiumrow();
        if (stadium != nullptr && (stadium->flags & STADIUM_CROWDREVERB) != 0) {
            level = 70;
            type = 30;
        } else {
            // The home side's team word picks the loud stadiums.
            type = 13;
            level = SCENE_teamhome(GAME_teams[1].info[0]) == HOME_LOUDSTADIUM ? 110 : 90;
        }
        SND_reverbset(0, level, type, 0, 0);
        // When the driver refuses the reverb, it is set again with everything at zero.
        if (SND_reverbresult == -1) SND_reverbset(0, 0, 0, 0, 0);
    }
    SoundSetEntry* set = SND_sets[FX_GAMESET];
    set[FX_GAMESET_BANK1].entry = mode == 3 ? 1 : 0;
    set[FX_GAMESET_BANK3].entry = mode == 3 ? 3 : 2;
    set[FX_GAMESET_BANK4].entry = (mode == 3 ? 11 : 7) + static_cast<int32_t>(RAND_range(4));
    int32_t a = 4 + static_cast<int32_t>(RAND_range(3));
    int32_t b;
    // Two different entries out of 4..6 are drawn. Their sizes are compared after rounding up to 4
    // bytes, and the larger becomes the one loaded first, with the other kept for CROWD_swapbank.
    do {
        b = 4 + static_cast<int32_t>(RAND_range(3));
    } while (b == a);
    auto rounded = [](int32_t entry) { return (ARC_entrysize(SND_state.archive, entry) + 3) & ~3u; };
    if (rounded(b) > rounded(a)) std::swap(a, b);
    set[FX_GAMESET_BANK2].entry = a;
    CROWD_state.alternatives[0] = a;
    CROWD_state.alternatives[1] = b;
    CROWD_state.loadedAlternative = 0;
}

// Takes an index into alternatives, not an archive entry. A request made under speech is dropped
// and not remembered, so the caller has to ask again.
void CROWD_swapbank(int32_t n)
{
    if (n < 0 || n > 1 || n == CROWD_state.loadedAlternative) return;
    if (SPCH_clipslot() >= 0 || SPCH_queueempty() == 0) return; // no swap under speech
    SND_swapbank(2, CROWD_state.alternatives[n]);
    CROWD_state.loadedAlternative = n;
}

void CROWD_init()
{
    if (practice()) return;
    CrowdState& s = CROWD_state;
    s.loopOn = s.loopStarted = s.chant = s.roar = 0;
    s.loopAngle = 0;
    s.phase = 0;
    s.hits = 0;
    // Wraps below zero on purpose: at gameTicks 0 the unsigned difference is already 15, so the
    // first hit passes the gap test.
    s.lastHit = 0u - HIT_GAP;
    s.reactions = 0;
    for (auto& row : s.hitUsed)
        std::fill(row, row + 5, 0);
    SND_trackplay(127);
    if (SND_enabled()) TRK_setvolume(s.volume);
    // The bed grows louder late in the season: 225 in weeks 17 and 18, 325 in week 19 and 425 in
    // week 20. Other weeks and other kinds of game keep 125.
    int32_t level = 125;
    if (GAME_state.kind == GAMEKIND_SEASON) {
        switch (SEAS_fieldweek) {
        case 17:
        case 18:
            level = 225;
            break;
        case 19:
            level = 325;
            break;
        case 20:
            level = 425;
            break;
        default:
            break;
        }
    }
    SND_tracklevel(level);
    s.level = level;
    if (introsound()) SND_playfx(SOUND_INTRO, 70, 16);
}

void CROWD_update()
{
    // Stands before the practice test, so the set is reloaded in practice as well.
    SND_reloadset();
    if (practice()) return;
    CrowdState& s = CROWD_state;
    const GameState& g = GAME_state;
    const PlayState& p = GAME_play;
    s.gameTicks += VIEW_frameticks;

    if (s.loopOn && placedmodes()) {
        // The angle has 16 bits and wraps by itself; at 312 an update, a full circle takes about
        // 210 updates.
        s.loopAngle = static_cast<uint16_t>(s.loopAngle + LOOP_STEP);
        SND_placefx(SOUND_LOOP, s.loopAngle, LOOP_SECOND);
    }

    s.cueTimer -= VIEW_frameticks;
    if (s.cueTimer <= 0) {
        int32_t h;
        do {
            h = static_cast<int32_t>(RAND_range(AMBIENT_CUES));
        } while (h == s.lastCue);
        s.lastCue = h;
        int32_t angle = static_cast<int32_t>(RAND_range(0x10000));
        // Keeps cues a sixteenth of a turn away from angle 0 on both sides. The result lies in
        // 0x1000..0xEFFF: 0x0800 becomes 0x1800, and 0xF800 becomes 0xE800.
        if (angle <= 0x1000)
            angle += 0x1000;
        else if (angle >= 0xEFFF)
            angle -= 0x1000;
        int32_t second = static_cast<int32_t>(RAND_range(8192));
        SND_playfxat(SOUND_AMBIENT + h, CROWD_scale(127), angle, second);
        // The next cue follows after 360 to 479 game ticks.
        s.cueTimer = AMBIENT_GAP + static_cast<int32_t>(RAND_range(AMBIENT_SPREAD));
    }

    // While the whistle or the post-play pause runs the play is over for the crowd too.
    bool inplay = p.down != 0 && p.down != -1 && (p.flags & PLAY_TURNOVER) == 0 && p.whistledelay == 0 &&
                  p.postplaytimer == 0 && phase() != 0;
    // Both loops end here, before the situation is looked at. Until the first snap phase() is 0
    // unless game flow has set its word, so neither can start.
    if (!inplay || phase() == PHASE_OVER) {
        stopchant();
        stoproar();
        return;
    }
    bool near = p.line > SCRIMMAGE_NEAR;
    bool close = std::abs(g.scores[0] - g.scores[1]) < CLOSE_SCORE;
    // With side 1 on offence, a score within 6 points and the line past the mark, both loops are
    // wanted at once. Third down alone brings the chant for side 1 and the roar for side 0.
    bool chantclose = p.offence == 1 && near && close;
    bool chant = (p.offence == 1 && p.down == 3) || chantclose;
    bool roar = (p.offence == 0 && (p.down == 3 || near)) || chantclose;
    if (chant) {
        // Drawn again at every update while the situation lasts, so a failed draw only delays the
        // chant. The flag stops a second start on top of the first.
        if (!s.chant && earlyallows() && static_cast<int32_t>(RAND_range(100)) <= CHANCE_START) {
            SND_playfx(SOUND_CHANT, CROWD_scale(105), 16);
            s.chant = 1;
        }
    } else {
        stopchant();
    }
    if (roar)
        CROWD_roarchance();
    else
        stoproar();
}

void CROWD_roarchance()
{
    CrowdState& s = CROWD_state;
    // The flag is tested first, so a running roar uses up no random number.
    if (s.roar || !earlyallows() || static_cast<int32_t>(RAND_range(100)) > CHANCE_START) return;
    if (placedmodes()) SND_playfx(SOUND_ROAR, share(95), 16);
    // The marker is sent and the flag set in every output mode, even where no roar is played.
    SND_trackmarker(ROAR_MARKER);
    s.roar = 1;
}

void CROWD_playreaction(int32_t row)
{
    playrow(row);
}

void CROWD_playreaction2(int32_t row)
{
    playrow(row);
}

void CROWD_startloop()
{
    CrowdState& s = CROWD_state;
    // loopStarted outlives the snap that ends the loop, so the loop starts at most once until
    // CROWD_init or CROWD_clear resets it.
    if (practice() || s.loopStarted) return;
    s.loopStarted = 1;
    s.loopOn = 1;
    int32_t mode = SND_getoutputmode();
    // Mode 3 always plays the loop and makes no draw; the other modes play it one time in eight.
    if (mode == 3 || RAND_range(CHANCE_LOOP) == 0)
        SND_playfxat(SOUND_LOOP, share(90), mode == 0 ? 0xC000 : 0, LOOP_SECOND);
}

void CROWD_snap()
{
    CROWD_state.phase = PHASE_SNAPPED;
    // Makes the next five hits draw from group 6 again.
    CROWD_state.hits = 0;
    stopchant();
    SND_stopfx(SOUND_LOOP);
    CROWD_state.loopOn = 0;
}

void CROWD_stopchant()
{
    stopchant();
}

void CROWD_stoploops()
{
    stoproar();
    stopchant();
    SND_trackstop();
    if (introsound()) SND_stopfx(SOUND_INTRO);
}

// Stops the sounds but leaves loopOn, roar and loopAngle alone, because CROWD_resume reads them.
void CROWD_pause()
{
    SND_trackfadeout(FADE_TICKS);
    SND_stopfx(SOUND_LOOP);
    SND_stopfx(SOUND_CHANT);
    SND_stopfx(SOUND_ROAR);
}

void CROWD_resume()
{
    CrowdState& s = CROWD_state;
    SND_trackfadein(FADE_TICKS);
    if (s.loopOn) SND_playfxat(SOUND_LOOP, share(90), s.loopAngle, LOOP_SECOND);
    // The chant is not restarted here; clearing its flag lets CROWD_update draw for it afresh.
    s.chant = 0;
    if (s.roar && placedmodes()) SND_playfx(SOUND_ROAR, share(95), 16);
}

// Picks a sound group from kind and strength, then places the sound by the listener. Bit 0 of
// flags marks a tackle, which skips the gap test yet still restarts the gap for the hits after it.
void CROWD_hitsound(const ActorRecord* actor, int32_t strength, int32_t kind, int32_t flags)
{
    CrowdState& s = CROWD_state;
    if ((GAME_play.flags & PLAY_BALLLIVE) == 0) return;
    bool tackle = (flags & 1) != 0;
    if (!tackle && s.gameTicks - s.lastHit < HIT_GAP) return;
    s.lastHit = s.gameTicks;

    int32_t small, big, volume;
    if (kind == 0) {
        small = 10;
        big = 14;
        volume = 120;
    } else if (kind == 1) {
        small = big = 18;
        volume = 120;
    } else {
        small = big = 0;
        volume = 0;
    }
    // The first five hits after a snap use group 6 whatever their kind, for both small and big.
    if (s.hits < 5) small = big = 6;
    s.hits++;

    const DisplayObject* who = listener();
    const DisplayObject* hit = actor != nullptr ? actor->figure : nullptr;
    if (who == nullptr) {
        // With nobody to listen from, only a tackle of 48 or more is big. With a listener, any
        // tackle is, and so is any other hit above 45.
        bool bighit = tackle && strength >= REACTION_HIT;
        if (bighit) CROWD_reactionlater();
        int32_t sound = hitpick(bighit ? big : small);
        if (tackle) {
            SND_playfx(SOUND_TACKLE, 100, 16);
            volume = 127;
        }
        // No direction can be worked out here, so the third argument varies over 8..23 around the
        // 16 used elsewhere.
        SND_playfx(sound, volume, 8 + static_cast<int32_t>(RAND_range(16)));
        return;
    }
    bool bighit = tackle || strength > BIG_HIT;
    if (tackle && strength >= REACTION_HIT) {
        CROWD_reactionlater();
        CROWD_commentchance(0, 15);
    }
    int32_t sound = hitpick(bighit ? big : small);
    // A hit on the listener's own figure, or one without a figure, has no direction and is played
    // unplaced.
    if (who == hit || hit == nullptr) {
        if (tackle) SND_playfx(SOUND_TACKLE, 100, 16);
        SND_playfx(sound, tackle ? 127 : 120, 16);
        return;
    }
    if (tackle) {
        SND_playfx(SOUND_TACKLE, 100, 16);
        SND_playfxat(sound, 127, 0, 0);
        return;
    }
    // Times 16 turns 4096 steps a turn into the 65536 of the placement. A hit 13 yards off plays
    // at 127 - 26 = 101.
    SND_playfxat(sound, 127 - hitfall(who, hit), hitangle(who, hit) * 16, 0);
}

void CROWD_reactionlater()
{
    // At most three markers wait at once; further requests are dropped. The count taken here is
    // given back by reactiontask.
    if (practice() || CROWD_state.reactions >= REACTION_MAX) return;
    CROWD_state.reactions++;
    TASK_add(reactiontask, REACTION_PRIORITY, REACTION_DELAY);
}

void CROWD_cueleft()
{
    SND_playfxat(SOUND_CUELEFT, 110, -2048, 0);
}

void CROWD_cueright()
{
    SND_playfxat(SOUND_CUERIGHT, 110, 2048, 0);
}

int32_t CROWD_commentchance(int32_t, int32_t percent)
{
    // The draw lies in 0..99, so 0 percent never succeeds and 100 always does.
    return static_cast<int32_t>(RAND_range(100)) < percent ? 1 : 0;
}
