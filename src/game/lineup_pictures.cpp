// The teams' pictures of a game: each side's name and helmet art from the
// team pictures archive, made when the game's scene is built and freed at its
// teardown. The scoreboard, the coin toss, the recap and the drive summary
// show them.
#include "game/lineup.h"

#include "game/team.h"
#include "graphics/object.h"
#include "graphics/picture.h"

namespace {

constexpr int32_t NAMEPICTURES = 129;      // + team id
constexpr int32_t HELMETPICTURES = 258;    // + team id
constexpr uint32_t TEAMIDS = NAMEPICTURES; // the name pictures end where the helmets begin

// The pictures made here. A restored game record comes back with its picture
// words cleared, so these, not the records, are what is freed.
DisplayObject* made[2][4] = {};

DisplayObject* picture(int32_t entry)
{
    PictureCreate create;
    create.picture = entry;
    return OBJ_createunlinked(PIC_TYPE, &create);
}

DisplayObject* copyof(DisplayObject* source)
{
    if (source == nullptr) return nullptr;
    PictureCreate create;
    create.flags = PIC_COPY;
    create.source = source;
    return OBJ_createunlinked(PIC_TYPE, &create);
}

} // namespace

void LINEUP_createteampictures()
{
    LINEUP_freeteampictures();
    for (int32_t side = 0; side < 2; ++side) {
        const uint32_t team = GAME_teams[side].info[0];
        DisplayObject** p = made[side];
        if (team < TEAMIDS) {
            p[0] = picture(NAMEPICTURES + static_cast<int32_t>(team));
            p[1] = picture(HELMETPICTURES + static_cast<int32_t>(team));
        }
        // The recap and the drive summary show the pair again in their own
        // panels: copies, so that each owner places its own.
        p[2] = copyof(p[1]);
        p[3] = copyof(p[0]);
        for (int32_t n = 0; n < 4; ++n)
            GAME_teams[side].pictures[n] = p[n];
    }
}

void LINEUP_freeteampictures()
{
    // The copies go before the pictures they were made from.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 3; n >= 0; --n) {
            if (made[side][n] != nullptr) OBJ_destroyunlinked(made[side][n]);
            made[side][n] = nullptr;
            GAME_teams[side].pictures[n] = nullptr;
        }
}

void LINEUP_reattachteampictures()
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < 4; ++n)
            GAME_teams[side].pictures[n] = made[side][n];
}
