// bassmod.h -- the five calls of the module-music library that the demo plays its tune with.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/subset/win_types.h"
#endif

// Our meanings of the load-flag bits (the demo passes 0x2206); any other bit is refused
#define MUSIC_FLAG_SOFT_STEREO 0x0002  // narrowed stereo separation, kind to headphones
#define MUSIC_FLAG_LOOP 0x0004         // loop the tune for ever
#define MUSIC_FLAG_RAMP 0x0200         // ramp volume changes to avoid clicks
#define MUSIC_FLAG_SMOOTH 0x2000       // gentle (windowed sinc) interpolation

DWORD WINAPI BASSMOD_GetVersion(void);
BOOL WINAPI BASSMOD_Init(int device, DWORD frequency, DWORD flags);
BOOL WINAPI BASSMOD_MusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags);
BOOL WINAPI BASSMOD_MusicPlay(void);
void WINAPI BASSMOD_Free(void);
