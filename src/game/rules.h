// The rules: the end of a play, its resolution into the next situation, the
// change of possession, and the operations the on-field simulation calls.
#pragma once

#include <cstdint>

struct ActorRecord;

// Resolution flags.
constexpr uint16_t RESOLVE_TURNOVER = 0x02; // the ball went to the other side during the play
constexpr uint16_t RESOLVE_CHANGE = 0x04;   // possession changes at the end of the play
constexpr uint16_t RESOLVE_FIRSTDOWN = 0x08;
constexpr uint16_t RESOLVE_KICKOFF = 0x10; // a kick-off follows

// What the resolution of the last play decided (12.20 yards, offence's view).
constexpr uint32_t RULE_CUES = 4;
// The crowd bed's reactions to a result: the home crowd (side 0's) cheers
// what goes side 0's way and groans at what goes side 1's.
constexpr int16_t RULE_CUECHEER = 3, RULE_CUEGROAN = 13, RULE_CUEPLAY = 1;

struct PlayResolution {
    int32_t spotx, spoty; // the dead-ball spot
    int16_t result;       // points: 0, 1 try kicked, 2 try, 3 field goal, 6 touchdown, -2 safety
    int32_t nextx, nexty; // where the next play starts
    uint16_t flags;       // RESOLVE_*
    int16_t nextdown;     // -1 kick-off, 0 try, 1-4
    int32_t placex, placey;
    int16_t safetyside;   // -1 normal; positive: dead behind a goal line for a touchback
    int32_t measuring;    // 1 while the measurement ceremony runs
    int16_t playdown;     // the down of the play resolved
    uint8_t counted;      // the play had a snap
    const char* banner;   // the result's banner text, or null
    int32_t changedat;    // game seconds elapsed at the last change of possession
    int32_t lastx, lasty; // the ball's last spot while no penalty holds it
    // The crowd's reactions to the play resolved last (track markers, in the
    // order they were cued): the result's own, not the live play's.
    uint8_t cuecount;
    int16_t cues[RULE_CUES];
};

extern PlayResolution RULE_result;

// Ends the live play once: whistle delay and post-play timer (40 and 210).
void RULE_endplay(int32_t whistledelay, int32_t postplay);
// Drops a held ball where needed and sends the nearest official to the spot.
void RULE_sendofficialtoball();
void RULE_logtackle(ActorRecord* tackler);
// The incomplete pass: logs its spot and ends the play.
void RULE_incompletepass();
// A crowd reaction of the resolution: the track jumps to the marker, which
// is noted among the play's cues.
void RULE_crowdcue(int32_t marker);
// The cheer or the groan as the result went the side's way.
void RULE_crowdcueforside(int32_t side);
// The commentary cue of the event with the chance in percent (one number
// drawn either way).
void RULE_commentchance(int32_t event, int32_t percent);
// The commentary hook the cues call: says nothing in this system.
void GAME_stubevent(int32_t event);
// The rule event of the field-goal kicker reaching his kicking spot.
void RULE_kickerset();
// The check a celebration needs (1 = allowed): none in practice or while
// the clock runs in the last two minutes of a half.
int32_t RULE_celebrationallowed(const ActorRecord* actor);
// The index-th official's actor record, or null.
ActorRecord* RULE_official(int32_t index);
// 1 when the side may call a timeout now; calls it (1 taken, 0 refused).
int32_t RULE_cancalltimeout(int32_t side);
int32_t RULE_calltimeout(int32_t side);

// Stops the kick meter and the kick camera's cue (a play ends or halts).
void RULE_stopaction();
// The live-ball check, each frame while the ball is live.
void RULE_checklive();
// The whistle half of the per-frame step, over the frame's ticks.
void RULE_whistlestep(int32_t ticks);
// Walks the play log to the next situation.
void RULE_resolveplay();
// 1 when a close spot starts the measurement ceremony.
int32_t RULE_spotnearmarker();
// Applies the stored resolution to the game.
void RULE_announceresult();
// RULE_changepossession is in game/present.h.
// The officials measure the chains; the ceremony's end announces the result.
void RULE_measure();
// The officials marked live at the snap (1) or at rest.
void RULE_officialslive(int32_t live);
