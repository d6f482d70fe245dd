// Placeholder until the rest of the in-game line-ups is built: the applied
// play sets both sides' formations and spot tables and the pass and
// special-play bits (no receiver table, no pass-target word), and the team
// pictures are only noted.
#include "game/lineup.h"
#include "game/onebutton.h"
#include "game/state.h"
#include "game/team.h"
#include "pending/trace.h"
#include "plays/records.h"

void LINEUP_applyplay()
{
    PlayState& play = GAME_play;
    play.flags &= ~0x201C0u;
    InGameTeam& offence = GAME_teams[play.offence];
    InGameTeam& defence = GAME_teams[play.defence];
    offence.currentformation = play.offenceformation >= 0
                                   ? play.offenceformation
                                   : static_cast<int16_t>(PLAY_playword(offence.currentplay) & 0x1FFF);
    defence.currentformation = play.down != -1 || play.defenceformation < 0
                                   ? static_cast<int16_t>(PLAY_playword(defence.currentplay) & 0x1FFF)
                                   : play.defenceformation;
    offence.spottable = LINEUP_setformationspots(play.offence, offence.currentformation, 0);
    defence.spottable = LINEUP_setformationspots(play.defence, defence.currentformation, 0);
    const uint16_t kind = PLAY_playword(offence.currentplay) & 0x6000;
    if (kind == 0x2000) play.flags |= PLAY_PASSPLAY;
    if ((kind == 0x6000 && play.down >= 1) || play.down == -1) {
        play.flags |= PLAY_KICKPLAY;
        CTRL_restrictonebutton(0);
    }
}

void LINEUP_createteampictures()
{
    PENDING_note("LINEUP_createteampictures");
}

void LINEUP_freeteampictures() {}
