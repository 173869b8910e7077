// test_demo_window.cpp -- opening and closing the display window: every failure, its box and what is released.
#include <gtest/gtest.h>

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "platform/win32.h"
#include "shell/demo_window.h"
#include "shell/window_proc.h"
#include "tests/fake_scene.h"
#include "tests/layer_window.h"
#include "tests/shell_case.h"

namespace {

using Strings = std::vector<std::string>;

const UINT kError = MB_OK | MB_ICONEXCLAMATION;
const UINT kShutdown = MB_OK | MB_ICONINFORMATION;

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override { StartShellCase(); }
    void TearDown() override
    {
        CloseWhatTheCaseLeft();
        isFullscreen = true;
    }
    // True when a class named "OpenGL" is registered (registering it again fails).
    static bool ClassRegistered()
    {
        WNDCLASSA probe = {};
        probe.lpfnWndProc = DefWindowProcA;
        probe.lpszClassName = "OpenGL";
        if (RegisterClassA(&probe) == 0)
            return true;
        UnregisterClassA("OpenGL", nullptr);
        return false;
    }
};

struct OpenFailure {
    const char* call;
    const char* text;
};

const OpenFailure kOpenFailures[] = {
    {"CreateWindowExA", "Window Creation Error."},
    {"GetDC", "Can't Create A GL Device Context."},
    {"ChoosePixelFormat", "Can't Find A Suitable PixelFormat."},
    {"SetPixelFormat", "Can't Set The PixelFormat."},
    {"wglCreateContext", "Can't Create A GL Rendering Context."},
    {"wglMakeCurrent", "Can't Activate The GL Rendering Context."},
    {"SetUpScene", "Initialization Failed."},
};

// The releases that CloseDemoWindow makes after a failure at the given call, in fullscreen.
Strings ReleasesAfter(const std::string& call)
{
    Strings releases = {"ChangeDisplaySettingsA(NULL)", "ShowCursor(TRUE)"};
    bool context = call == "wglMakeCurrent" || call == "SetUpScene";
    bool dc = call != "CreateWindowExA" && call != "GetDC";
    bool window = call != "CreateWindowExA";
    if (context) {
        releases.push_back("wglMakeCurrent(NULL)");
        releases.push_back("wglDeleteContext");
    }
    if (dc)
        releases.push_back("ReleaseDC");
    if (window)
        releases.push_back("DestroyWindow");
    releases.push_back("UnregisterClassA");
    return releases;
}

// The first opening and a reopening (after a window was opened and closed, as F1 does) fail alike.
TEST_F(DemoWindowTest, EachOpeningFailureIsReportedAfterEverythingIsReleased)
{
    for (bool reopening : {false, true})
        for (const OpenFailure& failure : kOpenFailures) {
            SCOPED_TRACE(std::string(failure.call) + (reopening ? ", reopening" : ", first opening"));
            StartShellCase();
            if (reopening) {
                ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, false));
                CloseDemoWindow();
                StartShellCase();
            }
            if (std::string(failure.call) == "SetUpScene")
                fakeScene.setUpResult = false;
            else
                SeamFailCall(failure.call);
            EXPECT_FALSE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, true));
            ASSERT_EQ(SeamBoxes().size(), 1u);
            EXPECT_EQ(SeamBoxes()[0].text, failure.text);
            EXPECT_EQ(SeamBoxes()[0].caption, "ERROR");
            EXPECT_EQ(SeamBoxes()[0].flags, kError);
            EXPECT_EQ(SeamBoxes()[0].owner, nullptr);
            Strings events = ReleasesAfter(failure.call);
            events.push_back(std::string("box: ") + failure.text);
            EXPECT_EQ(SeamEvents(), events) << "the box comes after every release";
            EXPECT_EQ(mainWindow, nullptr);
            EXPECT_EQ(windowDC, nullptr);
            EXPECT_EQ(glContext, nullptr);
            EXPECT_EQ(wglGetCurrentContext(), nullptr);
            EXPECT_EQ(wglGetCurrentDC(), nullptr);
            EXPECT_FALSE(ClassRegistered());
            EXPECT_EQ(fakeScene.setUps, std::string(failure.call) == "SetUpScene" ? 1 : 0);
            // Showing the cursor again balanced the hiding of it.
            EXPECT_EQ(ShowCursor(TRUE), 1);
            ShowCursor(FALSE);
        }
}

