// dynamic_tls_exit.cpp -- run by make test-asan: threads that keep heap blocks only in a loaded library's
// thread-local storage are still running when the program exits, so the leak checker's exit scan must read their
// dynamic TLS, as it does in the capture and the demo (Mesa's driver). It must end cleanly: no fault, no leak.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>

namespace {

const int kThreads = 64;  // enough threads that their TLS blocks fall at many places in the heap
bool (*fillThreadSlot)();
pthread_barrier_t filled;

// Fills this thread's slot, then waits for the end of the program.
void* KeepSlot(void*)
{
    if (!fillThreadSlot())
        std::fprintf(stderr, "dynamic_tls_exit: no memory for a slot\n");
    pthread_barrier_wait(&filled);
    for (;;)
        pause();
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dynamic_tls_exit MODULE\n");
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "dynamic_tls_exit: %s\n", dlerror());
        return 1;
    }
    fillThreadSlot = reinterpret_cast<bool (*)()>(dlsym(module, "FillThreadSlot"));
    if (!fillThreadSlot || !fillThreadSlot()) {
        std::fprintf(stderr, "dynamic_tls_exit: the module's slot cannot be filled\n");
        return 1;
    }
    pthread_barrier_init(&filled, nullptr, kThreads + 1);
    for (int i = 0; i < kThreads; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, KeepSlot, nullptr) != 0) {
            std::fprintf(stderr, "dynamic_tls_exit: thread %d could not start\n", i);
            return 1;
        }
    }
    pthread_barrier_wait(&filled);
    std::printf("%d threads hold their slots\n", kThreads);
    return 0;
}
