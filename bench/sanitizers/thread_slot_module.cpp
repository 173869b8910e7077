// thread_slot_module.cpp -- a library loaded at run time whose thread-local slot lives in each thread's dynamic TLS.
#include <cstdlib>

namespace {
thread_local void* slot = nullptr;  // a heap block kept only through this thread's copy
}

// Stores a fresh heap block in the calling thread's slot and says whether it was made.
extern "C" bool FillThreadSlot()
{
    slot = std::malloc(24);
    return slot != nullptr;
}
