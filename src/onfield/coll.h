// The collision list of the on-field simulation: display objects ordered by
// their y word, linked through their collision links.
#pragma once

struct DisplayObject;

// The head of the list; the display-object layer empties it whenever it
// switches or shuts down its type table.
extern DisplayObject* COLL_listhead;
