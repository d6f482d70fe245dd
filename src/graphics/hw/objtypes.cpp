// The two copies of pigskin3d's display-object type table (front-end and
// in-game pool counts over the same operations).
#include "graphics/objtypes.h"
#include "scene/backdrop.h"

namespace {

// Instance sizes of the layer's own types.
constexpr uint32_t RESERVED16_BYTES = 4;
// The instance size in row 18 of both tables, counting rows from 0. With pool counts of 2 and 1
// that comes to 400 bytes of instances for the front end and 200 in the game. Row 18 has a routine
// in each of its four places, whereas row 16 holds null in all four, so code that walks a table
// must not call a row's routines without checking them first.
constexpr uint32_t RESERVED18_BYTES = 200;

} // namespace

// The two tables differ only in their pool counts.
DisplayObjectTypeTable OBJ_fetypetable = {
    440,
    36,
    {
        {440, PIC_instancebytes, PIC_create, PIC_destroy, OBJ_noupdate, PIC_draw},
        {32, PRM_instancebytes, PRM_create, PRM_destroy, OBJ_noupdate, PRM_draw},
        {2, PRM_stringinstancebytes, PRM_stringcreate, OBJ_nodestroy, OBJ_noupdate, PRM_stringdraw},
        {2, sizeof(DisplayLayer), GROUP_create, GROUP_destroy, GROUP_update, GROUP_draw},
        {1, EDGE_instancebytes, EDGE_create, OBJ_nodestroy, OBJ_noupdate, EDGE_draw},
        {1, TXT_instancebytes, TXT_create, TXT_destroy, OBJ_noupdate, TXT_draw},
        {1, FIG_instancebytes, FIG_create, FIG_destroy, FIG_update, FIG_draw},
        {1, UNI_instancebytes, UNI_create, UNI_destroy, UNI_update, UNI_draw},
        {1, MODEL_instancebytes, MODEL_create, MODEL_destroy, MODEL_update, MODEL_draw},
        {2, VLIST_instancebytes, VLIST_create, VLIST_noop, OBJ_noupdate, VLIST_draw},
        {1, TWOEND_instancebytes, TWOEND_create, TWOEND_destroy, TWOEND_update, TWOEND_draw},
        {1, FIG_instancebytes, FIG_create, FIG_destroy, FIG_update, FIG_drawflat},
        {1, FMAP_instancebytes, FMAP_create, FMAP_destroy, OBJ_noupdate, FMAP_draw},
        {1, WX_instancebytes, WX_create, WX_destroy, OBJ_noupdate, WX_draw},
        {4, SCENE_BACKDROPBYTES, SCENE_backdropcreate, SCENE_backdropdestroy, SCENE_backdropupdate, SCENE_backdropdraw},
        {4, GAME_holdinstancebytes, OBJ_nocreate, GAME_holddestroy, OBJ_noupdate, OBJ_nodraw},
        {4, RESERVED16_BYTES, nullptr, nullptr, nullptr, nullptr},
        {8, BOX_instancebytes, BOX_create, OBJ_nodestroy, OBJ_noupdate, BOX_draw},
        {2, RESERVED18_BYTES, OBJ_nocreate, OBJ_nodestroy, OBJ_noupdate, OBJ_nodraw},
    },
};

// The rows have to stay in the same order as in the front-end table, so that one row index finds
// the same instance size and routines in either. Each row gives the pool count, the instance size,
// then the create, destroy, update and draw routines; the initialisers go by position, so a value
// left out shifts the ones after it. Rows 6 and 11 share FIG's size and its create, destroy and
// update routines and differ in drawing, FIG_draw against FIG_drawflat, yet they have separate
// counts: 85 and 42 here, 1 and 1 in the front end.
DisplayObjectTypeTable OBJ_gametypetable = {
    440,
    40,
    {
        {420, PIC_instancebytes, PIC_create, PIC_destroy, OBJ_noupdate, PIC_draw},
        {40, PRM_instancebytes, PRM_create, PRM_destroy, OBJ_noupdate, PRM_draw},
        {3, PRM_stringinstancebytes, PRM_stringcreate, OBJ_nodestroy, OBJ_noupdate, PRM_stringdraw},
        {4, sizeof(DisplayLayer), GROUP_create, GROUP_destroy, GROUP_update, GROUP_draw},
        {8, EDGE_instancebytes, EDGE_create, OBJ_nodestroy, OBJ_noupdate, EDGE_draw},
        {35, TXT_instancebytes, TXT_create, TXT_destroy, OBJ_noupdate, TXT_draw},
        {85, FIG_instancebytes, FIG_create, FIG_destroy, FIG_update, FIG_draw},
        {32, UNI_instancebytes, UNI_create, UNI_destroy, UNI_update, UNI_draw},
        {50, MODEL_instancebytes, MODEL_create, MODEL_destroy, MODEL_update, MODEL_draw},
        {100, VLIST_instancebytes, VLIST_create, VLIST_noop, OBJ_noupdate, VLIST_draw},
        {1, TWOEND_instancebytes, TWOEND_create, TWOEND_destroy, TWOEND_update, TWOEND_draw},
        {42, FIG_instancebytes, FIG_create, FIG_destroy, FIG_update, FIG_drawflat},
        {18, FMAP_instancebytes, FMAP_create, FMAP_destroy, OBJ_noupdate, FMAP_draw},
        {4, WX_instancebytes, WX_create, WX_destroy, OBJ_noupdate, WX_draw},
        {4, SCENE_BACKDROPBYTES, SCENE_backdropcreate, SCENE_backdropdestroy, SCENE_backdropupdate, SCENE_backdropdraw},
        {4, GAME_holdinstancebytes, OBJ_nocreate, GAME_holddestroy, OBJ_noupdate, OBJ_nodraw},
        {4, RESERVED16_BYTES, nullptr, nullptr, nullptr, nullptr},
        {8, BOX_instancebytes, BOX_create, OBJ_nodestroy, OBJ_noupdate, BOX_draw},
        {1, RESERVED18_BYTES, OBJ_nocreate, OBJ_nodestroy, OBJ_noupdate, OBJ_nodraw},
    },
};
