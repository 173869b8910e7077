// music_webaudio.cpp -- the module-music calls in the browser: libopenmpt renders the tune on the page's thread in
// chunks that Web Audio asks for (music_webaudio.js plays them).
// LIMITATIONS: one output (the page's audio context at 44100 Hz stereo); no load from memory. The page's thread
// renders ahead of the output by a few chunks, so a frame that holds the thread for longer than that is heard as a
// gap.
#include <emscripten.h>
#include <libopenmpt/libopenmpt.h>

#include <cstdlib>
#include <cstring>

#include "platform/bassmod.h"
#include "platform/music_settings.h"
#include "platform/music_shared.h"
#include "platform/seam_checks.h"

// the calls here whose failure a test may ask for
static const SeamCall kSeamBASSMOD_Free = SeamDeclareCall("BASSMOD_Free");
static const SeamCall kSeamBASSMOD_MusicPlay = SeamDeclareCall("BASSMOD_MusicPlay");

extern "C" {
// music_webaudio.js: the audio context and its node
int WebAudioOpen(int rate);
void WebAudioPlay(int play);
void WebAudioClose(void);
}

static struct {
    bool open;               // the page's audio output is open (BASSMOD_Init succeeded)
    openmpt_module* module;  // the loaded tune, null when none
    int dither;              // libopenmpt's dither for the next load, -1 for its default
    bool atExitRegistered;   // CloseAtExit is registered with atexit
} music = {false, nullptr, -1, false};

// Closes the output first and then frees the tune, at any exit (exit() from anywhere, or a return from WinMain).
static void CloseAtExit()
{
    if (music.open)
        WebAudioClose();
    music.open = false;
    if (music.module)
        openmpt_module_destroy(music.module);
    music.module = nullptr;
}

extern "C" {
// Renders the next frames of the tune as interleaved float stereo, silence where no tune is held; called by the
// audio node's feeder for every chunk it plays.
EMSCRIPTEN_KEEPALIVE void WebRenderTune(float* out, int frames)
{
    size_t done = 0;
    while (music.module && done < static_cast<size_t>(frames)) {
        size_t got = openmpt_module_read_interleaved_float_stereo(music.module, kMusicRate, frames - done,
                                                                  out + 2 * done);
        if (got == 0)
            break;
        done += got;
    }
    std::memset(out + 2 * done, 0, (frames - done) * 2 * sizeof(float));
}

// Sets libopenmpt's dither for the tunes loaded from now on (0 for none): the page's PCM can then be compared with
// the native library's sample for sample.
EMSCRIPTEN_KEEPALIVE void WebSetTuneDither(int dither) { music.dither = dither; }
}

// Opens the page's audio output, silent until a tune is played.
BOOL WINAPI BASSMOD_Init(int device, DWORD frequency, DWORD flags)
{
    if (!MusicInitAccepted(device, frequency, flags))
        return FALSE;
    if (music.open)
        return FALSE;
    if (!music.atExitRegistered) {
        music.atExitRegistered = true;
        std::atexit(CloseAtExit);
    }
    if (!WebAudioOpen(kMusicRate))
        return FALSE;
    music.open = true;
    return TRUE;
}

// Replaces the held tune by the module in the named file, the output silent; on failure no tune is held.
BOOL WINAPI BASSMOD_MusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    if (!MusicLoadAccepted(memory, offset, length, flags))
        return FALSE;
    if (!music.open || !file)
        return FALSE;
    WebAudioPlay(0);
    if (music.module)
        openmpt_module_destroy(music.module);
    music.module = LoadTuneModule(static_cast<const char*>(file), flags);
    if (!music.module)
        return FALSE;
    if (music.dither >= 0)
        openmpt_module_ctl_set_integer(music.module, "dither", music.dither);
    return TRUE;
}

// Starts the output: the node asks for the tune from here on.
BOOL WINAPI BASSMOD_MusicPlay(void)
{
    if (SeamShouldFail(kSeamBASSMOD_MusicPlay))
        return FALSE;
    if (!music.open || !music.module)
        return FALSE;
    WebAudioPlay(1);
    return TRUE;
}

// Closes the output and frees the tune; harmless when nothing is open.
void WINAPI BASSMOD_Free(void)
{
    if (SeamShouldFail(kSeamBASSMOD_Free))
        return;
    CloseAtExit();
}
