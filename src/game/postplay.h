// The step between the whistle and the next play: the post-play pause and the
// on-field events shown one at a time, and the handlers of the events the
// rules queue after a play.
#pragma once

#include "game/present.h"

// Every frame, from the on-field mode.
void GAME_postplay();

// The play sequence's calls after a play (the sequence declares them too):
// the next play set up, and a kick-off or free kick set up (down -1, the
// line on the kicking team's 30, -20 yards).
void GAME_nextplay();
void GAME_freekicksetup();

// A pause before the result.
void MSG_pauseevent(FieldEvent* event);
// The injury check of the play's players.
void MSG_injurycheckevent(FieldEvent* event);
// The play's result text.
void MSG_resultevent(FieldEvent* event);
// The scoring recap after a score.
void MSG_recapevent(FieldEvent* event);
// The game is over: queues the game's end behind everything.
void MSG_gameoverevent(FieldEvent* event);
// Period 8: the on-field mode ends the game.
void MSG_setgameover(FieldEvent* event);
// A side's timeout (word 0 the side, word 1 its timeouts left).
void MSG_timeoutevent(FieldEvent* event);
// The end of a period (word 0 the period): the next period starts.
void MSG_periodendevent(FieldEvent* event);
void MSG_twominuteevent(FieldEvent* event);
// Holds the queue while the chains are measured.
void MSG_measureevent(FieldEvent* event);
// The measurement's end lets the queue go on when its event holds it.
void MSG_releasemeasurehold();
// The halftime step.
void HALFTIME_start(FieldEvent* event);
