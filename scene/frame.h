// frame.h -- one frame of the scene: the mirrored floor and cube, the phase schedule.
#pragma once

// Draws one frame into the back buffer of the current context; always true.
bool RenderFrame();
