// The field's objects: goalposts (fading as the camera passes behind them),
// pylons, the sideline marker and props, and the sideline figures of both
// teams with their show and hide.
#include "scene/sceneobj.h"

#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/object.h"
#include "graphics/palette.h"
#include "onfield/records/coll.h"
#include "onfield/records/figure.h"
#include "onfield/records/phys.h"
#include "platform/build.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "scene/figure.h"
#include "scene/hooks.h"
#include "scene/model.h"
#include "scene/sceneint.h"
#include "scene/stadium.h"
#include "scene/uniform.h"
#include "scene/view.h"

// Creates and places the objects around the playing area, and keeps them in SCENE_sideline.
// SCENE_buildgoalposts makes the goalposts, marker, pylons and, outside practice, the props;
// SCENE_buildsidelines makes the figures for both sides. Props and figures take their positions
// from points of the stadium model, so that object should exist first; without it those points
// count as zero. A null slot means the object was not made, and the later passes over the slots
// skip it. Showing and hiding act on the figures and props, while each goalpost runs
// SCENE_goalpostfade as its callback.
SidelineObjects SCENE_sideline = {};

namespace {

constexpr int32_t ONE = 0x10000;
// 16.0 in 16.16, so one yard is 16 field units.
constexpr int32_t YARD = 1 << 20;

constexpr CollisionShape POSTSHAPE = {0, 0, 0, 32, 8};
constexpr CollisionShape HPOSTSHAPES[2] = {{-51, 0, 0, 48, 4}, {51, 0, 0, 48, 4}};

// A model placed by its display object at (x, y, 0) field units.
DisplayObject* placedmodel(const ModelCreate& record, int32_t x, int32_t y)
{
    // Creation can fail, so callers must accept null. When record.templ is set, the new model is
    // made from that earlier object.
    DisplayObject* model = OBJ_create(SCENE_layer, MODEL_TYPE, &record);
    if (!model) return nullptr;
    MODEL_setdirty(model);
    MODEL_setscale(model, 8 * ONE, 8 * ONE, 8 * ONE);
    model->x = x;
    model->y = y;
    model->z = 0;
    return model;
}

DisplayObject* goalpost(const ModelCreate& record, int32_t y)
{
    DisplayObject* post = placedmodel(record, 0, y);
    if (!post) return nullptr;
    post->callback = SCENE_goalpostfade;
    MODEL_setlayer(post, 4);
    // The collision hook is optional. Without it, or when it returns null, the post is still
    // created and shown, just without a collision kind.
    CollisionRecord* collision = SCENE_hooks.collisionadd ? SCENE_hooks.collisionadd(post) : nullptr;
    if (collision) collision->kind = COLL_FIELDOBJECT;
    post->motion[0] = post->motion[1] = post->motion[2] = 0;
    BODY_mass(post) = 300;
    BODY_bonus(post) = 100;
    post->flags |= OBJ_VISIBLE;
    post->collisionflags |= OBJ_COLLIDES;
    return post;
}

void setangles(DisplayObject* model, int16_t z)
{
    // Null is accepted so that callers can pass on a failed creation unchecked. A full turn is
    // 4096, so 1024 is a quarter and 2048 a half.
    if (model) MODEL_setangles(model, 0, 0, z);
}

// Field x of a model point, limited to +-limit field units.
int32_t limitx(int32_t x, int32_t limit)
{
    // limit is in whole field units while x is 16.16: with limit 560, an x of 600.0 becomes 560.0
    // and -600.0 becomes -560.0.
    if (x > (limit << 16)) return limit << 16;
    if (x < -(limit << 16)) return -(limit << 16);
    return x;
}

void buildprops(ArchiveHandle models)
{
    int32_t position[3], vector[3];
    if (SCENE_objects.stadium) {
        MODEL_getpoint(SCENE_objects.stadium, position, vector, 8);
    } else {
        // With a zero reference the props end up within 8 units of x = 0.
        position[0] = position[1] = position[2] = 0;
    }
    const int32_t reference = limitx(position[0], 560);
    struct Kind {
        uint32_t entry;
        DisplayObject** slots;
        uint32_t count;
        int32_t x;
    };
    // The counts must match the sizes of the slot arrays they walk. The first kind stands 8 units
    // away from the reference line, the second right on it.
    const Kind kinds[2] = {{292, SCENE_sideline.props, 4, reference - 8 * ONE},
                           {293, SCENE_sideline.moreprops, 6, reference}};
    for (const Kind& kind : kinds) {
        ModelCreate record = {0, 0, nullptr, kind.entry, models};
        for (uint32_t i = 0; i < kind.count; ++i) {
            // Positions fall on whole yards, counted up from -192 (12 yards to the negative side
            // of midfield). The number is drawn before creation, so a failed prop does not shift
            // the random sequence for the next ones.
            const int32_t y = (16 * int32_t(RAND_range(34)) - 192) * ONE;
            DisplayObject* prop = OBJ_create(SCENE_layer, MODEL_TYPE, &record);
            kind.slots[i] = prop;
            if (!prop) continue;
            // Later props of this kind are made from the first. If the first fails, templ stays
            // null and the others are created without a template.
            if (i == 0) record.templ = prop;
            MODEL_clearflags(prop, MODEL_CULL);
            MODEL_setdirty(prop);
            MODEL_setscale(prop, 64 * ONE, 64 * ONE, 64 * ONE);
            prop->y = y;
            prop->z = 0;
            // Even slots land on the positive side whichever sign the reference has. For the
            // second kind, 560 puts slot 0 at 560, and -560 fails the test for slot 0, so that
            // -kind.x again gives 560.
            if ((reference > 0) == (i % 2 == 0)) {
                prop->x = kind.x;
                setangles(prop, 3072);
            } else {
                prop->x = -kind.x;
                setangles(prop, 1024);
            }
        }
    }
}

// The clean palette of the side's uniform in the figure palettes' 256-colour
// form (red in the low bits); a grey ramp while the uniforms are not loaded.
void sidelinecolours(int32_t side, uint16_t colours[256])
{
    const PaletteDesc* desc = PAL_get(UNI_cleanpalette(side, GAME_teams[side].uniformset & 1));
    // A palette with fewer than 256 entries is refused because the loop reads all 256. The
    // expanded copy belongs to this function, which frees it at the end.
    uint32_t* entries = desc && desc->count >= 256 ? PAL_expand(desc) : nullptr;
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t c = entries ? entries[i] : 0xFF000000u | i << 16 | i << 8 | i;
        const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        // Keeps the top five bits of each channel, puts red lowest and sets bit 15: 0xFF8040
        // becomes 0xA21F.
        colours[i] = uint16_t(0x8000 | (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10);
    }
    if (entries) MEM_free(0, entries);
}

bool openair(const StadiumRecord* row)
{
    return (row->flags & STADIUM_OPENAIR) != 0;
}

// Hides or shows every present sideline figure and prop.
void setsidelines(DisplayObject* (*routine)(DisplayObject*))
{
    // Goalposts, pylons and the marker are not touched, so they stay visible when the sidelines
    // are hidden.
    for (auto& side : SCENE_sideline.figures)
        for (DisplayObject* figure : side)
            if (figure) routine(figure);
    for (DisplayObject* prop : SCENE_sideline.moreprops)
        if (prop) routine(prop);
    for (DisplayObject* prop : SCENE_sideline.props)
        if (prop) routine(prop);
}

// One record serves a whole side: figure() changes only the animation and template per call, while
// the sprite set, palette and cache sizes stay as SCENE_buildsidelines set them. slots points at
// that side's row in SCENE_sideline.
struct SidelineCreate {
    FigureCreate record;
    DisplayObject** slots;
};

DisplayObject* figure(SidelineCreate& c, uint32_t slot, uint16_t animation, DisplayObject* templ)
{
    c.record.selector = animation;
    c.record.templateobject = templ;
    DisplayObject* object = OBJ_create(SCENE_layer, SPR_UPRIGHT, &c.record);
    c.slots[slot] = object;
    // Only a figure without a template has its animation set here; a copy is left with what its
    // creation from the template gave it.
    if (object && !templ) SPR_setanimation(object, animation);
    return object;
}

// A template and its copies, each copy mirrored with even odds.
void group(SidelineCreate& c, uint32_t first, uint32_t last, uint16_t animation)
{
    DisplayObject* leader = figure(c, first, animation, nullptr);
    for (uint32_t slot = first + 1; slot <= last; ++slot) {
        // Without a leader there is nothing to copy, so the rest of the range is cleared rather
        // than filled with separate figures.
        if (!leader) {
            c.slots[slot] = nullptr;
            continue;
        }
        DisplayObject* copy = figure(c, slot, animation, leader);
        if (copy && RAND_range(2) != 0) FIG_setflags(copy, 0x200);
    }
}

void placeside(DisplayObject** slots, int32_t side)
{
    int32_t p[3] = {}, q[3] = {}, r[3] = {}, unused[3];
    if (SCENE_objects.stadium) {
        // Points 6 and 7 belong to one side each and give the start and direction of the staff
        // row; point 8 is shared and places everyone else.
        MODEL_getpoint(SCENE_objects.stadium, p, q, uint8_t(side == 0 ? 6 : 7));
        MODEL_getpoint(SCENE_objects.stadium, r, unused, 8);
    }
    FieldVector step = {};
    // Turns the direction from p to q by 1023, just under a quarter of the 4096 circle, and wraps
    // it with the mask. step is then one yard along the result.
    SCENE_anglevector((SCENE_vectorangle({q[0] - p[0], q[1] - p[1]}) + 1023) & 0xFFF, &step, YARD);
    const int32_t rx = limitx(r[0], 544);
    // Each present figure outside the staff draws two random numbers, so changing the loop's
    // direction would give the same draws to different figures.
    for (int32_t i = int32_t(SIDELINE_SLOTS) - 1; i >= 0; --i) {
        DisplayObject* object = slots[i];
        if (!object) continue;
        FIG_setwidthscale(object, -10);
        FIG_setheightscale(object, -10);
        object->z = 0;
        if (i < int32_t(SIDELINE_STAFF)) {
            // Staff stand two yards apart, starting at p: slot 0 is on the point itself and slot 3
            // six yards along. The x part of step is subtracted and the y part added.
            object->x = p[0] - 2 * i * step.x;
            object->y = p[1] + 2 * i * step.y;
        } else {
            int32_t x = side == 0 ? rx : -rx;
            const int32_t toward = int32_t(RAND_range(64)) * ONE;
            // The random offset always pulls towards the middle of the field: with a draw of 20,
            // 544 becomes 524 and -544 becomes -524.
            x = x > 0 ? x - toward : x + toward;
            object->x = x;
            // Scatters the figures lengthwise around point 8, starting 400 units (25 yards) below
            // it.
            object->y = r[1] + (int32_t(RAND_range(800)) - 400) * ONE;
        }
        object->motion[0] = object->motion[1] = object->motion[2] = 0;
        BODY_mass(object) = 150;
        BODY_bonus(object) = 0;
        BODY_gravity(object) = 8192;
        BODY_stopspeed(object) = 6144;
        BODY_setword(object, 0x235);
        object->callback = nullptr;
        // The heading follows the final x, so it must come after the placement. Figures on
        // opposite sides of the field are turned half a circle apart.
        FIG_setheading(object, object->x < 0 ? 1024 : 3072);
    }
}

} // namespace

