// progress.cpp -- writes the capture's progress line.
#include "progress.h"

#include <unistd.h>

#include <cstdio>

// Frames drawn before the rate and the time left are told: the first frames also load the textures and warm the
// driver up, and an estimate from them alone would be several times too long.
static const int kFramesBeforeEstimate = 300;

static struct {
    double lastShown = -1.0;  // when the line was last rewritten, in seconds since the start
    int lastTenth = -1;       // the last tenth of the work reported on a non-terminal
    bool lineOpen = false;    // a rewritten line waits for its end
} progress;

void ShowProgress(int done, int total, double seconds)
{
    bool terminal = isatty(STDERR_FILENO);
    if (terminal) {
        if (done != total && seconds - progress.lastShown < 0.25)
            return;
        progress.lastShown = seconds;
    } else {
        int tenth = total > 0 ? static_cast<int>(10LL * done / total) : 10;
        if (tenth == progress.lastTenth)
            return;
        progress.lastTenth = tenth;
    }
    if (done < kFramesBeforeEstimate && done != total) {
        std::fprintf(stderr, "%sframe %d of %d%s", terminal ? "\r" : "", done, total, terminal ? "   " : "\n");
    } else {
        double rate = seconds > 0 ? done / seconds : 0.0;
        double left = rate > 0 ? (total - done) / rate : 0.0;
        int leftSeconds = static_cast<int>(left + 0.5);
        std::fprintf(stderr, "%sframe %d of %d  %.1f fps  %d:%02d left%s", terminal ? "\r" : "", done, total, rate,
                     leftSeconds / 60, leftSeconds % 60, terminal ? "   " : "\n");
    }
    std::fflush(stderr);
    progress.lineOpen = terminal;
}

void EndProgress()
{
    if (progress.lineOpen)
        std::fputc('\n', stderr);
    progress.lineOpen = false;
}
