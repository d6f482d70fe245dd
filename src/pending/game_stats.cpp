// Placeholder until the between-play info box is built: it shows what its
// plain kind does, the down-and-distance box and the scoreboard.
#include "game/fieldtext.h"

void MSG_infobox()
{
    MSG_showdowndistance();
    MSG_showscoreboard();
}