// ---- goalposts, pylons, marker and props ---------------------------------------------------

void SCENE_buildgoalposts(ArchiveHandle models)
{
    const bool hposts = GAME_setup.hposts == 1;
    ModelCreate record = {0, 0, nullptr, hposts ? 4u : 3u, models};
    SCENE_sideline.goalposts[0] = goalpost(record, 996 * ONE);
    // If the first post failed, this is null and the second is created on its own.
    record.templ = SCENE_sideline.goalposts[0];
    SCENE_sideline.goalposts[1] = goalpost(record, -996 * ONE);
    setangles(SCENE_sideline.goalposts[1], 2048);

    record = {0, 0, nullptr, 6, models};
    // Multiplying before dividing keeps the fraction, giving -404.8 field units; the product still
    // fits 32 bits.
    SCENE_sideline.marker = placedmodel(record, -4048 * ONE / 10, 0);
    if (SCENE_sideline.marker) SCENE_sideline.marker->callback = nullptr;
    setangles(SCENE_sideline.marker, 1024);

    record = {0, 0, nullptr, 5, models};
    // Each y appears twice because even and odd entries take opposite x. The values lie 50 and 60
    // yards from midfield.
    constexpr int32_t PYLONY[8] = {-960, -960, -800, -800, 800, 800, 960, 960};
    for (uint32_t i = 0; i < 8; ++i) {
        DisplayObject* pylon = placedmodel(record, (i % 2 == 0 ? -400 : 400) * ONE, PYLONY[i] * ONE);
        SCENE_sideline.pylons[i] = pylon;
        if (i == 0 && pylon) record.templ = pylon;
    }

    for (uint32_t side = 0; side < 2; ++side) {
        DisplayObject* post = SCENE_sideline.goalposts[side];
        if (!post) continue;
        const SceneHooks& collisions = SCENE_hooks;
        if (hposts) {
            if (collisions.setshape) collisions.setshape(post, &HPOSTSHAPES[0]);
            if (collisions.setshape2) collisions.setshape2(post, &HPOSTSHAPES[1]);
            // Moves the post from 36 units beyond the 960 line to 36 units beyond the 800 line.
            // The side decides the sign, matching the positions given at creation.
            post->y = side == 0 ? 836 * ONE : -836 * ONE;
        } else if (collisions.setshape) {
            collisions.setshape(post, &POSTSHAPE);
        }
    }
    // The physics reads its goal plane separately from the models, so this choice must change
    // together with the post positions above.
    PHYS_goalplane = hposts ? GOALPLANE_HPOSTS : GOALPLANE_STANDARD;

    // Cleared before the practice check, so that no pointers from an earlier scene remain when no
    // props are built.
    for (DisplayObject*& prop : SCENE_sideline.props)
        prop = nullptr;
    for (DisplayObject*& prop : SCENE_sideline.moreprops)
        prop = nullptr;
    if (SCENE_practice()) return;
    buildprops(models);
}

