// The main menu's animated picture and the switch that lets the backdrop hand
// it over to its alternative animations.
#pragma once

struct DisplayObject;

// The main-menu animated picture (a FLIC picture the front end owns), or null.
extern DisplayObject* FE_menuanim;
// Clear and set the backdrop's idle-animation switch.
void FE_disablebackgroundanim();
void FE_enablebackgroundanim();
