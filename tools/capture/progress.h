// progress.h -- the capture's progress line on standard error: frames done of all, frames per second, time left.
#pragma once

// Shows how far the drawing has come, with the rate and the time left once a few hundred frames are drawn; on a
// terminal the line is rewritten in place a few times a second, elsewhere a line is printed for each tenth of the work.
void ShowProgress(int done, int total, double seconds);
// Ends the progress line so that what follows starts on a line of its own.
void EndProgress();