void SCENE_goalpostfade(DisplayObject* post)
{
    const int32_t y = MODEL_worldy(post);
    // With no main view the camera counts as standing at midfield.
    const int32_t camera = GAME_mainview ? GAME_mainview->worldy : 0;
    // -1 means the camera is not past the limit at this post's end. Only the post on the camera's
    // own end can fade, and y = 0 belongs to the positive end.
    int32_t d = -1;
    if (y < 0 && camera < -GOALPOST_FADE) d = -GOALPOST_FADE - camera;
    if (y >= 0 && camera > GOALPOST_FADE) d = camera - GOALPOST_FADE;
    if (d < 0) {
        // Both settings are put back because an earlier call may have left the post translucent.
        MODEL_settranslucent(post, false);
        MODEL_setalpha(post, 255);
        return;
    }
    const int32_t fade = (d & 0xFFFF) / 2;
    MODEL_settranslucent(post, true);
    // Alpha never drops below 128, so the post stays visible: d = 100 gives 205, and d = 254
    // reaches the lowest value.
    MODEL_setalpha(post, uint32_t(255 - (fade < 127 ? fade : 127)));
}

// ---- sideline figures -----------------------------------------------------------------------

int32_t SCENE_sidelinestaff(int32_t team, int32_t side)
{
    static constexpr int32_t NOSTAFF[] = {0,  14, 16, 17, 18, 28, 30, 37, 45, 46,
                                          52, 55, 58, 68, 71, 79, 82, 85, 87, 107};
    // The team list is checked first and rules out both sides. After that, side 0 always has
    // staff, while side 1 has them only in the four stadiums named below.
    for (int32_t none : NOSTAFF)
        if (team == none) return 0;
    if (side == 1) {
        const int32_t stadium = GAME_conditions.stadium;
        return stadium == 30 || stadium == 33 || stadium == 36 || stadium == 37 ? 1 : 0;
    }
    return 1;
}

