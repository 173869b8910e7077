// seams.cpp -- test seams of the platform layer: named call failures, scripted message boxes, release records.
#include "platform/seams.h"

#include "platform/seam_checks.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>

// One recorded event: a release (its name) or a box (an empty name and the box).
struct SeamEvent {
    std::string release;
    SeamBox box;
};

static struct {
    std::set<std::string> failing;   // names of calls that tests made fail
    std::deque<int> boxAnswers;      // scripted answers for the next message boxes
    bool silenceBoxes;               // unscripted boxes answer with their first button unseen
    std::vector<SeamEvent> events;   // boxes asked for and releases, in the order they happened
    std::function<void()> swapHook;  // run by SwapBuffers
    SeamClock clock;                 // the frame pacing's clock; unset: the monotonic one
    bool recording;                  // a test has set or reset a seam: boxes and releases are recorded
} seams;

// The names of the calls whose failure this build's platform consults, one for each SeamDeclareCall; made on first use
// because the declarations run while the program's statics are being made.
static std::set<std::string>& ConsultedCalls()
{
    static std::set<std::string> names;
    return names;
}

SeamCall SeamDeclareCall(const char* name)
{
    ConsultedCalls().insert(name);
    return {name};
}

// Aborts, naming it, when the layer never consults a call of this name: a misspelt name would make nothing fail.
static void RequireConsulted(const char* caller, const std::string& name)
{
    if (ConsultedCalls().count(name))
        return;
    std::fprintf(stderr, "%s: the layer never consults a call named \"%s\"\n", caller, name.c_str());
    std::abort();
}

void SeamFailCall(const std::string& name)
{
    RequireConsulted("SeamFailCall", name);
    seams.recording = true;
    seams.failing.insert(name);
}

bool SeamShouldFail(const SeamCall& call) { return !seams.failing.empty() && seams.failing.count(call.name) != 0; }

void SeamScriptBoxAnswers(const std::vector<int>& answers)
{
    seams.recording = true;
    seams.boxAnswers.assign(answers.begin(), answers.end());
}

void SeamSilenceBoxes(bool silence)
{
    seams.recording = true;
    seams.silenceBoxes = silence;
}

std::vector<SeamBox> SeamBoxes()
{
    std::vector<SeamBox> boxes;
    for (const SeamEvent& event : seams.events)
        if (event.release.empty())
            boxes.push_back(event.box);
    return boxes;
}

std::vector<std::string> SeamReleases()
{
    std::vector<std::string> releases;
    for (const SeamEvent& event : seams.events)
        if (!event.release.empty())
            releases.push_back(event.release);
    return releases;
}

std::vector<std::string> SeamEvents()
{
    std::vector<std::string> events;
    for (const SeamEvent& event : seams.events)
        events.push_back(event.release.empty() ? "box: " + event.box.text : event.release);
    return events;
}

void SeamSetSwapHook(std::function<void()> hook)
{
    seams.recording = true;
    seams.swapHook = std::move(hook);
}

void SeamSetClock(SeamClock clock)
{
    seams.recording = true;
    seams.clock = std::move(clock);
}

bool SeamClockNow(int64_t* now)
{
    if (!seams.clock.now)
        return false;
    *now = seams.clock.now();
    return true;
}

bool SeamClockSleepUntil(int64_t due)
{
    if (!seams.clock.sleepUntil)
        return false;
    seams.clock.sleepUntil(due);
    return true;
}

void SeamReset()
{
    seams.failing.clear();
    seams.boxAnswers.clear();
    seams.silenceBoxes = false;
    seams.events.clear();
    seams.swapHook = nullptr;
    seams.clock = {};
    seams.recording = true;
}

bool SeamTakeBox(HWND owner, const char* text, const char* caption, UINT flags, int firstButton, int* answer)
{
    if (seams.recording)
        seams.events.push_back({"", {owner, text ? text : "", caption ? caption : "", flags}});
    if (seams.boxAnswers.empty()) {
        *answer = firstButton;
        return seams.silenceBoxes;
    }
    *answer = seams.boxAnswers.front();
    seams.boxAnswers.pop_front();
    return true;
}

void SeamRecordRelease(const char* what)
{
    if (seams.recording)
        seams.events.push_back({what, {}});
}

void SeamRunSwapHook()
{
    if (seams.swapHook)
        seams.swapHook();
}
