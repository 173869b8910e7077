// key_events.h -- queues key presses and releases as SDL events, as the keyboard delivers them to the focused window.
#pragma once

#include <SDL.h>

// Queues a key press or release, with the modifier keys held at the time.
inline void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}
