// drive.h -- helpers of the in-process harnesses: run the demo's entry point, pump the queue; keys from key_events.h.
#pragma once

#include "tests/key_events.h"

// Runs the demo's entry point as its start-up code does and returns the exit status.
int RunDemoEntry();
// Changes to the folder that holds the tune and the textures; ends the program when it cannot.
void EnterRunFolder(const char* folder);
// Hands every waiting window message to its window, as the main loop does; false once the quit message came.
bool PumpMessages();