TEST_F(DemoWindowTest, ClassRegistrationFailureReleasesNothing)
{
    SeamFailCall("RegisterClassA");
    EXPECT_FALSE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, true));
    ASSERT_EQ(SeamBoxes().size(), 1u);
    EXPECT_EQ(SeamBoxes()[0].text, "Failed To Register The Window Class.");
    EXPECT_EQ(SeamBoxes()[0].caption, "ERROR");
    EXPECT_EQ(SeamBoxes()[0].flags, kError);
    EXPECT_TRUE(SeamReleases().empty());
}

TEST_F(DemoWindowTest, RefusedModeAndNoCloseLeaveTheClassRegistered)
{
    SeamFailCall("ChangeDisplaySettingsA");
    SeamScriptBoxAnswers({IDNO, IDOK});
    EXPECT_FALSE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, true));
    ASSERT_EQ(SeamBoxes().size(), 2u);
    EXPECT_EQ(SeamBoxes()[0].text,
              "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?");
    EXPECT_EQ(SeamBoxes()[0].caption, "OPENGL");
    EXPECT_EQ(SeamBoxes()[0].flags, 0x34u);
    EXPECT_EQ(SeamBoxes()[1].text, "Program Will Now Close.");
    EXPECT_EQ(SeamBoxes()[1].caption, "ERROR");
    EXPECT_EQ(SeamBoxes()[1].flags, 0x10u);
    EXPECT_TRUE(SeamReleases().empty());
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_TRUE(ClassRegistered());
}

TEST_F(DemoWindowTest, RefusedModeAndYesOpensAFramedWindow)
{
    SeamFailCall("ChangeDisplaySettingsA");
    SeamScriptBoxAnswers({IDYES});
    ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, true));
    EXPECT_FALSE(isFullscreen);
    EXPECT_EQ(SeamBoxes().size(), 1u);
    SDL_Window* native = SDL_GL_GetCurrentWindow();
    ASSERT_NE(native, nullptr);
    EXPECT_FALSE(CoversItsScreen(native));
    EXPECT_FALSE(SDL_GetWindowFlags(native) & SDL_WINDOW_BORDERLESS);
    int width = 0, height = 0;
    SDL_GetWindowSize(native, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Closing a window that fell back leaves the display mode alone.
    CloseDemoWindow();
    EXPECT_EQ(SeamReleases(),
              (Strings{"wglMakeCurrent(NULL)", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA"}));
    // The cursor stayed visible throughout: one hide makes the counter negative.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    ShowCursor(TRUE);
}

TEST_F(DemoWindowTest, FullscreenDrawsIntoA640By480Picture)
{
    ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, true));
    EXPECT_TRUE(isFullscreen);
    EXPECT_EQ(fakeScene.setUps, 1);
    EXPECT_EQ(fakeScene.setUpTitles, Strings{"VORNAZAVA2006 Demo"});
    SDL_Window* native = SDL_GL_GetCurrentWindow();
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(CoversItsScreen(native));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    GLint red = 0, stencil = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(red, 5);
    EXPECT_GE(stencil, 1);
    // A cleared colour reads back from the picture.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[3] = {};
    glReadPixels(320, 240, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[0], 0);
    CloseDemoWindow();
    EXPECT_EQ(SeamReleases(), (Strings{"ChangeDisplaySettingsA(NULL)", "ShowCursor(TRUE)", "wglMakeCurrent(NULL)",
                                       "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA"}));
    // The cursor was hidden once by the opening and shown again by the closing.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    ShowCursor(TRUE);
    EXPECT_EQ(fakeScene.fontDeletes, 1);
    EXPECT_TRUE(isFullscreen);
}

struct CloseFailure {
    const char* call;
    Strings events;  // releases and boxes in order: each box right after the release that failed
};

TEST_F(DemoWindowTest, EachClosingFailureIsReportedAndTheTeardownGoesOn)
{
    const CloseFailure failures[] = {
        {"wglMakeCurrent(NULL)",
         {"wglMakeCurrent(NULL)", "box: Release Of DC And RC Failed.", "wglDeleteContext", "ReleaseDC", "DestroyWindow",
          "UnregisterClassA"}},
        {"wglDeleteContext",
         {"wglMakeCurrent(NULL)", "wglDeleteContext", "box: Release Rendering Context Failed.", "ReleaseDC",
          "DestroyWindow", "UnregisterClassA"}},
        {"ReleaseDC",
         {"wglMakeCurrent(NULL)", "wglDeleteContext", "ReleaseDC", "box: Release Device Context Failed.",
          "DestroyWindow", "UnregisterClassA"}},
        {"UnregisterClassA",
         {"wglMakeCurrent(NULL)", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA",
          "box: Could Not Unregister Class."}},
        // A window that cannot be destroyed still holds its class.
        {"DestroyWindow",
         {"wglMakeCurrent(NULL)", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "box: Could Not Release hWnd.",
          "UnregisterClassA", "box: Could Not Unregister Class."}},
    };
    for (const CloseFailure& failure : failures) {
        SCOPED_TRACE(failure.call);
        StartShellCase();
        ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, false));
        HWND window = mainWindow;
        HGLRC context = glContext;
        SeamFailCall(failure.call);
        CloseDemoWindow();
        EXPECT_EQ(SeamEvents(), failure.events);
        for (const SeamBox& box : SeamBoxes()) {
            EXPECT_EQ(box.caption, "SHUTDOWN ERROR");
            EXPECT_EQ(box.flags, kShutdown);
            EXPECT_EQ(box.owner, nullptr);
        }
        EXPECT_EQ(mainWindow, nullptr);
        EXPECT_EQ(windowDC, nullptr);
        EXPECT_EQ(glContext, nullptr);
        // A failed unregistering empties the instance handle.
        if (failure.events.back() == "box: Could Not Unregister Class.") {
            EXPECT_EQ(appInstance, nullptr);
        } else {
            EXPECT_NE(appInstance, nullptr);
        }
        SeamReset();
        if (std::string(failure.call) == "DestroyWindow")
            DestroyWindow(window);
        if (std::string(failure.call) == "wglDeleteContext")
            wglDeleteContext(context);
        UnregisterClassA("OpenGL", GetModuleHandleA(nullptr));
    }
}

