// fake_ffmpeg.cpp -- stands in for ffmpeg.exe in the Windows capture's video test: writes into its output file (the
// last word, after "file:") each word it was given on a line, the size of its WAV input and the bytes read from its
// standard input, inside the top-level boxes of an MP4 file (so that the capture takes it as complete); exits with
// status 0, or with the status in FAKE_FFMPEG_STATUS.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    long long bytes = 0;
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        bytes += static_cast<long long>(got);
    std::string output, wav;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "file:", 5) == 0)
            (wav.empty() ? wav : output) = argv[i] + 5;
    std::FILE* out = output.empty() ? nullptr : std::fopen(output.c_str(), "wb");
    if (!out)
        return 3;
    std::string report = "\n";
    for (int i = 0; i < argc; ++i)
        report += std::string("word ") + argv[i] + "\n";
    long wavBytes = -1;
    if (std::FILE* in = std::fopen(wav.c_str(), "rb")) {
        std::fseek(in, 0, SEEK_END);
        wavBytes = std::ftell(in);
        std::fclose(in);
    }
    report += "wav " + std::to_string(wavBytes) + "\nframes " + std::to_string(bytes) + "\n";
    const std::pair<const char*, std::string> boxes[] = {{"free", report}, {"moov", ""}, {"mdat", ""}};
    for (const auto& box : boxes) {
        size_t size = 8 + box.second.size();
        const unsigned char header[8] = {
            static_cast<unsigned char>(size >> 24),   static_cast<unsigned char>(size >> 16),
            static_cast<unsigned char>(size >> 8),    static_cast<unsigned char>(size),
            static_cast<unsigned char>(box.first[0]), static_cast<unsigned char>(box.first[1]),
            static_cast<unsigned char>(box.first[2]), static_cast<unsigned char>(box.first[3])};
        std::fwrite(header, 1, sizeof header, out);
        std::fwrite(box.second.data(), 1, box.second.size(), out);
    }
    std::fclose(out);
    const char* status = std::getenv("FAKE_FFMPEG_STATUS");
    return status ? std::atoi(status) : 0;
}
