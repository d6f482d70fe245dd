// The play art of the two team records: the tables made for a practice
// game, a side's called play expanded, mirrored as the field shows it and
// drawn as vertex-list objects in the main field layer, and removed into
// the spare objects when hidden.
#include "game/fieldmode.h"
#include "game/lineup.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/mirror.h"
#include "platform/heap.h"
#include "plays/art.h"
#include "plays/records.h"
#include "scene/view.h"
#include "scene/vlist.h"

#include <cstring>
#include <utility>

namespace {

// Draws a side's called play on the field and takes it away again. PLAY_showart finds the side's
// team and calls build, which expands the scripts, mirrors them if needed, and makes one display
// object for each piece. The objects are remembered in that team's table so that PLAY_hideart can
// find and remove them. PLAY_initart must have made the tables before anything can be shown, and
// PLAY_freeart hides both sides before freeing them.
constexpr uint16_t MIRRORBIT = 0x2000;
constexpr uint8_t SELECTED[3] = {155, 155, 155};
constexpr int32_t WR = 3;
constexpr uint32_t MODEWORD = 1; // the pieces' two fixed mode words
constexpr uint16_t SORTWORD = 6;

struct PlayerArt {
    DisplayObject* pieces[ART_PIECES];
    uint8_t count;
};
struct TeamArt {
    PlayerArt players[ART_PLAYERS];
};

TeamArt* tables[2] = {nullptr, nullptr};
uint8_t shown[2] = {0, 0};     // by side: 0 the defence, 1 the offence
// Kept because offence and defence may change teams between showing and hiding; the removal must
// use the team that was drawn.
int32_t shownteam[2] = {0, 0}; // the team record a shown side drew

using Scripts = AssignmentEntry[ART_PLAYERS][ART_ENTRIES];

void remove(int32_t team)
{
    if (tables[team] == nullptr) return;
    for (PlayerArt& player : tables[team]->players) {
        for (DisplayObject*& piece : player.pieces) {
            if (piece == nullptr) continue;
            if (GAME_field.scenelayer != nullptr) OBJ_unlink(GAME_field.scenelayer, piece);
            // A removed piece is passed to the root layer for as long as that exists; without it
            // the object is destroyed here.
            if (OBJ_rootlayer != nullptr)
                OBJ_link(OBJ_rootlayer, piece);
            else
                OBJ_destroyunlinked(piece);
            piece = nullptr;
        }
        // build appends at this count, so it must return to zero together with the pointers.
        player.count = 0;
    }
}

void mirrorentries(AssignmentEntry* entries, void (*flip)(AssignmentEntry*))
{
    for (int32_t i = 0; i < ART_ENTRIES; ++i) {
        AssignmentEntry& e = entries[i];
        // The end-of-script bit is taken off so that flip sees a plain opcode, and is put back
        // whatever flip leaves in that bit.
        const uint8_t last = e.opcode & 0x80;
        e.opcode &= 0x7F;
        flip(&e);
        e.opcode = static_cast<uint8_t>((e.opcode & 0x7F) | last);
    }
}

void swapblocks(Scripts& scripts, int32_t a, int32_t b)
{
    for (int32_t i = 0; i < ART_ENTRIES; ++i)
        std::swap(scripts[a][i], scripts[b][i]);
}

// Mirroring has two parts: every script's own commands are flipped, then scripts trade slots so
// that each is run from the opposite spot.
void mirroroffence(Scripts& scripts, int32_t team)
{
    for (auto& player : scripts)
        mirrorentries(player, ASGN_flipoffensecommand);
    const int32_t formation = GAME_teams[team].currentformation;
    int32_t first = -1, second = -1;
    for (int32_t slot = 0; slot < ART_PLAYERS; ++slot) {
        if (LINEUP_slotposition(team, 0, formation, slot) != WR) continue;
        const int32_t variant = LINEUP_slotvariant(team, 0, formation, slot);
        // Only the first slot of each variant counts, and without both there is no trade.
        if (variant == 0 && first < 0) first = slot;
        if (variant == 1 && second < 0) second = slot;
    }
    if (first >= 0 && second >= 0) swapblocks(scripts, first, second);
    // These follow the WR trade, and the order matters when a WR slot is also one of these: with
    // WR at 6 and 2, script 2 ends in slot 10.
    swapblocks(scripts, 6, 10);
    swapblocks(scripts, 7, 9);
}

void mirrordefence(Scripts& scripts, int32_t team)
{
    // Each table names all eleven slots exactly once, so no script is flipped twice. A slot paired
    // with -1 is flipped but stays where it is.
    static constexpr int8_t KIND1[6][2] = {{6, 5}, {3, 2}, {7, 4}, {0, -1}, {8, 10}, {9, 1}};
    static constexpr int8_t KIND2[6][2] = {{6, 5}, {3, 2}, {0, 1}, {7, 4}, {8, 10}, {9, -1}};
    const uint8_t kind = PLAY_formationkind(PLAY_getformation(1, GAME_teams[team].currentformation)) & 7;
    const int8_t(*pairs)[2] = kind == 1 ? KIND1 : kind == 2 ? KIND2 : nullptr;
    if (pairs == nullptr) return;
    for (int32_t n = 0; n < 6; ++n) {
        const int32_t a = pairs[n][0], b = pairs[n][1];
        mirrorentries(scripts[a], ASGN_flipdefensecommand);
        if (b < 0) continue;
        mirrorentries(scripts[b], ASGN_flipdefensecommand);
        swapblocks(scripts, a, b);
    }
}

void build(int32_t team, int32_t selected)
{
    InGameTeam& record = GAME_teams[team];
    const bool offence = team == GAME_play.offence;
    // The sign is tested first because a negative play number such as -1 would also have the
    // mirror bit set.
    const bool mirror = offence && GAME_play.offenceplay >= 0 && (GAME_play.offenceplay & MIRRORBIT) != 0 &&
                        PLAY_formationunflagged(0, record.currentformation) == 1;
    // Static storage reused by each call; ART_expand clears it, so nothing remains from the play
    // shown before.
    static Scripts scripts;
    if (!ART_expand(record.currentplay.data, static_cast<uint32_t>(record.currentplay.size), scripts)) return;
    if (mirror) mirroroffence(scripts, team);
    if (team == GAME_play.defence && GAME_sequence.defencemirror != 0) mirrordefence(scripts, team);

    ArtRouteContext context;
    context.ballx = GAME_play.ballspotx;
    context.line = GAME_play.line;
    context.mirror = mirror;
    context.turned = (GAME_play.flags & PLAY_TURNOVER) != 0 && GAME_play.down != -1;
    context.flipped = GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
    for (int32_t slot = 0; slot < ART_PLAYERS; ++slot) {
        const FormationSpot spot =
            record.spottable != nullptr ? PLAY_unpackspot(record.spottable[slot]) : FormationSpot{0, 0};
        VertexListRecord piece = {};
        piece.flags = MODEWORD;
        piece.sortkey = SORTWORD;
        const ActorRecord* actor = ACT_lookup(team, slot);
        uint8_t colour[3];
        // Read after the mirroring, so the colour follows the script the slot now runs. A slot
        // without an actor counts as position 0, which is red.
        ART_colour(actor != nullptr ? actor->ownposition : 0, scripts[slot], colour);
        if (slot == selected) std::memcpy(colour, SELECTED, 3);
        piece.red = colour[0];
        piece.green = colour[1];
        piece.blue = colour[2];
        ArtRoute route;
        // Spots are in sixteenths of a yard from the ball: 32 * 65536 is 2 yards in field units.
        ART_route(scripts[slot], context.ballx + spot.x * 65536, context.line + spot.y * 65536, context, &route);
        PlayerArt& player = tables[team]->players[slot];
        for (int32_t n = 0; n < route.count && player.count < ART_PIECES; ++n) {
            for (int32_t c = 0; c < 4; ++c)
                piece.points[c] = {route.pieces[n].corners[c][0], route.pieces[n].corners[c][1], 0, 0};
            DisplayObject* object = OBJ_create(GAME_field.scenelayer, VLIST_TYPE, &piece);
            // Stops the whole drawing, but the pieces already made are in the table and are
            // removed by the next hide.
            if (object == nullptr) return;
            player.pieces[player.count++] = object;
        }
    }
}

int32_t teamof(int32_t side)
{
    const int16_t team = side == 1 ? GAME_play.offence : GAME_play.defence;
    return team == 0 || team == 1 ? team : -1;
}

} // namespace

