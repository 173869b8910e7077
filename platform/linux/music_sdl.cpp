// music_sdl.cpp -- the module-music calls on Linux: the tune is rendered by libopenmpt inside SDL's audio callback.
#include <SDL.h>
#include <libopenmpt/libopenmpt.h>

#include <cstdlib>

#include "platform/bassmod.h"
#include "platform/music_settings.h"
#include "platform/seam_checks.h"
#include "platform/music_shared.h"

// The calls of this file whose failure a test may ask for.
static const SeamCall kSeamBASSMOD_MusicPlay = SeamDeclareCall("BASSMOD_MusicPlay");
static const SeamCall kSeamBASSMOD_Free = SeamDeclareCall("BASSMOD_Free");

static struct {
    bool audioStarted;         // SDL's audio subsystem was started by BASSMOD_Init
    SDL_AudioDeviceID device;  // the open output device, 0 when none
    int deviceRate;            // the frequency the callback renders at
    openmpt_module* module;    // the loaded tune; the audio thread reads it only inside the callback
    bool atExitRegistered;     // CloseAtExit is registered with atexit
} music;

// Renders the next stretch of the tune into SDL's buffer; SDL holds the device lock around this call.
static void RenderTune(void* user, Uint8* stream, int length)
{
    (void)user;
    float* out = reinterpret_cast<float*>(stream);
    size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    size_t done = 0;
    while (music.module && done < frames) {
        size_t got = openmpt_module_read_interleaved_float_stereo(music.module, music.deviceRate, frames - done,
                                                                  out + 2 * done);
        if (got == 0)
            break;
        done += got;
    }
    SDL_memset(out + 2 * done, 0, (frames - done) * 2 * sizeof(float));
}

// Stops the audio thread for good: after this nothing runs the callback any more.
static void CloseDevice()
{
    if (music.device == 0)
        return;
    SDL_CloseAudioDevice(music.device);
    music.device = 0;
}

// Takes the tune away from the callback (under the device lock) and destroys it.
static void DropModule()
{
    openmpt_module* old = music.module;
    if (!old)
        return;
    if (music.device != 0) {
        SDL_LockAudioDevice(music.device);
        music.module = nullptr;
        SDL_UnlockAudioDevice(music.device);
    } else
        music.module = nullptr;
    openmpt_module_destroy(old);
}

// Closes the device first and then frees the tune, at any exit (exit() from anywhere, or a return from main).
static void CloseAtExit()
{
    CloseDevice();
    DropModule();
    if (music.audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    music.audioStarted = false;
}

// Starts SDL audio and opens the default output, paused until a tune is played.
BOOL WINAPI BASSMOD_Init(int device, DWORD frequency, DWORD flags)
{
    if (!MusicInitAccepted(device, frequency, flags))
        return FALSE;
    if (music.audioStarted)
        return FALSE;
    if (!music.atExitRegistered) {
        music.atExitRegistered = true;
        std::atexit(CloseAtExit);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return FALSE;
    music.audioStarted = true;

    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kMusicRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kMusicBufferFrames;
    want.callback = RenderTune;
    SDL_AudioSpec have;
    music.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (music.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        music.audioStarted = false;
        return FALSE;
    }
    music.deviceRate = have.freq;
    return TRUE;
}

// Replaces the held tune by the module in the named file; on failure no tune is held.
BOOL WINAPI BASSMOD_MusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    if (!MusicLoadAccepted(memory, offset, length, flags))
        return FALSE;
    if (music.device == 0 || !file)
        return FALSE;

    SDL_PauseAudioDevice(music.device, 1);
    DropModule();
    openmpt_module* module = LoadTuneModule(static_cast<const char*>(file), flags);
    if (!module)
        return FALSE;
    SDL_LockAudioDevice(music.device);
    music.module = module;
    SDL_UnlockAudioDevice(music.device);
    return TRUE;
}

// Starts the output: the callback plays the tune from here on.
BOOL WINAPI BASSMOD_MusicPlay(void)
{
    if (SeamShouldFail(kSeamBASSMOD_MusicPlay))
        return FALSE;
    if (music.device == 0 || !music.module)
        return FALSE;
    SDL_PauseAudioDevice(music.device, 0);
    return TRUE;
}

// Stops and closes the output, frees the tune and stops SDL audio; harmless when nothing is open.
void WINAPI BASSMOD_Free(void)
{
    if (SeamShouldFail(kSeamBASSMOD_Free))
        return;
    if (music.device != 0)
        SDL_PauseAudioDevice(music.device, 1);
    CloseAtExit();
}
