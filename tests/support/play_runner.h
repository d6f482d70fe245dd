// A deterministic play on the field without the game around it: a rig that
// sets the field up as game start does (the two books read from a fixture
// "ig.dat"), places both sides, snaps as game
// flow does and runs frames in the game frame's order, returning the play log,
// the final states, the end reason and a digest of every frame.
#pragma once

#include "onfield/actor.h"
#include "onfield/phys.h"
#include "onfield/playlog.h"
#include "plays/records.h"
#include "support/books.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct Viewport;

namespace support {

class AnimBanks;

// The records' writers and layouts (devdata/playbook_writer.h).
using devdata::FormationLayout;
using devdata::PlayScript;
using devdata::write_formation;
using devdata::write_play;

// The situation of the play.
struct Situation {
    int32_t line = 0;      // line of scrimmage, 12.20 yards
    int32_t ballspotx = 0; // 12.20 yards
    int16_t down = 1;
    int16_t period = 1;
    int16_t timeleft = 300;
    int16_t quarterlength = 300;
    int16_t playclock = 25;
    int16_t weather = 0;
    uint8_t style = 0;
    int16_t skill = 1;
    uint8_t rating = 128;    // every rating of every player
    uint32_t humanflags = 0; // play-state bits 1 and 2
    int16_t offence = 0;
};

// A human controller in the play: its slot (0..7), the team it plays for,
// its button layout and whether it plays one-button style.
struct ControllerSetup {
    uint8_t slot = 0;
    uint8_t team = 0;
    uint8_t layout = 0;
    bool onebutton = false;
};

// From this frame on the slot's mask is this one (CTRL_setbuttons).
struct MaskStep {
    uint32_t frame = 0;
    uint8_t slot = 0;
    uint32_t mask = 0;
};

struct RunConfig {
    uint32_t seed = 1;
    Situation situation;
    FormationLayout formations[2]; // offence, defence
    PlayScript plays[2];
    bool settle = false;             // 1000 frames before the snap
    std::vector<uint8_t> frameticks; // cycled; empty = 1 tick a frame
    std::vector<uint32_t> masks;     // controller 0's mask per frame, cycled
    uint32_t maxticks = 600;
    uint32_t ticksafterend = 30;
    int32_t ballslot = -1; // the offence's slot given the ball at the snap; -1 none
    // Whole books (offence, defence) instead of books of the two records
    // above (formations and plays still give the placement and the queues):
    // the called plays' indexes and their formations' in them.
    const PlaybookDesc* books = nullptr;
    // Or the books installed already as they stand (install_bookbytes).
    bool booksinstalled = false;
    int16_t playindex[2] = {0, 0};
    int16_t formationindex[2] = {0, 0};
    int32_t snapslot = -1;  // the offence's slot the long snap goes to; -1 none
    uint32_t callflags = 0; // play-state bits the play's call sets at the snap (its run or pass bit)
    int32_t hole = -1;      // the run's designed hole set at the snap; -1 none
    int32_t view = 0;       // the user's camera view
    std::vector<std::pair<int32_t, int32_t>> penaltylevels; // (kind, level) set after the play's reset
    // Orders given at the snap, per side (offence, defence) and slot: the
    // queue is cleared and filled with them, as the play's application does.
    std::vector<AssignmentEntry> orders[2][11];
    // Human controllers, assigned at set-up (scripted keyboards in their
    // slots unless hostinput), with their masks by frame.
    std::vector<ControllerSetup> controllers;
    std::vector<MaskStep> script;
    // The masks come from the host's scripted devices through the slots' key
    // maps instead (CTRL_init already run by the caller); each frame moves
    // the game tick counter and the host clock by its ticks.
    bool hostinput = false;
    // A kicking play (play-state kicking bit), a free kick toward -y.
    bool kickplay = false;
    bool freekick = false;
    // The kick meter's words as the meter leaves them (W2 accuracy, W3
    // power) on the kicker once his approach is over, with the meter marked
    // in use.
    bool meterwords = false;
    int32_t meteraccuracy = 0, meterpower = 0;
    // The kick meter up for a human kicking side, as the pre-snap opens it:
    // its play-state bit from the snap, and the in-use bit once there is a
    // kicker, as the meter's frame sets it. The kicker's aim and power come
    // from his controller's keys (the scripted masks).
    bool meteropen = false;
    // Game flow's crowd reaction at a scrimmage snap (7), which draws from the
    // generator before the re-plan; off, the rig's plays keep the draws they
    // were pinned with.
    bool snapreaction = false;
    // Called after every frame of the play with its number (from 0) and
    // ticks: a recording paced by hand keeps up with the game this way.
    std::function<void(uint32_t frame, uint16_t ticks)> afterframe;
    // The play run flipped. A stand-in for game flow's play set-up: the
    // analysis marks the play flipped, and once the orders are in the queues
    // every offensive command is mirrored and the defence's slot pairs of its
    // play kind (the low 3 bits of its play word) are mirrored and exchanged.
    bool flipped = false;
};

// Both sides in a row across the field, the players three yards apart, the
// offence's spots a yard deep and the defence's two: the offence five
// linemen and the rest position 3, the defence positions 10 to 20.
inline void lineupacross(RunConfig& config)
{
    for (uint32_t slot = 0; slot < 11; ++slot) {
        const int16_t x = static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 48);
        config.formations[0].spots[slot] = {x, -16};
        config.formations[0].ids[slot] = static_cast<uint8_t>(slot < 5 ? 5 + slot : 3);
        config.formations[1].spots[slot] = {x, -32};
        config.formations[1].ids[slot] = static_cast<uint8_t>(10 + slot % 11);
    }
}

