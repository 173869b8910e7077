// encoder_arguments.cpp -- the words of ffmpeg's command line that make the video.
#include "encoder_arguments.h"

#include <iterator>

#include "tune_audio.h"

std::vector<std::string> RawSoundInput(const std::string& pipeName)
{
    // raw sound needs no probing: ffmpeg would otherwise read seconds of it, while the frames it holds back wait
    return {"-f", "s16le", "-ar",   std::to_string(kTuneRate), "-ac", "2", "-probesize", "32", "-analyzeduration",
            "0",  "-i",    pipeName};
}

std::vector<std::string> WavSoundInput(const std::string& wavPath) { return {"-f", "wav", "-i", "file:" + wavPath}; }

std::vector<std::string> EncoderArguments(const std::string& encoder, const std::vector<std::string>& soundInput,
                                          int width, int height, const std::string& outputPath)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::vector<std::string> words = {
        encoder,      "-hide_banner", "-nostdin", "-nostats",      "-loglevel", "error",
        "-xerror",  // a write that fails, the file's end included, ends ffmpeg with a failure status
        "-y",         "-f",           "rawvideo", "-pixel_format", "rgb24",     "-video_size", size,
        "-framerate", "60",           "-i",       "pipe:0",
    };
    words.insert(words.end(), soundInput.begin(), soundInput.end());
    const char* const output[] = {
        "-map",     "0:v:0",   "-map", "1:a:0", "-c:v", "libx264", "-preset",   "medium",     "-crf", "18",
        "-pix_fmt", "yuv420p", "-c:a", "aac",   "-b:a", "192k",    "-movflags", "+faststart", "-f",   "mp4",
    };
    words.insert(words.end(), std::begin(output), std::end(output));
    words.push_back("file:" + outputPath);
    return words;
}
