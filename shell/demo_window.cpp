// demo_window.cpp -- opens and closes the display window with its display mode and rendering context; the viewport.
#include "shell/demo_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/caption.h"
#include "scene/setup.h"
#include "shell/window_proc.h"

// Opens the window as a chain of class, display mode, window, device context, pixel format,
// rendering context and scene set-up, the later steps using the handles of the earlier ones. The
// handles stay in these globals, where null marks one that is not held. From window creation on, a
// failed step goes through FailOpening into CloseDemoWindow, which releases what is held in
// reverse order.
HWND mainWindow;
HDC windowDC;
HGLRC glContext;
HINSTANCE appInstance;
// Holds the mode in force, not the one asked for: it turns false when the viewer accepts a window
// instead, and the teardown restores the display only while it is true.
bool isFullscreen = true;
// The fields in the record's groups: colour bits and shifts, alpha, accumulation, then depth and stencil.
// clang-format off
PIXELFORMATDESCRIPTOR demoPixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    0,
    0, 0, 0, 0, 0, 0,
    0, 0,
    0, 0, 0, 0, 0,
    16,
    1,
    0,
    PFD_MAIN_PLANE,
    0,
    0, 0, 0,
};
// clang-format on

static const char kClassName[] = "OpenGL";
static bool pixelFormatCompleted;  // the colour depth of the first opening is in demoPixelFormat

// Releases everything opened so far, then tells the viewer what failed.
static bool FailOpening(const char* text)
{
    // Runs before the message box, so that a changed display mode and hidden cursor are put back
    // by the time the viewer must answer.
    CloseDemoWindow();
    MessageBoxA(nullptr, text, "ERROR", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool OpenDemoWindow(const char* title, int width, int height, int colorBits, bool wantFullscreen)
{
    isFullscreen = wantFullscreen;
    RECT rectangle = {0, 0, width, height};

    appInstance = GetModuleHandleA(nullptr);

    WNDCLASSA windowClass = {};
    // CS_OWNDC gives the window one device context for its whole life, to which the pixel format
    // and rendering context stay tied.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = DemoWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = appInstance;
    // Goes through ProgramIcon in startup.cpp, which gives the executable's own icon if it loads.
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassA(&windowClass)) {
        MessageBoxA(nullptr, "Failed To Register The Window Class.", "ERROR", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    DWORD exStyle;
    DWORD style;
    if (isFullscreen) {
        DEVMODEA mode = {};
        mode.dmSize = sizeof(mode);
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        mode.dmBitsPerPel = colorBits;
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        // The cursor is hidden only after the mode change succeeds; ShowCursor keeps a count, so
        // this hide is matched by the show in CloseDemoWindow.
        if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) {
            ShowCursor(FALSE);
        } else if (MessageBoxA(nullptr,
                               "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed "
                               "Mode Instead?",
                               "OPENGL", MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            isFullscreen = false;
        } else {
            MessageBoxA(nullptr, "Program Will Now Close.", "ERROR", MB_OK | MB_ICONSTOP);
            return false;
        }
    }
    if (isFullscreen) {
        exStyle = WS_EX_APPWINDOW;
        style = WS_POPUP;
    } else {
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        style = WS_OVERLAPPEDWINDOW;
    }

    // Grows the rectangle so that the client area gets the asked size. With borders of 8 at the
    // sides, a width of 640 gives left -8 and right 648, so the window is made 656 wide.
    AdjustWindowRectEx(&rectangle, style, FALSE, exStyle);

    mainWindow = CreateWindowExA(exStyle, kClassName, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                 rectangle.right - rectangle.left, rectangle.bottom - rectangle.top, nullptr, nullptr,
                                 appInstance, nullptr);
    if (!mainWindow)
        return FailOpening("Window Creation Error.");

    if (!pixelFormatCompleted) {
        demoPixelFormat.cColorBits = static_cast<BYTE>(colorBits);
        pixelFormatCompleted = true;
    }

    windowDC = GetDC(mainWindow);
    if (!windowDC)
        return FailOpening("Can't Create A GL Device Context.");

    int formatIndex = ChoosePixelFormat(windowDC, &demoPixelFormat);
    if (!formatIndex)
        return FailOpening("Can't Find A Suitable PixelFormat.");

    // Must precede wglCreateContext, which takes the format from the device context; a window's
    // format can be set only once.
    if (!SetPixelFormat(windowDC, formatIndex, &demoPixelFormat))
        return FailOpening("Can't Set The PixelFormat.");

    glContext = wglCreateContext(windowDC);
    if (!glContext)
        return FailOpening("Can't Create A GL Rendering Context.");

    if (!wglMakeCurrent(windowDC, glContext))
        return FailOpening("Can't Activate The GL Rendering Context.");

    ShowWindow(mainWindow, SW_SHOW);
    SetForegroundWindow(mainWindow);
    SetFocus(mainWindow);

    ResizeViewport(width, height);

    if (!SetUpScene())
        return FailOpening("Initialization Failed.");

    return true;
}

// Tells the viewer that one release step failed; the teardown goes on.
static void ReportShutdownError(const char* text)
{
    MessageBoxA(nullptr, text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION);
}

// Tests each handle, so it also serves an opening that stopped halfway.
void CloseDemoWindow()
{
    if (isFullscreen) {
        ChangeDisplaySettingsA(nullptr, 0);
        ShowCursor(TRUE);
    }

    if (glContext) {
        // List deletion acts on the current context, so it needs this one still current.
        if (wglGetCurrentContext() == glContext)
            DeleteTextFont();
        if (!wglMakeCurrent(nullptr, nullptr))
            ReportShutdownError("Release Of DC And RC Failed.");
        if (!wglDeleteContext(glContext))
            ReportShutdownError("Release Rendering Context Failed.");
        glContext = nullptr;
    }

    if (windowDC) {
        // Needs the window handle, hence its place before DestroyWindow.
        if (!ReleaseDC(mainWindow, windowDC))
            ReportShutdownError("Release Device Context Failed.");
        windowDC = nullptr;
    }

    if (mainWindow) {
        if (!DestroyWindow(mainWindow))
            ReportShutdownError("Could Not Release hWnd.");
        mainWindow = nullptr;
    }

    // A class can be unregistered only once its windows are gone.
    if (!UnregisterClassA(kClassName, appInstance)) {
        ReportShutdownError("Could Not Unregister Class.");
        appInstance = nullptr;
    }
}

void ResizeViewport(int width, int height)
{
    if (!wglGetCurrentContext())
        return;
    // Keeps the aspect ratio below from dividing by zero.
    if (height == 0)
        height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The 45 degrees are vertical, so a wider window shows more at the sides; 640 by 480 gives a
    // ratio of 1.33.
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 0.1f, 500.0);
    // RenderFrame selects no matrix mode itself and relies on modelview being left selected here.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
