// test_scene_trace.cpp -- the scene's GL calls of its set-up and of frames across the schedule against the traces kept
// in tests/traces/; with VZ_RECORD_TRACES set to a folder it writes them there instead (`make traces`).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scene/caption.h"
#include "scene/frame.h"
#include "scene/setup.h"
#include "scene/sparkles.h"
#include "test_scene_context.h"
#include "tests/gl_trace.h"

namespace {

// The frames whose calls are kept: the swirl's first, the glide's last stretch, the fan with its caption, the fan
// later on, the drift, and the drift late in the cycle.
const int kTracedFrames[] = {1, 600, 1001, 1320, 2001, 2600};

// The file of a trace in the trace folder.
std::string TracePath(const std::string& folder, const std::string& name) { return folder + "/" + name + ".txt"; }

std::string FrameName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d", frame);
    return name;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Where a recorded trace first parts from the kept one, with a few lines around it, or "" when they agree.
std::string FirstDifference(const std::string& recorded, const std::string& kept)
{
    const std::vector<std::string> got = Lines(recorded), want = Lines(kept);
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    if (at == got.size() && at == want.size())
        return "";
    std::string text = "line " + std::to_string(at + 1) + " differs (make traces records them again):\n";
    for (size_t i = at >= 3 ? at - 3 : 0; i < at; ++i)
        text += "    " + got[i] + "\n";
    text += "  - " + (at < want.size() ? want[at] : std::string("(end of the kept trace)")) + "\n";
    text += "  + " + (at < got.size() ? got[at] : std::string("(end of the recorded trace)")) + "\n";
    return text;
}

class SceneTraceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { assetFolder = EnterAssetFolder(); }
    static void TearDownTestSuite() { LeaveAssetFolder(assetFolder); }

    void SetUp() override
    {
        ASSERT_FALSE(assetFolder.empty()) << "the asset maker did not make the demo's data";
        ASSERT_TRUE(OpenTestContext(&context));
        glViewport(0, 0, 8, 6);  // only the calls are kept: the frames are drawn into a few pixels, and soon
    }

    void TearDown() override
    {
        if (glIsList(fontBase))
            DeleteTextFont();
        CloseTestContext(&context);
    }

    // Records the trace of a name, or checks it against the one kept.
    static void Keep(const std::string& name, const std::string& recorded)
    {
        const char* recordInto = std::getenv("VZ_RECORD_TRACES");
        if (recordInto && *recordInto) {
            std::ofstream file(TracePath(recordInto, name), std::ios::binary | std::ios::trunc);
            file << recorded;
            file.close();
            ASSERT_TRUE(file.good()) << "could not write " << TracePath(recordInto, name);
            return;
        }
        const std::string path = TracePath(std::string(VZ_SOURCE_DIR) + "/tests/traces", name);
        const std::string kept = ReadWhole(path);
        ASSERT_FALSE(kept.empty()) << path << " is missing or empty";
        const std::string difference = FirstDifference(recorded, kept);
        EXPECT_TRUE(difference.empty()) << name << ": " << difference;
    }

    static std::string assetFolder;
    TestContext context;
};

std::string SceneTraceTest::assetFolder;

TEST_F(SceneTraceTest, SetUpAndFramesAcrossTheScheduleMakeTheKeptCalls)
{
    StartGlTrace();
    const bool made = SetUpScene();
    const std::string setUp = StopGlTrace();
    ASSERT_TRUE(made);
    Keep("setup", setUp);
    size_t next = 0;
    for (int frame = 1; next < sizeof kTracedFrames / sizeof kTracedFrames[0]; ++frame) {
        const bool traced = frame == kTracedFrames[next];
        if (traced)
            StartGlTrace();
        const bool drawn = RenderFrame();
        const std::string calls = traced ? StopGlTrace() : "";
        ASSERT_TRUE(drawn) << "frame " << frame;
        if (traced) {
            Keep(FrameName(frame), calls);
            ++next;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The GL, GLU and font calls that the scene and texture libraries make, as their archives name them.
std::set<std::string> CallsOfTheScene()
{
    // GL and GLU by their C names; the Win32 subset's context and font calls by their C++ ones.
    static const std::regex kDrawingCall(
        "glu?[A-Z][A-Za-z0-9]*|_Z[0-9]+(wgl[A-Z]|CreateFontA|SelectObject|DeleteObject).*");
    std::set<std::string> calls;
    const std::string command = "nm --undefined-only --format=just-symbols " VZ_SCENE_ARCHIVES;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return calls;
    char line[512];
    while (std::fgets(line, sizeof line, output)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        if (std::regex_match(name, kDrawingCall))
            calls.insert(name);
    }
    pclose(output);
    return calls;
}

TEST(SceneTraceCalls, EveryGlCallOfTheSceneIsRecorded)
{
    std::set<std::string> traced;
    std::istringstream names(VZ_TRACED_CALLS);
    for (std::string name; names >> name;)
        traced.insert(name);
    const std::set<std::string> called = CallsOfTheScene();
    ASSERT_TRUE(called.count("glBegin")) << "nm found no GL call in " VZ_SCENE_ARCHIVES;
    for (const std::string& name : called)
        EXPECT_TRUE(traced.count(name)) << name << " is called by the scene but left out of its traces";
}

}  // namespace