enum class RunEnd { PLAYENDED, TICKLIMIT };

struct ActorFinal {
    int32_t x, y, z;
    int32_t currentanim;
    AssignmentEntry front;
    uint8_t flags;
};

struct RunResult {
    std::vector<PlayLogEvent> log;
    ActorFinal finals[22];
    RunEnd end = RunEnd::TICKLIMIT;
    uint32_t ticks = 0;
    uint32_t frames = 0;
    uint64_t digest = 0; // of every frame, in order
    std::vector<uint64_t> framedigests;
};

// The field of a game: heap 0 (when asked), the in-game type table, the
// players' layer, a headless main view and the 22 players.
class PlayRig {
public:
    explicit PlayRig(bool ownheap = true);
    ~PlayRig();
    PlayRig(const PlayRig&) = delete;
    PlayRig& operator=(const PlayRig&) = delete;

    // Set-up, snap and frames of one play.
    RunResult run(const RunConfig& config);
    // Set-up and placement only (with the settle when asked), no snap.
    void setup(const RunConfig& config);
    // The snap as game flow's.
    void snap(const RunConfig& config);
    // The frames after the snap until the play has ended (and the ticks
    // after it) or the tick limit.
    RunResult play(const RunConfig& config);
    // One frame of the given ticks; returns its digest.
    uint64_t frame(uint16_t ticks);

    DisplayLayer* players() const { return layer; }
    // The drive T: folder of the animation banks (with a heap of its own only).
    const std::filesystem::path& folder() const;
    Viewport* mainview() const { return view; }

private:
    bool heap;
    std::unique_ptr<AnimBanks> banks; // the demo animation banks, with heap 0 of our own
    DisplayLayer* layer = nullptr;
    Viewport* view = nullptr;
    // The kick meter's words still to be set on the kicker.
    bool meterpending = false;
    bool meteropen = false;
    int32_t meterwords[2] = {};
};

// A play's orders as its application at the snap gives them: each slot's
// commands in order up to its first idle one (a slot that idles gets none).
void script_orders(const PlayScript& play, std::vector<AssignmentEntry> (&orders)[11]);

// The formation spot where the rig places a player (defence mirrored).
FieldVector spot_position(const Situation& situation, const FormationLayout& layout, uint32_t slot, bool defence);

} // namespace support
