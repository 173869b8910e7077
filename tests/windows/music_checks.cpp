// music_checks.cpp -- the music calls of the Windows build, run under Wine: the load refusals, the calls' order and
// a clean exit while the tune plays. Prints one line per check and "N passed, N failed". With --refuse it makes one
// call with an argument the program never passes instead.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bassmod.h"
#include "tests/fixture_module.h"

static const DWORD kDemoFlags = 0x2206;  // the demo's load flags
static int passes, failures;

// Counts and prints one check.
static void Check(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    (ok ? passes : failures)++;
}

// Writes bytes to a file.
static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Starts the tune and ends the process with exit() while it plays: the device must be closed before the tune goes.
static int ExitWhilePlaying(const char* tune)
{
    if (!BASSMOD_Init(-1, 44100, 0) || !BASSMOD_MusicLoad(FALSE, tune, 0, 0, kDemoFlags) || !BASSMOD_MusicPlay())
        return 3;
    Sleep(300);
    std::exit(0);
}

// Makes one call with an argument the program never passes, which must end the process with the refusal's line.
static int MakeRefusedCall(const std::string& which)
{
    if (which == "device")
        BASSMOD_Init(0, 44100, 0);
    else if (which == "memory")
        BASSMOD_MusicLoad(TRUE, "tiny.mod", 0, 0, kDemoFlags);
    else if (which == "flags")
        BASSMOD_MusicLoad(FALSE, "tiny.mod", 0, 0, kDemoFlags | 0x10);
    else
        return 2;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--exit-while-playing")
        return ExitWhilePlaying(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--refuse")
        return MakeRefusedCall(argv[2]);

    const std::string tune = "tiny.mod";
    const std::vector<unsigned char> good = MakeTinyModule();
    WriteBytes(tune, good);
    WriteBytes("empty.mod", {});
    std::vector<unsigned char> noise(4096);
    unsigned seed = 12345;
    for (unsigned char& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    WriteBytes("noise.mod", noise);
    WriteBytes("short-patterns.mod", std::vector<unsigned char>(good.begin(), good.begin() + 1084 + 512));
    WriteBytes("short-samples.mod", std::vector<unsigned char>(good.begin(), good.end() - 1));
    CreateDirectoryA("folder.mod", nullptr);

    Check(BASSMOD_GetVersion() == 2, "the version is 2");
    Check(!BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags), "no load before Init");
    Check(!BASSMOD_MusicPlay(), "no play before Init");

    Check(BASSMOD_Init(-1, 44100, 0), "Init opens the default output at 44100 Hz");
    Check(!BASSMOD_Init(-1, 44100, 0), "a second Init without Free fails");
    const struct {
        const char* what;
        const char* path;
    } refused[] = {
        {"missing", "missing.mod"},
        {"empty", "empty.mod"},
        {"a folder", "folder.mod"},
        {"random bytes", "noise.mod"},
        {"cut in its patterns", "short-patterns.mod"},
        {"cut in its samples", "short-samples.mod"},
    };
    for (const auto& row : refused) {
        Check(!BASSMOD_MusicLoad(FALSE, row.path, 0, 0, kDemoFlags), std::string("refused: ") + row.what);
        Check(!BASSMOD_MusicPlay(), std::string("no tune held after refusing ") + row.what);
    }
    Check(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags), "the whole module loads");
    Check(!BASSMOD_MusicLoad(FALSE, "noise.mod", 0, 0, kDemoFlags) && !BASSMOD_MusicPlay(),
          "a failed load lets go of the tune loaded before it");
    Check(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags) && BASSMOD_MusicPlay(), "load and play");
    Sleep(500);
    BASSMOD_Free();
    Check(!BASSMOD_MusicPlay() && !BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags),
          "after Free nothing plays or loads");
    BASSMOD_Free();
    Check(BASSMOD_Init(-1, 44100, 0) && BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags) && BASSMOD_MusicPlay(),
          "Init, load and play again after Free");
    Sleep(300);
    BASSMOD_Free();

    // exit() from inside playback, in a second process: it must end cleanly with status 0.
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof(self));
    std::string command = std::string("\"") + self + "\" --exit-while-playing " + tune;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child = {};
    DWORD status = 99;
    if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
        WaitForSingleObject(child.hProcess, 30000);
        GetExitCodeProcess(child.hProcess, &status);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
    }
    Check(status == 0, "exit() while the tune plays ends with status 0 (got " + std::to_string(status) + ")");

    std::printf("%d passed, %d failed\n", passes, failures);
    return failures ? 1 : 0;
}