TEST_F(DemoWindowTest, WindowedClientAreaIsTheSizeAskedFor)
{
    ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, false));
    SDL_Window* native = SDL_GL_GetCurrentWindow();
    ASSERT_NE(native, nullptr);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(native, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(native), "VORNAZAVA2006 Demo");
    EXPECT_EQ(GetFocus(), mainWindow);
    RECT frame = {0, 0, 640, 480};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    EXPECT_GT(frame.right - frame.left, 640);
    EXPECT_GT(frame.bottom - frame.top, 480);
}

// Reads the current projection matrix.
std::vector<double> Projection()
{
    std::vector<double> matrix(16);
    glGetDoublev(GL_PROJECTION_MATRIX, matrix.data());
    return matrix;
}

// The viewport and projection that a size gives, through the size message or the call itself, on the live context:
// a height of 0 counts as 1, no width leaves the projection as the identity, and without a current context nothing
// changes. The matrix mode is the model view one afterwards.
TEST_F(DemoWindowTest, SizesFitTheLiveContextsViewportAndProjection)
{
    ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, false));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    enum Expected { kPerspective, kIdentity, kUnchanged };
    const struct {
        const char* what;
        int width, height;                  // the client size
        bool message;                       // told through WM_SIZE, else by calling ResizeViewport
        bool current;                       // the window's context is current
        int viewportWidth, viewportHeight;  // the viewport afterwards
        Expected projection;
    } rows[] = {
        {"wider than tall", 320, 200, true, true, 320, 200, kPerspective},
        {"taller than wide", 200, 320, true, true, 200, 320, kPerspective},
        {"one pixel wide", 1, 479, true, true, 1, 479, kPerspective},
        {"no height, told", 640, 0, true, true, 640, 1, kPerspective},
        {"no height, called", 640, 0, false, true, 640, 1, kPerspective},
        {"no width", 0, 480, false, true, 0, 480, kIdentity},
        {"no current context", 100, 100, false, false, 640, 480, kUnchanged},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // a known state before: the whole picture, and a projection that is neither the identity nor the answer
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScaled(2, 3, 4);
        const std::vector<double> before = Projection();
        glMatrixMode(GL_MODELVIEW);
        if (!row.current) {
            ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
        }
        if (row.message) {
            EXPECT_EQ(DemoWindowProc(mainWindow, WM_SIZE, SIZE_RESTORED,
                                     static_cast<LPARAM>(MAKELONG(row.width, row.height))),
                      0);
        } else {
            ResizeViewport(row.width, row.height);
        }
        if (!row.current) {
            ASSERT_TRUE(wglMakeCurrent(windowDC, glContext));
        }
        GLint viewport[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4),
                  (std::vector<GLint>{0, 0, row.viewportWidth, row.viewportHeight}));
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        const std::vector<double> got = Projection();
        std::vector<double> expected = before;
        if (row.projection == kIdentity)
            expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        if (row.projection == kPerspective) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(45.0, static_cast<double>(row.viewportWidth) / row.viewportHeight, 0.1, 500.0);
            expected = Projection();
            glMatrixMode(GL_MODELVIEW);
        }
        // the demo keeps the aspect in single precision
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], std::fabs(expected[i]) * 1e-5) << "element " << i;
    }
}

