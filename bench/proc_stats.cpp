// proc_stats.cpp -- reads resident memory, processor time, open files and thread times from /proc.
#include "bench/proc_stats.h"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

// The value in KiB of one "Name:   123 kB" line of /proc/PID/status, or -1.
static long StatusKiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    return -1;
}

long ResidentKiB(pid_t pid) { return StatusKiB(pid, "VmRSS"); }

long ResidentKindKiB(pid_t pid, const char* kind) { return StatusKiB(pid, kind); }

long HeapInUseKiB()
{
    struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);  // arena blocks and blocks mapped on their own
}

long PeakResidentKiB(pid_t pid) { return StatusKiB(pid, "VmHWM"); }

// User plus system time in seconds from a stat file (fields 14 and 15, after the parenthesised name).
static double StatCpuSeconds(const std::string& path, std::string* name)
{
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return -1;
    if (name)
        *name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; rest >> field; ++index) {
        if (index == 14)
            user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Time on a processor in seconds from a schedstat file (its first field, in nanoseconds), or -1 without one.
static double ScheduledSeconds(const std::string& path)
{
    std::ifstream file(path);
    unsigned long long nanoseconds = 0;
    if (!(file >> nanoseconds))
        return -1;
    return static_cast<double>(nanoseconds) * 1e-9;
}

double ProcessCpuSeconds(pid_t pid) { return StatCpuSeconds("/proc/" + std::to_string(pid) + "/stat", nullptr); }

double ThreadCpuSeconds(pid_t pid, const std::string& namePrefix)
{
    std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(folder.c_str());
    if (!tasks)
        return -1;
    double found = -1;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string name;
        std::string thread = folder + "/" + entry->d_name;
        double seconds = StatCpuSeconds(thread + "/stat", &name);
        if (seconds >= 0 && name.compare(0, namePrefix.size(), namePrefix) == 0) {
            double precise = ScheduledSeconds(thread + "/schedstat");
            found = precise >= 0 ? precise : seconds;
            break;
        }
    }
    closedir(tasks);
    return found;
}

int OpenFileCount(pid_t pid)
{
    std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (!fds)
        return -1;
    int count = 0;
    while (dirent* entry = readdir(fds))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(fds);
    return pid == getpid() ? count - 1 : count;  // our own listing holds one descriptor
}

double NowSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
