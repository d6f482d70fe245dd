// Line play: the blocking match-ups of a play.
#pragma once

// Sets up the match-ups at the snap.
void BLOCK_setup();
