// Background music: the keeper that the frame pacing runs once a frame.
#pragma once

// Restarts the background-music stream when it has ended.
void MUS_restart();
