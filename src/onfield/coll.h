// The collision list of the on-field simulation: display objects ordered by
// their y word, linked through their collision links, each with a record of
// up to two cylindrical shapes and a kind.
#pragma once

// The head of the list, COLL_listhead, is kept with the display-object layer.
#include "graphics/object.h"
#include "onfield/records/coll.h"

#include <cstdint>

void COLL_createpool(uint32_t count);
void COLL_destroypool();
// Enters the object in the list and returns its record (shapes cleared);
// null, with a report, when the pool is used up or was not created.
CollisionRecord* COLL_add(DisplayObject* object);
void COLL_remove(DisplayObject* object);
void COLL_setshape(DisplayObject* object, const CollisionShape* shape);
void COLL_setshape2(DisplayObject* object, const CollisionShape* shape);
void COLL_setflags(DisplayObject* object, uint16_t bits);
void COLL_clearflags(DisplayObject* object, uint16_t bits);
uint16_t COLL_getflags(const DisplayObject* object);
void COLL_sortall();
void COLL_resort(DisplayObject* object);
// Re-sorts the object and tests it against its neighbours; the or-ed answers
// of the contact handlers.
int32_t COLL_test(DisplayObject* object);
// The momentum exchange of a meeting pair (results in COLL_impulse); 0 when
// they move apart. The closing speed goes to *closing.
int32_t COLL_pairimpulse(DisplayObject* a, DisplayObject* b, int32_t* closing);

// The contact handlers of the matrix; 1 when a contact took place.
int32_t COLL_playerplayer(DisplayObject* a, DisplayObject* b);
int32_t COLL_playerofficial(DisplayObject* player, DisplayObject* official);
int32_t COLL_postplayer(DisplayObject* post, DisplayObject* player);
