// alloc_counter.cpp -- replaces the allocator's entry points with counting ones that hand on to glibc's own.
// An allocation counts as our own when its caller lies in this program's code or in the C++ library (our
// containers and strings), and as another library's otherwise.
#include "bench/alloc_counter.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
extern char __executable_start;  // first byte of this program's code, from the linker
extern char etext;               // first byte after it
}

static thread_local bool counting;             // this thread counts its allocations
static thread_local unsigned long ownCount;    // allocations of our code counted on this thread
static thread_local unsigned long otherCount;  // allocations of other libraries counted on this thread
static std::atomic<unsigned long> allCount;    // allocations of every thread

// True when the code at the address is ours: this program or the C++ library.
static bool IsOwnCaller(void* caller)
{
    char* address = static_cast<char*>(caller);
    if (address >= &__executable_start && address < &etext)
        return true;
    Dl_info info;
    return dladdr(caller, &info) && info.dli_fname && std::strstr(info.dli_fname, "libstdc++");
}

// Notes one allocation asked for by the code at the caller's address.
static inline void Note(void* caller)
{
    allCount.fetch_add(1, std::memory_order_relaxed);
    if (!counting)
        return;
    counting = false;
    if (IsOwnCaller(caller))
        ++ownCount;
    else
        ++otherCount;
    counting = true;
}

void StartCountingAllocations() { counting = true; }

void StopCountingAllocations() { counting = false; }

unsigned long CountedOwnAllocations() { return ownCount; }

unsigned long CountedOtherAllocations() { return otherCount; }

unsigned long AllAllocations() { return allCount.load(); }

extern "C" {

void* malloc(size_t size)
{
    Note(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    Note(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size)
{
    Note(__builtin_return_address(0));
    return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size)
{
    Note(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    Note(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    Note(__builtin_return_address(0));
    void* block = __libc_memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *result = block;
    return 0;
}

void free(void* block) { __libc_free(block); }
}

// Gets a block for operator new, counted against the code that called it.
static void* NewBlock(size_t size, void* caller)
{
    Note(caller);
    void* block = __libc_malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* operator new(size_t size) { return NewBlock(size, __builtin_return_address(0)); }

void* operator new[](size_t size) { return NewBlock(size, __builtin_return_address(0)); }

void operator delete(void* block) noexcept { __libc_free(block); }

void operator delete[](void* block) noexcept { __libc_free(block); }

void operator delete(void* block, size_t) noexcept { __libc_free(block); }

void operator delete[](void* block, size_t) noexcept { __libc_free(block); }
