// alloc_counter.h -- counts the heap allocations that one thread makes while counting is switched on.
#pragma once

// Starts counting this thread's allocations (malloc, calloc, realloc, aligned forms, operator new).
void StartCountingAllocations();
// Stops counting on this thread.
void StopCountingAllocations();
// Allocations counted on this thread that our own code asked for (directly or through the C++ library).
unsigned long CountedOwnAllocations();
// Allocations counted on this thread that other libraries (the GL driver, SDL, ...) asked for.
unsigned long CountedOtherAllocations();
// Allocations made by every thread since the program started.
unsigned long AllAllocations();