// The caption's font is made on the device context that the current rendering context draws on.
TEST_F(DemoWindowTest, TheCurrentDeviceContextFollowsTheCurrentContext)
{
    ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, false));
    EXPECT_EQ(wglGetCurrentDC(), windowDC);
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(windowDC, glContext));
    EXPECT_EQ(wglGetCurrentDC(), windowDC);
    CloseDemoWindow();
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
}

const char kWindowedQuestion[] =
    "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?";

// A driver that cannot make the 640 x 480 picture refuses the fullscreen mode itself, so the viewer is asked about a
// window, instead of the opening failing later when the context is made current; also after a window's context has
// tried the picture's formats and been refused.
TEST_F(DemoWindowTest, ASurfaceThatCannotBeMadeIsARefusedMode)
{
    struct Case {
        int answer;
        bool opens;
        bool windowFirst;  // a window is opened and closed before
    };
    // the window first, while nothing in the process has tried the formats yet
    for (Case test : {Case{IDNO, false, true}, Case{IDYES, true, false}, Case{IDNO, false, false}}) {
        SCOPED_TRACE(test.answer);
        SCOPED_TRACE(test.windowFirst ? "after a window" : "first opening");
        SeamReset();
        SeamFailCall("glCheckFramebufferStatus");
        if (test.windowFirst) {
            ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, false));
            CloseDemoWindow();
        }
        SeamScriptBoxAnswers({test.answer, IDOK});
        EXPECT_EQ(OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, true), test.opens);
        ASSERT_FALSE(SeamBoxes().empty());
        EXPECT_EQ(SeamBoxes()[0].text, kWindowedQuestion);
        EXPECT_EQ(SeamBoxes().size(), test.opens ? 1u : 2u);
        if (!test.opens) {
            EXPECT_EQ(SeamBoxes().back().text, "Program Will Now Close.");
            UnregisterClassA("OpenGL", appInstance);
            isFullscreen = true;
            continue;
        }
        EXPECT_FALSE(isFullscreen);
        SDL_Window* native = SDL_GL_GetCurrentWindow();
        ASSERT_NE(native, nullptr);
        EXPECT_FALSE(CoversItsScreen(native));
        CloseDemoWindow();
        // No mode was taken, so none is given back.
        EXPECT_EQ(SeamReleases(), (Strings{"wglMakeCurrent(NULL)", "wglDeleteContext", "ReleaseDC", "DestroyWindow",
                                           "UnregisterClassA"}));
        isFullscreen = true;
    }
}

// In a process of its own: Mesa told to be an OpenGL 2.1 driver without framebuffer objects, the viewer answering
// Yes to the question; exits 0 when the demo window then opened windowed after that one box.
void OpenFullscreenWithoutFramebufferObjects()
{
    setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 1);
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object", 1);
    SeamReset();
    SeamScriptBoxAnswers({IDYES, IDOK, IDOK});
    bool opened = OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, true);
    for (const SeamBox& box : SeamBoxes())
        fprintf(stderr, "box: %s\n", box.text.c_str());
    bool asked = SeamBoxes().size() == 1 && SeamBoxes()[0].text == kWindowedQuestion;
    bool windowed = opened && !isFullscreen;
    if (opened)
        CloseDemoWindow();
    exit(asked && windowed ? 0 : 1);
}

TEST(DemoWindowDeathTest, ADriverWithoutFramebufferObjectsIsAskedAboutAWindow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenFullscreenWithoutFramebufferObjects(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