// Call only while no art is shown, since clearing a table forgets the objects it points to. An
// existing table is reused.
void PLAY_initart()
{
    for (TeamArt*& table : tables) {
        if (table == nullptr) table = static_cast<TeamArt*>(MEM_alloc(0, sizeof(TeamArt)));
        if (table != nullptr) std::memset(table, 0, sizeof(TeamArt));
    }
    shown[0] = shown[1] = 0;
}

void PLAY_freeart()
{
    // Must come before the tables are freed, because remove finds the objects through them.
    for (int32_t side = 0; side < 2; ++side)
        PLAY_hideart(side);
    for (TeamArt*& table : tables) {
        MEM_free(0, table);
        table = nullptr;
    }
}

void PLAY_showart(int32_t side, int32_t selected)
{
    // A second call while shown does nothing, even with another selected player; hide first to
    // change the selection.
    if ((side != 0 && side != 1) || shown[side] != 0) return;
    const int32_t team = teamof(side);
    // Returning before shown is set lets a later call try again once the team, table and layer are
    // there.
    if (team < 0 || tables[team] == nullptr || GAME_field.scenelayer == nullptr) return;
    shown[side] = 1;
    shownteam[side] = team;
    build(team, selected);
}

void PLAY_hideart(int32_t side)
{
    if ((side != 0 && side != 1) || shown[side] == 0) return;
    remove(shownteam[side]);
    shown[side] = 0;
}

int32_t PLAY_artcount(int32_t team, int32_t player)
{
    if ((team != 0 && team != 1) || player < 0 || player >= ART_PLAYERS || tables[team] == nullptr) return 0;
    return tables[team]->players[player].count;
}
