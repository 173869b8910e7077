// music.cpp -- placeholder of the music calls until the libopenmpt player lands.
#include "platform/bassmod.h"

DWORD WINAPI BASSMOD_GetVersion(void) { return 2; }
BOOL WINAPI BASSMOD_Init(int, DWORD, DWORD) { return TRUE; }
BOOL WINAPI BASSMOD_MusicLoad(BOOL, const void*, DWORD, DWORD, DWORD) { return TRUE; }
BOOL WINAPI BASSMOD_MusicPlay(void) { return TRUE; }
void WINAPI BASSMOD_Free(void) {}
