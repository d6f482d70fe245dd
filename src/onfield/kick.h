// The kick meter as the rest of the field calls it.
#pragma once

// Takes the kick meter off the screen and stops its swing.
void KICK_stop();
