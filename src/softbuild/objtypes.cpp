// pigskinsw's two display-object type tables (front-end and in-game pool
// counts) and the switch that this program runs at the end of every change
// of table: the front end's display mode, texture pages and font.
#include "graphics/objtypes.h"

#include "graphics/portrait.h"
#include "scene/backdrop.h"
#include "softbuild/display.h"
#include "softbuild/field.h"
#include "softbuild/figure.h"
#include "softbuild/objtypes.h"
#include "softbuild/otable.h"
#include "softbuild/pointer.h"
#include "softbuild/prmdraw.h"
#include "softbuild/texstore.h"
#include "softbuild/text.h"
#include "softbuild/vquad.h"

#include <cstring>

namespace {

// Row 16 of both tables uses this size and has null in its four handler slots, whereas row 18
// names the do-nothing handlers.
constexpr uint32_t RESERVED16_BYTES = 4;
constexpr uint32_t RESERVED18_BYTES = 200;

} // namespace

// A row's position is its type number, counted from zero: the edge pointers are type 4 and stand
// in the fifth row. Inserting or moving a row would give objects the handlers and record size of
// another type. Each row holds the pool count, the bytes of one instance, then create, destroy,
// update and draw. Rows 6 and 11 share the figure's size, create, destroy and update and differ in
// their draw.
DisplayObjectTypeTable OBJ_fetypetable = {
    440,
    36,
    {
        {440, PIC_instancebytes, PIC_create, PIC_destroy, OBJ_noupdate, PIC_draw},
        {32, PRM_instancebytes, PRM_create, PRM_destroy, OBJ_noupdate, prmDrawObject},
        {2, PRM_stringinstancebytes, PRM_stringcreate, OBJ_nodestroy, OBJ_noupdate, OBJ_nodraw},
        {2, sizeof(DisplayLayer), GROUP_create, GROUP_destroy, GROUP_update, GROUP_draw},
        {1, SW_pointerbytes, EDGE_create, EDGE_destroy, OBJ_noupdate, EDGE_draw},
        {1, TXT_instancebytes, TXT_create, TXT_destroy, OBJ_noupdate, TXT_draw},
        {1, FIG_instancebytes, FIG_create, FIG_destroy, FIG_update, FIG_draw},
        {1, UNI_instancebytes, UNI_create, UNI_destroy, UNI_update, UNI_draw},
        {1, MODEL_instancebytes, MODEL_create, MODEL_destroy, MODEL_update, MODEL_draw},
        {2, VLIST_instancebytes, VLIST_create, VLIST_noop, OBJ_noupdate, VQUAD_draw},
        {1, TWOEND_instancebytes, TWOEND_create, TWOEND_destroy, TWOEND_update, TWOEND_draw},
        {1, FIG_instancebytes, FIG_create, FIG_destroy, FIG_update, FIG_drawground},
        {1, FIELD_instancebytes, FIELD_create, FIELD_destroy, OBJ_noupdate, FIELD_draw},
        {1, WX_instancebytes, WX_create, WX_destroy, OBJ_noupdate, WX_draw},
        {4, SCENE_BACKDROPBYTES, SCENE_backdropcreate, SCENE_backdropdestroy, SCENE_backdropupdate, SCENE_backdropdraw},
        {4, GAME_holdinstancebytes, OBJ_nocreate, GAME_holddestroy, OBJ_noupdate, OBJ_nodraw},
        {4, RESERVED16_BYTES, nullptr, nullptr, nullptr, nullptr},
        {8, BOX_instancebytes, BOX_create, OBJ_nodestroy, OBJ_noupdate, BOX_draw},
        {2, RESERVED18_BYTES, OBJ_nocreate, OBJ_nodestroy, OBJ_noupdate, OBJ_nodraw},
    },
};

// Row for row this has the same order, sizes and handlers as the front-end table, so a type number
// means the same in both and a handler changed in one table has to be changed in the other. Only
// counts differ, for example 85 figures here against 1, and 35 texts against 1.
DisplayObjectTypeTable OBJ_gametypetable = {
    440,
    40,
    {
        {420, PIC_instancebytes, PIC_create, PIC_destroy, OBJ_noupdate, PIC_draw},
        {40, PRM_instancebytes, PRM_create, PRM_destroy, OBJ_noupdate, prmDrawObject},
        {3, PRM_stringinstancebytes, PRM_stringcreate, OBJ_nodestroy, OBJ_noupdate, OBJ_nodraw},
        {4, sizeof(DisplayLayer), GROUP_create, GROUP_destroy, GROUP_update, GROUP_draw},
        {8, SW_pointerbytes, EDGE_create, EDGE_destroy, OBJ_noupdate, EDGE_draw},
        {35, TXT_instancebytes, TXT_create, TXT_destroy, OBJ_noupdate, TXT_draw},
        {85, FIG_instancebytes, FIG_create, FIG_destroy, FIG_update, FIG_draw},
        {32, UNI_instancebytes, UNI_create, UNI_destroy, UNI_update, UNI_draw},
        {50, MODEL_instancebytes, MODEL_create, MODEL_destroy, MODEL_update, MODEL_draw},
        {100, VLIST_instancebytes, VLIST_create, VLIST_noop, OBJ_noupdate, VQUAD_draw},
        {1, TWOEND_instancebytes, TWOEND_create, TWOEND_destroy, TWOEND_update, TWOEND_draw},
        {42, FIG_instancebytes, FIG_create, FIG_destroy, FIG_update, FIG_drawground},
        {18, FIELD_instancebytes, FIELD_create, FIELD_destroy, OBJ_noupdate, FIELD_draw},
        {4, WX_instancebytes, WX_create, WX_destroy, OBJ_noupdate, WX_draw},
        {4, SCENE_BACKDROPBYTES, SCENE_backdropcreate, SCENE_backdropdestroy, SCENE_backdropupdate, SCENE_backdropdraw},
        {4, GAME_holdinstancebytes, OBJ_nocreate, GAME_holddestroy, OBJ_noupdate, OBJ_nodraw},
        {4, RESERVED16_BYTES, nullptr, nullptr, nullptr, nullptr},
        {8, BOX_instancebytes, BOX_create, OBJ_nodestroy, OBJ_noupdate, BOX_draw},
        {1, RESERVED18_BYTES, OBJ_nocreate, OBJ_nodestroy, OBJ_noupdate, OBJ_nodraw},
    },
};

// Both archive names have 12 characters, so with the terminator they fill the 13 bytes exactly; a
// longer name needs a larger array here and in the header.
char SW_portraitname[13] = "portr_sr.dat";

// The table is recognised by its address, not its contents, so a copy of either table, or a null
// pointer, changes nothing.
void SW_switchtables(const DisplayObjectTypeTable* table)
{
    if (table == &OBJ_fetypetable) {
        // The mode comes first, then the old pages are freed before new ones are set up, and the
        // font is loaded once the new pages exist.
        SW_setmode(640, 480, 16);
        SW_freepages();
        SW_initpages(1);
        SW_loadfont();
        std::strcpy(SW_portraitname, "portrait.dat");
    } else if (table == &OBJ_gametypetable) {
        // Display mode, texture pages and font stay as they are on this path.
        std::strcpy(SW_portraitname, "portr_sr.dat");
    }
}

void SW_viewdepthlist(bool start)
{
    if (start)
        SW_initdepthlist();
    else
        SW_freedepthlist();
}
