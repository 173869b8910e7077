// png_workers.cpp -- encodes the capture's PNG files on POSIX threads (winpthreads on Windows) and puts each file in
// place in the frames' order, so that the files present at any moment are the first ones of the list.
#include "png_workers.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "core_count.h"
#include "png_frame.h"
#include "tools/shared/whole_file.h"

static const int kMostThreads = 32;     // whatever the machine, so that the frames in hand stay a few dozen MiB
static const int kFramesPerThread = 2;  // frames in hand for each thread: one being encoded, one waiting

// One frame handed over.
struct PngJob {
    long long sequence;              // its place among the frames handed over, from 0
    std::string path;                // the file it becomes
    int width, height;               // of the picture
    std::vector<unsigned char> rgb;  // its rows, top row first
};

static struct {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;  // a frame was handed over, begun, placed or dropped
    std::vector<pthread_t> threads;                     // the running workers; none on the one-thread path
    std::deque<PngJob> waiting;                         // handed over, not yet begun
    std::vector<std::vector<unsigned char>> spare;      // pixel buffers of finished frames, for the next ones
    int inHand = 0;                                     // frames handed over and not yet placed or dropped
    int limit = 0;                                      // the most frames in hand
    long long nextSequence = 0;                         // given to the next frame handed over
    long long nextToPlace = 0;                          // the frame whose file is put in place next
    long long written = 0;                              // files in place
    bool ending = false;                                // the workers end once nothing is waiting
    bool failed = false;                                // a frame could not be written; no later file is placed
    std::string failedPath;                             // that frame's file
    std::string reason;                                 // and why, in the system's words
} workers;

int PngThreadCount()
{
    const char* asked = std::getenv("VORNAZAVA_CAPTURE_THREADS");
    char* end = nullptr;
    long threads = asked && *asked ? std::strtol(asked, &end, 10) : 0;
    if (!asked || !*asked || *end || threads < 1)
        threads = MachineCoreCount();
    return threads < 1 ? 1 : threads > kMostThreads ? kMostThreads : static_cast<int>(threads);
}

// Notes the first failure in the frames' order; called with the lock held, by the frame whose turn it is.
static void NoteFailure(const std::string& path, const std::string& reason)
{
    if (workers.failed)
        return;
    workers.failed = true;
    workers.failedPath = path;
    workers.reason = reason;
}

// One worker: takes the oldest waiting frame, encodes it and writes its part file, then waits for its turn to put
// the file in place (or to drop it when an earlier frame failed).
static void* RunPngWorker(void*)
{
    pthread_mutex_lock(&workers.lock);
    for (;;) {
        while (workers.waiting.empty() && !workers.ending)
            pthread_cond_wait(&workers.changed, &workers.lock);
        if (workers.waiting.empty())
            break;
        PngJob job = std::move(workers.waiting.front());
        workers.waiting.pop_front();
        bool skipped = workers.failed;
        pthread_mutex_unlock(&workers.lock);

        std::vector<unsigned char> encoded;
        std::string temporary, why;
        bool made = !skipped && EncodePngFrame(job.width, job.height, job.rgb.data(), &encoded, &why) &&
                    WritePartFile(job.path, encoded.data(), encoded.size(), &temporary, &why);

        pthread_mutex_lock(&workers.lock);
        while (workers.nextToPlace != job.sequence)
            pthread_cond_wait(&workers.changed, &workers.lock);
        bool placed = false;
        if (made && !workers.failed) {
            pthread_mutex_unlock(&workers.lock);
            placed = CommitFileBeside(temporary, job.path, &why);
            pthread_mutex_lock(&workers.lock);
        } else if (made)
            std::remove(temporary.c_str());
        if (!skipped && !placed)
            NoteFailure(job.path, why);
        workers.written += placed;
        ++workers.nextToPlace;
        --workers.inHand;
        workers.spare.push_back(std::move(job.rgb));
        pthread_cond_broadcast(&workers.changed);
    }
    pthread_mutex_unlock(&workers.lock);
    return nullptr;
}

void StartPngWorkers(int threads)
{
    workers.limit = threads * kFramesPerThread;
    workers.ending = false;
    for (int i = 0; i < threads && threads > 1; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, RunPngWorker, nullptr) == 0)
            workers.threads.push_back(thread);
    }
}

// Gives the failure noted, with the lock held: false when a frame failed.
static bool Succeeded(std::string* failedPath, std::string* reason)
{
    if (!workers.failed)
        return true;
    *failedPath = workers.failedPath;
    *reason = workers.reason;
    return false;
}

bool QueuePngFrame(const std::string& path, int width, int height, const unsigned char* rgb, std::string* failedPath,
                   std::string* reason)
{
    size_t bytes = static_cast<size_t>(width) * height * 3;
    if (workers.threads.empty()) {
        std::string why;
        if (workers.failed || !WritePngFrame(path, width, height, rgb, &why))
            NoteFailure(path, why);
        else
            ++workers.written;
        return Succeeded(failedPath, reason);
    }
    pthread_mutex_lock(&workers.lock);
    while (workers.inHand >= workers.limit && !workers.failed)
        pthread_cond_wait(&workers.changed, &workers.lock);
    bool good = Succeeded(failedPath, reason);
    if (good) {
        PngJob job = {workers.nextSequence++, path, width, height, {}};
        if (!workers.spare.empty()) {
            job.rgb = std::move(workers.spare.back());
            workers.spare.pop_back();
        }
        job.rgb.assign(rgb, rgb + bytes);
        workers.waiting.push_back(std::move(job));
        ++workers.inHand;
        pthread_cond_broadcast(&workers.changed);
    }
    pthread_mutex_unlock(&workers.lock);
    return good;
}

bool FinishPngFrames(std::string* failedPath, std::string* reason)
{
    pthread_mutex_lock(&workers.lock);
    while (workers.inHand > 0)
        pthread_cond_wait(&workers.changed, &workers.lock);
    bool good = Succeeded(failedPath, reason);
    pthread_mutex_unlock(&workers.lock);
    return good;
}

void StopPngWorkers()
{
    pthread_mutex_lock(&workers.lock);
    workers.inHand -= static_cast<int>(workers.waiting.size());
    workers.waiting.clear();
    workers.ending = true;
    pthread_cond_broadcast(&workers.changed);
    pthread_mutex_unlock(&workers.lock);
    for (pthread_t thread : workers.threads)
        pthread_join(thread, nullptr);
    workers.threads.clear();
}

long long PngFramesWritten()
{
    pthread_mutex_lock(&workers.lock);
    long long written = workers.written;
    pthread_mutex_unlock(&workers.lock);
    return written;
}
