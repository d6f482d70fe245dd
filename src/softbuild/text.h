// pigskinsw's built-in font and its on-screen text queue.
#pragma once

// Converts the built-in font for the display's current depth.
void SW_loadfont();
// Draws the queued on-screen texts into the surface, after the frame's
// viewports.
void SW_drawtextlist();
