// music_waveout.cpp -- the module-music calls on Windows: libopenmpt renders the tune, a feeder thread hands it to waveOut.
// LIMITATIONS: one output (the wave mapper's default), 44100 Hz stereo 16-bit only; no load from memory.
#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bassmod.h"
#include "platform/music_settings.h"
#include "platform/seam_checks.h"
#include "platform/music_shared.h"

// The calls of this file whose failure a test may ask for.
static const SeamCall kSeamBASSMOD_MusicPlay = SeamDeclareCall("BASSMOD_MusicPlay");
static const SeamCall kSeamBASSMOD_Free = SeamDeclareCall("BASSMOD_Free");

static const int kBufferCount = 4;      // buffers queued on the device
static const int kBufferFrames = 2048;  // stereo frames per buffer (46 ms)

static struct {
    HWAVEOUT device;                                 // the open output, null when none
    CRITICAL_SECTION lock;                           // guards module against the feeder thread
    bool lockMade;                                   // lock is initialised (once per process)
    openmpt_module* module;                          // the loaded tune; the feeder reads it only inside lock
    HANDLE bufferDone;                               // signalled by waveOut whenever a buffer has played
    HANDLE feeder;                                   // the thread that refills played buffers, null when none
    volatile LONG stopFeeder;                        // asks the feeder to end
    WAVEHDR headers[kBufferCount];                   // the queued buffers' headers, prepared while the device is open
    short samples[kBufferCount][kBufferFrames * 2];  // the buffers' interleaved samples
    bool atExitRegistered;                           // CloseAtExit is registered with atexit
} music;

// Renders the next stretch of the tune into one buffer, silence where no tune is held or it has ended.
static void FillBuffer(int index)
{
    short* out = music.samples[index];
    size_t done = 0;
    EnterCriticalSection(&music.lock);
    while (music.module && done < static_cast<size_t>(kBufferFrames)) {
        size_t got = openmpt_module_read_interleaved_stereo(music.module, kMusicRate, kBufferFrames - done,
                                                            out + 2 * done);
        if (got == 0)
            break;
        done += got;
    }
    LeaveCriticalSection(&music.lock);
    std::memset(out + 2 * done, 0, (kBufferFrames - done) * 2 * sizeof(short));
}

// Queues every buffer once, then refills each one the device has played until asked to stop.
static DWORD WINAPI FeedDevice(LPVOID unused)
{
    (void)unused;
    for (int i = 0; i < kBufferCount; ++i) {
        FillBuffer(i);
        waveOutWrite(music.device, &music.headers[i], sizeof(WAVEHDR));
    }
    while (!InterlockedCompareExchange(&music.stopFeeder, 0, 0)) {
        WaitForSingleObject(music.bufferDone, INFINITE);
        if (InterlockedCompareExchange(&music.stopFeeder, 0, 0))
            break;
        for (int i = 0; i < kBufferCount; ++i) {
            if (!(music.headers[i].dwFlags & WHDR_DONE))
                continue;
            music.headers[i].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
            FillBuffer(i);
            waveOutWrite(music.device, &music.headers[i], sizeof(WAVEHDR));
        }
    }
    return 0;
}

// Stops the feeder and closes the device: after this nothing reads the buffers or the tune any more.
static void CloseDevice()
{
    if (music.feeder) {
        InterlockedExchange(&music.stopFeeder, 1);
        SetEvent(music.bufferDone);
        WaitForSingleObject(music.feeder, INFINITE);
        CloseHandle(music.feeder);
        music.feeder = nullptr;
    }
    if (music.device) {
        waveOutReset(music.device);
        for (int i = 0; i < kBufferCount; ++i)
            waveOutUnprepareHeader(music.device, &music.headers[i], sizeof(WAVEHDR));
        waveOutClose(music.device);
        music.device = nullptr;
    }
    if (music.bufferDone) {
        CloseHandle(music.bufferDone);
        music.bufferDone = nullptr;
    }
}

// Takes the tune away from the feeder (under the lock) and destroys it.
static void DropModule()
{
    if (!music.lockMade)
        return;
    EnterCriticalSection(&music.lock);
    openmpt_module* old = music.module;
    music.module = nullptr;
    LeaveCriticalSection(&music.lock);
    if (old)
        openmpt_module_destroy(old);
}

// Closes the device first and then frees the tune, at any exit (exit() from anywhere, or a return from WinMain).
static void CloseAtExit()
{
    CloseDevice();
    DropModule();
}

// Opens the default output at 44100 Hz stereo 16-bit, paused until a tune is played, with its feeder running.
BOOL WINAPI BASSMOD_Init(int device, DWORD frequency, DWORD flags)
{
    if (!MusicInitAccepted(device, frequency, flags))
        return FALSE;
    if (music.device)
        return FALSE;
    if (!music.lockMade) {
        InitializeCriticalSection(&music.lock);
        music.lockMade = true;
    }
    if (!music.atExitRegistered) {
        music.atExitRegistered = true;
        std::atexit(CloseAtExit);
    }

    music.bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!music.bufferDone)
        return FALSE;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kMusicRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (waveOutOpen(&music.device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(music.bufferDone), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        music.device = nullptr;
        CloseDevice();
        return FALSE;
    }
    waveOutPause(music.device);
    for (int i = 0; i < kBufferCount; ++i) {
        WAVEHDR* header = &music.headers[i];
        std::memset(header, 0, sizeof(*header));
        header->lpData = reinterpret_cast<LPSTR>(music.samples[i]);
        header->dwBufferLength = sizeof(music.samples[i]);
        if (waveOutPrepareHeader(music.device, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            CloseDevice();
            return FALSE;
        }
    }
    InterlockedExchange(&music.stopFeeder, 0);
    music.feeder = CreateThread(nullptr, 0, FeedDevice, nullptr, 0, nullptr);
    if (!music.feeder) {
        CloseDevice();
        return FALSE;
    }
    return TRUE;
}

// Replaces the held tune by the module in the named file, the output paused; on failure no tune is held.
BOOL WINAPI BASSMOD_MusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    if (!MusicLoadAccepted(memory, offset, length, flags))
        return FALSE;
    if (!music.device || !file)
        return FALSE;

    waveOutPause(music.device);
    DropModule();
    openmpt_module* module = LoadTuneModule(static_cast<const char*>(file), flags);
    if (!module)
        return FALSE;
    EnterCriticalSection(&music.lock);
    music.module = module;
    LeaveCriticalSection(&music.lock);
    return TRUE;
}

// Starts the output: the queued buffers play and the feeder keeps them coming.
BOOL WINAPI BASSMOD_MusicPlay(void)
{
    if (SeamShouldFail(kSeamBASSMOD_MusicPlay))
        return FALSE;
    if (!music.device || !music.module)
        return FALSE;
    return waveOutRestart(music.device) == MMSYSERR_NOERROR;
}

// Stops and closes the output, then frees the tune; harmless when nothing is open.
void WINAPI BASSMOD_Free(void)
{
    if (SeamShouldFail(kSeamBASSMOD_Free))
        return;
    if (music.device)
        waveOutPause(music.device);
    CloseAtExit();
}
