// test_present.cpp -- the buffer swap in fullscreen mode: the 640 x 480 picture on the screen with its shape kept and
// black bars, scaled to the window's size on the X server at each swap, held back until the window covers the
// screen, and the program's GL state left as it was. Run without a window manager on a 1280 x 720 screen and on a
// 1280 x 1024 one.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "platform/win32.h"
#include "tests/layer_window.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The four quarters of the picture, each cleared to its own colour (GL rows run bottom-up).
struct Quarter {
    const char* name;
    int x, y;              // bottom-left corner in the 640 x 480 picture
    unsigned char rgb[3];  // its colour
};
const Quarter kQuarters[] = {
    {"bottom left", 0, 0, {255, 0, 0}},
    {"bottom right", 320, 0, {0, 255, 0}},
    {"top left", 0, 240, {0, 0, 255}},
    {"top right", 320, 240, {255, 255, 255}},
};

// A fullscreen popup made as the demo makes its own: the 640 x 480 mode held, a current context drawing into the
// picture, the window shown.
class Present : public ::testing::Test {
protected:
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    Display* x11 = nullptr;
    GLuint demoTexture = 0;
    int screenWidth = 0, screenHeight = 0;

    void SetUp() override
    {
        SeamReset();
        x11 = XOpenDisplay(nullptr);
        ASSERT_NE(x11, nullptr);
        screenWidth = DisplayWidth(x11, DefaultScreen(x11));
        screenHeight = DisplayHeight(x11, DefaultScreen(x11));
        ASSERT_NE(RegisterLayerClass("Present", PlainProc), 0);
        DEVMODEA mode = DemoMode();
        ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
        window = CreateWindowExA(WS_EX_APPWINDOW, "Present", "present", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                 0, 640, 480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        dc = GetDC(window);
        ASSERT_TRUE(SetLayerPixelFormat(dc, 16, 16, 1));
        ASSERT_TRUE(MakeContextCurrent(dc, &context));
        LeaveTheDemosState();
    }
    void TearDown() override
    {
        if (demoTexture)
            glDeleteTextures(1, &demoTexture);
        wglMakeCurrent(nullptr, nullptr);
        if (context)
            wglDeleteContext(context);
        if (window)
            DestroyWindow(window);
        ChangeDisplaySettingsA(nullptr, 0);
        UnregisterClassA("Present", GetModuleHandleA(nullptr));
        if (x11)
            XCloseDisplay(x11);
    }
    // Leaves the state that the demo's frames leave for the swap: the caption's colour, lighting, additive blending,
    // a dim texture bound and texturing on, so that a picture drawn with any of it still in force shows wrong.
    void LeaveTheDemosState()
    {
        const GLubyte dim[2 * 2 * 3] = {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40};
        glGenTextures(1, &demoTexture);
        glBindTexture(GL_TEXTURE_2D, demoTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, dim);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        const GLfloat floorMaterial[4] = {1.0f, 1.0f, 1.0f, 0.7f};
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, floorMaterial);
        glColor3f(1.0f, 0.0f, 0.5f);
    }
    // Fills the window's own back buffer with white, as one that showed something else before may hold, and goes
    // back to drawing into the picture.
    void SoilTheWindowsBuffer()
    {
        using BindFramebuffer = void (*)(GLenum, GLuint);
        const auto bind = reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        ASSERT_NE(bind, nullptr);
        GLint picture = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &picture);
        ASSERT_NE(picture, 0) << "the program draws into the picture, not into the window";
        bind(GL_FRAMEBUFFER, 0);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        bind(GL_FRAMEBUFFER, static_cast<GLuint>(picture));
    }
    // Waits until the X server has done everything the layer asked of it so far: a frame shown is then on the screen.
    void WaitForTheServer()
    {
        glFinish();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
        XSync(info.info.x11.display, False);
        XSync(x11, False);
    }
    // The X window behind the demo's window.
    Window NativeX11Window()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        EXPECT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
        return info.info.x11.window;
    }
    // Clears each quarter of the picture to its colour, leaving the scissor state as it was.
    static void PaintQuarters()
    {
        glEnable(GL_SCISSOR_TEST);
        for (const Quarter& quarter : kQuarters) {
            glScissor(quarter.x, quarter.y, 320, 240);
            glClearColor(quarter.rgb[0] / 255.0f, quarter.rgb[1] / 255.0f, quarter.rgb[2] / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        glScissor(0, 0, 640, 480);
        glClearColor(0, 0, 0, 0);
    }
    // The colour on the X screen at x, y (rows top-down), as 0xRRGGBB.
    unsigned long ScreenPixel(int x, int y)
    {
        XImage* image = XGetImage(x11, DefaultRootWindow(x11), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFFul;
        unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // Checks that the picture fills the screen rectangle (left, top, width, height): each quarter's colour at its
    // middle, near enough for 5-6-5 colour and filtering.
    void ExpectPictureAt(int left, int top, int width, int height)
    {
        for (const Quarter& quarter : kQuarters) {
            SCOPED_TRACE(quarter.name);
            int x = left + (quarter.x + 160) * width / 640;
            int y = top + height - 1 - (quarter.y + 120) * height / 480;
            unsigned long pixel = ScreenPixel(x, y);
            const int shown[3] = {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                                  static_cast<int>(pixel & 0xFF)};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(shown[c], quarter.rgb[c], 8) << "at " << x << "," << y;
        }
    }
};

TEST_F(Present, TheFirstFrameCoversTheScreenWithThePictureBetweenBlackBars)
{
    ShowWindow(window, SW_SHOW);
    // Without a window manager the layer itself has put the window over the screen.
    Window root, native = NativeX11Window();
    int x = -1, y = -1;
    unsigned int width = 0, height = 0, border, depth;
    ASSERT_TRUE(XGetGeometry(x11, native, &root, &x, &y, &width, &height, &border, &depth));
    EXPECT_EQ(std::vector<int>({x, y, static_cast<int>(width), static_cast<int>(height)}),
              std::vector<int>({0, 0, screenWidth, screenHeight}));
    PaintQuarters();
    ASSERT_TRUE(SwapBuffers(dc));
    WaitForTheServer();
    // As large as the screen takes with its 4:3 shape, in the middle: bars at the sides of a wider screen, above
    // and below on a taller one.
    const bool wide = screenWidth * 3 > screenHeight * 4;
    const int shownWidth = wide ? screenHeight * 4 / 3 : screenWidth;
    const int shownHeight = wide ? screenHeight : screenWidth * 3 / 4;
    const int left = (screenWidth - shownWidth) / 2, top = (screenHeight - shownHeight) / 2;
    ASSERT_GT(wide ? left : top, 8) << "the screen's shape leaves room for bars";
    ExpectPictureAt(left, top, shownWidth, shownHeight);
    const int barPoints[][2] = {
        {wide ? left / 2 : screenWidth / 2, wide ? screenHeight / 2 : top / 2},
        {wide ? screenWidth - 1 - left / 2 : screenWidth / 2, wide ? screenHeight / 2 : screenHeight - 1 - top / 2},
        {2, 2},
        {screenWidth - 3, screenHeight - 3}};
    for (const auto& point : barPoints)
        EXPECT_EQ(ScreenPixel(point[0], point[1]), 0ul) << "bar at " << point[0] << "," << point[1];

    // The bars are black whatever the window's own buffer held before the frame.
    SoilTheWindowsBuffer();
    PaintQuarters();
    ASSERT_TRUE(SwapBuffers(dc));
    WaitForTheServer();
    ExpectPictureAt(left, top, shownWidth, shownHeight);
    for (const auto& point : barPoints)
        EXPECT_EQ(ScreenPixel(point[0], point[1]), 0ul) << "bar at " << point[0] << "," << point[1] << " after white";
}

TEST_F(Present, EachFrameIsScaledToTheWindowsSizeOnTheServerAtThatMoment)
{
    ShowWindow(window, SW_SHOW);
    PaintQuarters();
    ASSERT_TRUE(SwapBuffers(dc));
    WaitForTheServer();
    // Resized behind SDL's back, which has not heard of it: the next frames fit the window as it is.
    XResizeWindow(x11, NativeX11Window(), 640, 480);
    XSync(x11, False);
    for (int frame = 0; frame < 2; ++frame) {
        PaintQuarters();
        ASSERT_TRUE(SwapBuffers(dc));
    }
    WaitForTheServer();
    ExpectPictureAt(0, 0, 640, 480);
}

TEST_F(Present, FramesWaitForTheWindowToCoverTheScreenThenShowInTheWindowAsItIs)
{
    const auto shownAt = std::chrono::steady_clock::now();
    ShowWindow(window, SW_SHOW);
    // A window that does not cover the screen, as under a window manager that has not acted yet: nothing is shown,
    // by any frame of the first half second (the layer waits far longer for the cover), each seen once the server
    // has it.
    XResizeWindow(x11, NativeX11Window(), 320, 240);
    XSync(x11, False);
    // A swap that came back long after that is not judged: by then the layer may have stopped waiting.
    int judged = 0;
    do {
        PaintQuarters();
        ASSERT_TRUE(SwapBuffers(dc));
        WaitForTheServer();
        if (std::chrono::steady_clock::now() - shownAt > std::chrono::milliseconds(1500))
            break;
        ++judged;
        ASSERT_NE(ScreenPixel(80, 60), 0x0000FFul)
            << "frame " << judged << " was shown before the window covered the screen";
    } while (std::chrono::steady_clock::now() - shownAt < std::chrono::milliseconds(500));
    std::printf("%d frames of the first half second held back\n", judged);
    EXPECT_GE(judged, 1) << "no swap came back within 1.5 s of the window's showing";
    // When it never comes to cover the screen, the picture is shown in the window as it is, after a while.
    bool shown = false;
    for (int frame = 0; frame < 600 && !shown; ++frame) {
        PaintQuarters();
        ASSERT_TRUE(SwapBuffers(dc));
        shown = ScreenPixel(80, 60) == 0x0000FFul;
    }
    ASSERT_TRUE(shown) << "the picture never came";
    ExpectPictureAt(0, 0, 320, 240);
}

// One piece of GL state read back: its name and its values.
struct StateValue {
    std::string name;
    std::vector<double> values;
    bool operator==(const StateValue& other) const { return name == other.name && values == other.values; }
};

// Prints a state value for a failure message.
void PrintTo(const StateValue& state, std::ostream* out)
{
    *out << state.name << " =";
    for (double value : state.values)
        *out << " " << value;
}

// Reads back every piece of state the swap could disturb.
std::vector<StateValue> ReadState()
{
    std::vector<StateValue> state;
    struct Query {
        const char* name;
        GLenum what;
        int count;
    };
    const Query integers[] = {
        {"draw framebuffer", GL_DRAW_FRAMEBUFFER_BINDING, 1},
        {"read framebuffer", GL_READ_FRAMEBUFFER_BINDING, 1},
        {"draw buffer", GL_DRAW_BUFFER, 1},
        {"read buffer", GL_READ_BUFFER, 1},
        {"viewport", GL_VIEWPORT, 4},
        {"scissor box", GL_SCISSOR_BOX, 4},
        {"matrix mode", GL_MATRIX_MODE, 1},
        {"texture bound", GL_TEXTURE_BINDING_2D, 1},
        {"blend source", GL_BLEND_SRC, 1},
        {"blend destination", GL_BLEND_DST, 1},
        {"depth function", GL_DEPTH_FUNC, 1},
        {"depth write mask", GL_DEPTH_WRITEMASK, 1},
        {"colour write mask", GL_COLOR_WRITEMASK, 4},
        {"polygon mode", GL_POLYGON_MODE, 2},
        {"shade model", GL_SHADE_MODEL, 1},
        {"unpack alignment", GL_UNPACK_ALIGNMENT, 1},
        {"modelview stack depth", GL_MODELVIEW_STACK_DEPTH, 1},
        {"projection stack depth", GL_PROJECTION_STACK_DEPTH, 1},
        {"texture stack depth", GL_TEXTURE_STACK_DEPTH, 1},
        {"attribute stack depth", GL_ATTRIB_STACK_DEPTH, 1},
    };
    for (const Query& query : integers) {
        GLint values[4] = {};
        glGetIntegerv(query.what, values);
        state.push_back({query.name, std::vector<double>(values, values + query.count)});
    }
    const Query floats[] = {
        {"clear colour", GL_COLOR_CLEAR_VALUE, 4},
        {"current colour", GL_CURRENT_COLOR, 4},
        {"current texture coordinates", GL_CURRENT_TEXTURE_COORDS, 4},
        {"modelview matrix", GL_MODELVIEW_MATRIX, 16},
        {"projection matrix", GL_PROJECTION_MATRIX, 16},
        {"texture matrix", GL_TEXTURE_MATRIX, 16},
    };
    for (const Query& query : floats) {
        GLfloat values[16] = {};
        glGetFloatv(query.what, values);
        state.push_back({query.name, std::vector<double>(values, values + query.count)});
    }
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    state.push_back({"texture environment", {static_cast<double>(envMode)}});
    const Query enables[] = {
        {"lighting", GL_LIGHTING, 1},
        {"depth test", GL_DEPTH_TEST, 1},
        {"blend", GL_BLEND, 1},
        {"stencil test", GL_STENCIL_TEST, 1},
        {"texture 2D", GL_TEXTURE_2D, 1},
        {"cull face", GL_CULL_FACE, 1},
        {"scissor test", GL_SCISSOR_TEST, 1},
        {"fog", GL_FOG, 1},
        {"alpha test", GL_ALPHA_TEST, 1},
        {"dither", GL_DITHER, 1},
        {"texture gen S", GL_TEXTURE_GEN_S, 1},
    };
    for (const Query& query : enables)
        state.push_back({query.name, {glIsEnabled(query.what) ? 1.0 : 0.0}});
    return state;
}

TEST_F(Present, TheSwapLeavesTheProgramsStateAsItFoundIt)
{
    ShowWindow(window, SW_SHOW);
    PaintQuarters();
    // State unlike the defaults and unlike what drawing a textured quad needs.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    const GLenum enabled[] = {GL_LIGHTING,  GL_DEPTH_TEST,   GL_BLEND, GL_STENCIL_TEST, GL_TEXTURE_2D,
                              GL_CULL_FACE, GL_SCISSOR_TEST, GL_FOG,   GL_ALPHA_TEST,   GL_TEXTURE_GEN_S};
    for (GLenum capability : enabled)
        glEnable(capability);
    glDisable(GL_DITHER);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glShadeModel(GL_FLAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glScissor(10, 20, 300, 200);
    glViewport(5, 6, 320, 240);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glColor4f(0.125f, 0.25f, 0.375f, 0.5f);
    glTexCoord2f(0.5f, 0.25f);
    glMatrixMode(GL_TEXTURE);
    glScalef(2, 3, 4);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, -30);
    glPushMatrix();
    glRotatef(30, 0, 1, 0);
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1, -0.75, 0.75, 1, 100);
    while (glGetError() != GL_NO_ERROR) {
    }

    // A frame held back while the window does not cover the screen (the first one draws the picture where nobody
    // sees it), then one shown once it does: each leaves the state and the picture as they were.
    struct Case {
        const char* what;
        int width, height;  // the window's size on the server before the swap
    };
    const Case cases[] = {
        {"a frame held back", 320, 240},
        {"a frame shown", DisplayWidth(x11, DefaultScreen(x11)), DisplayHeight(x11, DefaultScreen(x11))}};
    static unsigned char pictureBefore[640 * 480 * 3];
    static unsigned char pictureAfter[640 * 480 * 3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XResizeWindow(x11, NativeX11Window(), c.width, c.height);
        XSync(x11, False);
        const std::vector<StateValue> before = ReadState();
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pictureBefore);
        ASSERT_TRUE(SwapBuffers(dc));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::vector<StateValue> after = ReadState();
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i]);
        // The picture itself is only read.
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pictureAfter);
        EXPECT_EQ(std::memcmp(pictureBefore, pictureAfter, sizeof pictureBefore), 0);
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDeleteTextures(1, &texture);
}

}  // namespace
