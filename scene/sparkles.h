// sparkles.h -- the twenty additively blended sparkles in front of the scene and their three motion programs.
#pragma once

// The place of one sparkle on its circle about the line of sight.
struct Sparkle {
    float orbitRadius;  // distance of its centre from the line of sight, in model units
    float orbitAngle;   // degrees counterclockwise from the right, as the viewer sees it
};

const int kSparkleCount = 20;            // sparkles in the table
extern Sparkle sparkles[kSparkleCount];  // the sparkles, in the order they are drawn
extern float sparkleSpin;                // turn of every sparkle about its own centre, degrees; never reset

// Puts every sparkle back on the line from the centre to the right, sparkle i at radius i x 0.25.
void ResetSparkles();
// One step of the swirl program for sparkle i: the circle of radius 5, turning at i x 0.05 degrees a pass.
void MoveSparkleSwirl(int i);
// One step of the fan program for sparkle i: standing on the circle of radius 5 at i x 100 degrees.
void MoveSparkleFan(int i);
// One step of the drift program for sparkle i: turning as in swirl while the radius grows by 0.005.
void MoveSparkleDrift(int i);
// Draws the sparkles once and moves each one step of the swirl program.
void DrawSparklesSwirl();
// Draws the sparkles once, moves each one step of the fan program, and draws the caption.
void DrawSparklesFan();
// Draws the sparkles once and moves each one step of the drift program.
void DrawSparklesDrift();
