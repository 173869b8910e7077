// standin_music.cpp -- stand-ins for the music calls until the page plays the tune: they answer as a silent player
// that loaded the tune, so the program runs its scene.
#include "platform/bassmod.h"
#include "platform/open_file.h"

DWORD WINAPI BASSMOD_GetVersion(void) { return 2; }

BOOL WINAPI BASSMOD_Init(int device, DWORD frequency, DWORD flags)
{
    (void)device;
    (void)frequency;
    (void)flags;
    return TRUE;
}

// Loads nothing, but fails as the real call does when the file is not there.
BOOL WINAPI BASSMOD_MusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    (void)offset;
    (void)length;
    (void)flags;
    return !memory && file && FileOpens(static_cast<const char*>(file));
}

BOOL WINAPI BASSMOD_MusicPlay(void) { return TRUE; }

void WINAPI BASSMOD_Free(void) {}
