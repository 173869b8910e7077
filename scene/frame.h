// frame.h -- one frame of the scene: the mirrored floor and cube, the glide towards the viewer, the phase schedule.
#pragma once

#include <GL/gl.h>

extern float approachOffset;            // z of floor, reflection and cube: glides from -50 and is held at 20
extern float cubeSpin;                  // degrees of the cube about the vertical axis; never wrapped
extern int frameCount;                  // position in the 3000-frame cycle of the schedule
extern int sparklePhase;                // the sparkle program that runs: 0 swirl, 1 fan, 2 drift
extern const GLfloat floorMaterial[4];  // front specular and ambient-and-diffuse of the floor and what follows it

// A sparkle program: draws the sparkles once and moves them.
typedef void (*SparkleProgram)();

// Draws one frame into the back buffer of the current context; always true.
bool RenderFrame();
// Emits the 24 textured vertices of the cube under the current matrix, with the cube texture bound.
void DrawCube();
// The glide after one more frame: 0.1 nearer, held at 20 once past it.
float StepApproach(float offset);
// Applies the schedule to the frame just counted: resets the sparkles and gives no program on the three switch
// counts (1000, 2000, 3000, the last also restarting the count), else the program of the current phase.
SparkleProgram ScheduleSparkles();
