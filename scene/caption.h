// caption.h -- the caption line drawn with the fan sparkles, and the bitmap-font display lists it is drawn with.
#pragma once

#include <GL/gl.h>

#include "platform/win32.h"

extern GLuint fontBase;      // first of the 96 font lists: list fontBase + k draws character 32 + k
extern float captionPhaseA;  // radians; drives the caption's green and its height; +0.005 a caption
extern float captionPhaseB;  // radians; drives its red, its sideways sway and its number; +0.051 a caption

// Makes the 96 font lists of characters 32 to 127 in the current context, from bold 24-pixel "Courier New".
void BuildTextFont();
// Deletes the 96 font lists of the current context.
void DeleteTextFont();
// Draws the formatted text at the current raster position with the font lists; nothing for a null format.
void PrintText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The colour the caption asks for at the two phases: red cos B, green sin A, blue 1 - 0.5 cos(A + B).
void CaptionColour(float phaseA, float phaseB, GLfloat colour[3]);
// Where the caption's line starts, one unit in front of the eye: swaying about x = -0.45 and y = 0.
void CaptionPlace(float phaseA, float phaseB, GLfloat place[2]);
// Draws the caption under the current state and advances its two phases.
void DrawCaption();