void SCENE_buildsidelines()
{
    const bool texture16 = SCENE_option(USET_STADIUM) == 1;
    // Must come before the early return: showing and hiding follow any slot that isn't null, so
    // old pointers must not remain when no figures are built.
    for (auto& side : SCENE_sideline.figures)
        for (DisplayObject*& slot : side)
            slot = nullptr;
    if (SCENE_practice() || !BUILD_variant.sidelinefigures) return;
    const StadiumRecord* row = SCENE_stadiumrow();
    // Rain or snow matters only in an open-air stadium, and it removes just the staff; the other
    // figures are still created.
    const bool wet = (GAME_state.weather == WEATHER_RAIN || GAME_state.weather == WEATHER_SNOW) && openair(row);
    for (int32_t side = 1; side >= 0; --side) {
        SidelineCreate c = {};
        c.slots = SCENE_sideline.figures[side];
        c.record.set = FIG_spriteset(3);
        if (!c.record.set) continue; // no sprite set: the side stays empty
        c.record.cachewidth = 32;
        c.record.cacheheight = 64;
        c.record.size = 256;
        c.record.cachecount = 3;
        c.record.flags = texture16 ? FIGC_TEX16 : 0;
        uint16_t colours[256];
        sidelinecolours(side, colours);
        // The palette must be in the record before the first figure() call, since every figure of
        // the side is created from it. The slot number is stored as a byte, so it has to stay
        // below 256.
        const uint32_t slot = FIG_addpalette(256, colours);
        FIG_scalepalette(slot, 0, 1.125f);
        c.record.palette = uint8_t(slot);

        const int32_t team = GAME_teams[side].info[0];
        DisplayObject* leader = nullptr;
        // When there is no leader, the staff slots keep the null they were given at the start.
        if (!wet && SCENE_sidelinestaff(team, side)) leader = figure(c, 0, 0x300, nullptr);
        for (uint32_t i = 1; i < SIDELINE_STAFF; ++i) {
            DisplayObject* copy = leader ? figure(c, i, 0x300, leader) : nullptr;
            // Each copy draws its own delay of at least 1, so the staff need not run their shared
            // animation in step.
            if (copy) FIG_setdelay(copy, 1 + RAND_range(10));
        }
        // The ranges here and the single slots below must not overlap and must stay below
        // SIDELINE_SLOTS. Each range is one leader plus copies, so 6 to 13 is one and seven.
        group(c, 6, 13, 0x304);
        group(c, 14, 21, 0x305);
        group(c, 22, 30, 0x306);
        DisplayObject* first = figure(c, 31, 0x301, nullptr);
        if (first) figure(c, 32, 0x301, first);
        figure(c, 33, 0x302, nullptr);
        figure(c, 34, 0x303, nullptr);
        // Runs last because it positions only the figures already in the slots.
        placeside(c.slots, side);
    }
}

void SCENE_hidesidelines()
{
    if (SCENE_practice()) return;
    setsidelines(OBJ_hide);
}

void SCENE_showsidelines()
{
    // Only showing depends on the option, so with the option at 0 figures that were hidden stay
    // hidden.
    if (SCENE_practice() || SCENE_option(USET_SIDELINES) == 0) return;
    setsidelines(OBJ_show);
}
