// drive.h -- helpers of the in-process harnesses: run the demo's entry point, press keys, pump the queue.
#pragma once

#include <SDL.h>

// Runs the demo's entry point as its start-up code does and returns the exit status.
int RunDemoEntry();
// Changes to the folder that holds the tune and the textures; ends the program when it cannot.
void EnterRunFolder(const char* folder);
// Queues a key press or release for the window with the keyboard focus, as the keyboard would.
void PushKey(SDL_Keycode key, bool down);
// Hands every waiting window message to its window, as the main loop does; false once the quit message came.
bool PumpMessages();
