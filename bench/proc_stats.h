// proc_stats.h -- what the kernel tells about a process: resident memory, processor time, open files, threads.
#pragma once

#include <string>
#include <sys/types.h>

// Resident memory of the process now, in KiB (VmRSS), or -1.
long ResidentKiB(pid_t pid);
// Resident memory of the process now in one of its kinds, "RssAnon", "RssFile" or "RssShmem", in KiB, or -1.
long ResidentKindKiB(pid_t pid, const char* kind);
// Bytes of heap in use by the calling process (every malloc arena), in KiB.
long HeapInUseKiB();
// Peak resident memory of the process so far, in KiB (VmHWM), or -1.
long PeakResidentKiB(pid_t pid);
// User plus system processor time of the whole process, in seconds, or -1.
double ProcessCpuSeconds(pid_t pid);
// Processor time of the first thread whose name starts with the prefix, in seconds (to the nanosecond where the
// kernel keeps scheduler figures, else in clock ticks), or -1.
double ThreadCpuSeconds(pid_t pid, const std::string& namePrefix);
// Number of open file descriptors of the process, or -1.
int OpenFileCount(pid_t pid);
// Seconds on the monotonic clock.
double NowSeconds();
