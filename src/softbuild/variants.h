// What this program does differently inside routines it shares with the
// other program, given to them through the build variant.
#pragma once

struct DisplayObject;

// The ball model drawn as a near model: the short near plane, no depth cut.
void SW_nearmodel(DisplayObject* ball);
// A figure's paired action ended: it and its partner are drawn apart again.
void SW_unpairfigure(DisplayObject* figure);
