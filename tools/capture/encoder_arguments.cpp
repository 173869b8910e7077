// encoder_arguments.cpp -- the words of ffmpeg's command line that make the video.
#include "encoder_arguments.h"

std::vector<std::string> EncoderArguments(const std::string& encoder, const std::string& wavPath, int width, int height,
                                          const std::string& outputPath)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    return {
        encoder,
        "-hide_banner",
        "-nostdin",
        "-nostats",
        "-loglevel",
        "error",
        "-xerror",  // a write that fails, the file's end included, ends ffmpeg with a failure status
        "-y",
        "-f",
        "rawvideo",
        "-pixel_format",
        "rgb24",
        "-video_size",
        size,
        "-framerate",
        "60",
        "-i",
        "pipe:0",
        "-f",
        "wav",
        "-i",
        "file:" + wavPath,
        "-map",
        "0:v:0",
        "-map",
        "1:a:0",
        "-c:v",
        "libx264",
        "-preset",
        "medium",
        "-crf",
        "18",
        "-pix_fmt",
        "yuv420p",
        "-c:a",
        "aac",
        "-b:a",
        "192k",
        "-movflags",
        "+faststart",
        "-f",
        "mp4",
        "file:" + outputPath,
    };
}
