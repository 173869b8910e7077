// window.cpp -- window classes, windows, activation and focus, and the message queue of the Win32 subset.
//
// LIMITATIONS: one thread; windows are top-level only (no parent, no menu, no creation data), made hidden, with only
// the class styles, window styles and extended styles that the demo uses, by the program's own module; TranslateMessage
// makes no character messages; the native window exists from SetPixelFormat on (the GL visual is fixed when it is
// made).
#include <SDL.h>

#include <deque>
#include <map>
#include <string>

#include "platform/linux/layer.h"
#include "platform/seam_checks.h"

// The calls of this file whose failure a test may ask for.
static const SeamCall kSeamRegisterClassA = SeamDeclareCall("RegisterClassA");
static const SeamCall kSeamUnregisterClassA = SeamDeclareCall("UnregisterClassA");
static const SeamCall kSeamCreateWindowExA = SeamDeclareCall("CreateWindowExA");
static const SeamCall kSeamDestroyWindow = SeamDeclareCall("DestroyWindow");

// A frame of the size a framed Windows window has at 100 % scale.
static const int kFrameSide = 8;
static const int kFrameCaption = 23;
// The class styles, window styles and extended styles that the subset serves; others are refused.
static const UINT kServedClassStyles = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
static const DWORD kServedStyles = WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static const DWORD kServedExStyles = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
// How often a focused window is asked whether the screen saver may start, in milliseconds.
static const Uint32 kScreenSaveAskInterval = 30000;

static struct {
    std::map<std::string, WNDCLASSA> classes;  // registered window classes by name
    std::deque<MSG> queue;                     // posted messages
    bool quitPosted;                           // PostQuitMessage was called and WM_QUIT not yet handed out
    int quitCode;                              // its exit code
    bool closePending;                         // a quit request (signal) came while no window existed
    HWND activeWindow;                         // the window that is active
    HWND focusWindow;                          // the window with the keyboard focus
    bool screenSaverAllowed;                   // default processing saw SC_SCREENSAVE or SC_MONITORPOWER
    Uint32 lastScreenSaveAsk;                  // when the focused window was last asked
    int instanceToken;                         // the program's module handle points here
    int iconToken;                             // the stock icon handle points here
    int cursorToken;                           // the stock cursor handle points here
} win;

// Calls the window procedure of a live window directly.
static LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!LayerIsLiveWindow(window) || !window->procedure)
        return 0;
    return window->procedure(window, message, wParam, lParam);
}

// The frame around a client area of the given window style: none for a popup, border and caption otherwise.
static void FrameSize(DWORD style, RECT* frame)
{
    frame->left = frame->top = frame->right = frame->bottom = 0;
    if (style & WS_POPUP)
        return;
    if (style & (WS_THICKFRAME | WS_BORDER)) {
        frame->left = frame->right = frame->bottom = kFrameSide;
        frame->top = kFrameSide;
    }
    if ((style & WS_CAPTION) == WS_CAPTION)
        frame->top += kFrameCaption;
}

// True for the program's own module handle, or none (which stands for it), the only instances there are.
static bool IsOwnInstance(HINSTANCE instance)
{
    return !instance || instance == reinterpret_cast<HINSTANCE>(&win.instanceToken);
}

// Refuses window styles and extended styles that the subset does not serve.
static void RefuseUnservedStyles(const char* function, DWORD style, DWORD exStyle)
{
    if (style & WS_VISIBLE)
        RefuseArgument(function, "style WS_VISIBLE (a window is shown with ShowWindow)");
    if (style & ~kServedStyles)
        RefuseArgument(function, "window style");
    if (exStyle & ~kServedExStyles)
        RefuseArgument(function, "extended window style");
}

// The program's own module handle; no other module can be named.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    if (moduleName)
        RefuseArgument("GetModuleHandleA", "module name");
    return reinterpret_cast<HMODULE>(&win.instanceToken);
}

// The stock application icon, which a window of its class shows as the program's own icon; no icon resources exist.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName)
{
    if (instance || iconName != IDI_WINLOGO)
        RefuseArgument("LoadIconA", "icon");
    return reinterpret_cast<HICON>(&win.iconToken);
}

bool LayerShowsProgramIcon(HWND window)
{
    auto found = win.classes.find(window->className);
    return found != win.classes.end() && found->second.hIcon == reinterpret_cast<HICON>(&win.iconToken);
}

// The stock arrow cursor; no cursor resources exist.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName)
{
    if (instance || cursorName != IDC_ARROW)
        RefuseArgument("LoadCursorA", "cursor");
    return reinterpret_cast<HCURSOR>(&win.cursorToken);
}

// Keeps a class by name; a second class of the same name is refused.
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        RefuseArgument("RegisterClassA", "class record");
    if (windowClass->cbClsExtra || windowClass->cbWndExtra || windowClass->lpszMenuName)
        RefuseArgument("RegisterClassA", "extra bytes or menu");
    if (windowClass->style & ~kServedClassStyles)
        RefuseArgument("RegisterClassA", "class style");
    if (windowClass->hbrBackground)
        RefuseArgument("RegisterClassA", "background brush (the program paints its whole window)");
    if (!IsOwnInstance(windowClass->hInstance))
        RefuseArgument("RegisterClassA", "instance (only the program's own module)");
    if (SeamShouldFail(kSeamRegisterClassA))
        return 0;
    if (win.classes.count(windowClass->lpszClassName))
        return 0;
    win.classes[windowClass->lpszClassName] = *windowClass;
    return static_cast<ATOM>(0xC000 + win.classes.size());
}

// Forgets a class that no live window was made from.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    if (!IsOwnInstance(instance))
        RefuseArgument("UnregisterClassA", "instance (only the program's own module)");
    SeamRecordRelease("UnregisterClassA");
    if (!className || SeamShouldFail(kSeamUnregisterClassA))
        return FALSE;
    auto found = win.classes.find(className);
    if (found == win.classes.end())
        return FALSE;
    for (HWND window : LayerWindows())
        if (window->className == className)
            return FALSE;
    win.classes.erase(found);
    return TRUE;
}

// Grows a client rectangle by the frame of the style: none for a popup, border and caption for a framed window.
BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect || menu)
        RefuseArgument("AdjustWindowRectEx", "menu");
    RefuseUnservedStyles("AdjustWindowRectEx", style, exStyle);
    RECT frame;
    FrameSize(style, &frame);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

// Makes the window record (the native window comes with the pixel format), sends the creation messages and the
// first size and position, then posts the close request of a signal that came while no window existed.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (parent || menu || param)
        RefuseArgument("CreateWindowExA", "parent, menu or creation data");
    RefuseUnservedStyles("CreateWindowExA", style, exStyle);
    if (!IsOwnInstance(instance))
        RefuseArgument("CreateWindowExA", "instance (only the program's own module)");
    if (!className || !win.classes.count(className))
        return nullptr;
    if (SeamShouldFail(kSeamCreateWindowExA) || !LayerVideoReady())
        return nullptr;

    HWND window = new HWND__();
    window->className = className;
    window->procedure = win.classes[className].lpfnWndProc;
    window->style = style;
    window->title = windowName ? windowName : "";
    window->x = x;
    window->y = y;
    RECT frame;
    FrameSize(style, &frame);
    window->clientWidth = width - frame.left - frame.right;
    window->clientHeight = height - frame.top - frame.bottom;
    int modeWidth = 0, modeHeight = 0;
    window->fullscreen = (style & WS_POPUP) && LayerFullscreenMode(&modeWidth, &modeHeight);
    LayerAddWindow(window);

    // both creation messages carry the creation arguments, as on Windows
    CREATESTRUCTA creation = {param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                              windowName, className, exStyle};
    LPARAM creationArgument = reinterpret_cast<LPARAM>(&creation);
    if (!SendToWindow(window, WM_NCCREATE, 0, creationArgument) ||
        SendToWindow(window, WM_CREATE, 0, creationArgument) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELONG(window->clientWidth, window->clientHeight));
    SendToWindow(window, WM_MOVE, 0, MAKELONG(x + frame.left, y + frame.top));
    if (win.closePending) {
        win.closePending = false;
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return window;
}

// Sends activation and focus changes so that the given window is the active one with the focus.
static void ActivateWindow(HWND window)
{
    if (win.activeWindow != window) {
        HWND previous = win.activeWindow;
        win.activeWindow = window;
        if (previous && LayerIsLiveWindow(previous))
            SendToWindow(previous, WM_ACTIVATE, WA_INACTIVE, 0);
        if (window)
            SendToWindow(window, WM_ACTIVATE, MAKELONG(WA_ACTIVE, window->minimised ? 1 : 0), 0);
    }
}

// Takes activation and focus away, sends the destruction messages, drops the window's posted messages and closes
// its native window.
BOOL WINAPI DestroyWindow(HWND window)
{
    SeamRecordRelease("DestroyWindow");
    if (!LayerIsLiveWindow(window) || SeamShouldFail(kSeamDestroyWindow))
        return FALSE;
    if (win.activeWindow == window) {
        win.activeWindow = nullptr;
        SendToWindow(window, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    if (win.focusWindow == window) {
        win.focusWindow = nullptr;
        SendToWindow(window, WM_KILLFOCUS, 0, 0);
    }
    SendToWindow(window, WM_DESTROY, 0, 0);
    SendToWindow(window, WM_NCDESTROY, 0, 0);
    for (auto it = win.queue.begin(); it != win.queue.end();)
        it = it->hwnd == window ? win.queue.erase(it) : it + 1;
    LayerRemoveWindow(window);
    LayerReleaseNativeWindow(window);
    delete window->dc;
    delete window;
    return TRUE;
}

void LayerAskScreenSaver(HWND window)
{
    win.lastScreenSaveAsk = SDL_GetTicks();
    win.screenSaverAllowed = false;
    SendToWindow(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    if (win.screenSaverAllowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

// Shows a hidden window, sends the show and activation messages and asks it whether the screen saver may start.
BOOL WINAPI ShowWindow(HWND window, int showCommand)
{
    if (showCommand != SW_SHOW)
        RefuseArgument("ShowWindow", "show command");
    if (!LayerIsLiveWindow(window))
        return FALSE;
    BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (!window->visible) {
        window->visible = true;
        if (window->native)
            LayerShowNativeWindow(window);
        SendToWindow(window, WM_SHOWWINDOW, TRUE, 0);
        ActivateWindow(window);
        LayerAskScreenSaver(window);
    }
    return wasVisible;
}

// Raises the native window and makes the window the active one.
BOOL WINAPI SetForegroundWindow(HWND window)
{
    if (!LayerIsLiveWindow(window))
        return FALSE;
    if (window->native)
        SDL_RaiseWindow(window->native);
    ActivateWindow(window);
    return TRUE;
}

// Moves the keyboard focus, sending the focus messages to the window losing it and the window getting it.
HWND WINAPI SetFocus(HWND window)
{
    HWND previous = win.focusWindow;
    if (window && !LayerIsLiveWindow(window))
        return nullptr;
    if (previous == window)
        return previous;
    win.focusWindow = window;
    if (previous && LayerIsLiveWindow(previous))
        SendToWindow(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window) {
        if (window->native)
            SDL_SetWindowInputFocus(window->native);
        SendToWindow(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

// The window with the keyboard focus, or null.
HWND WINAPI GetFocus(void) { return win.focusWindow; }

// Default processing: a close request destroys the window, Alt+F4 becomes the close command, and the screen saver
// may start when asked about.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1L << 29)))
            SendToWindow(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendToWindow(window, WM_CLOSE, 0, 0);
            break;
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
            win.screenSaverAllowed = true;
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

// Adds a message to the end of the one queue, stamped with the time.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !LayerIsLiveWindow(window))
        return FALSE;
    MSG posted = {};
    posted.hwnd = window;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    posted.time = SDL_GetTicks();
    win.queue.push_back(posted);
    return TRUE;
}

// Marks the quit message as posted; it is handed out only once the queue is empty.
void WINAPI PostQuitMessage(int exitCode)
{
    win.quitPosted = true;
    win.quitCode = exitCode;
}

void LayerAskScreenSaverWhenDue()
{
    if (win.focusWindow && SDL_GetTicks() - win.lastScreenSaveAsk > kScreenSaveAskInterval)
        LayerAskScreenSaver(win.focusWindow);
}

HWND LayerActiveWindow() { return win.activeWindow; }

void LayerNoteActiveWindow(HWND window) { win.activeWindow = window; }

void LayerNoteFocusWindow(HWND window) { win.focusWindow = window; }

void LayerRequestClose()
{
    const std::vector<HWND>& windows = LayerWindows();
    if (!windows.empty())
        PostMessageA(windows.front(), WM_CLOSE, 0, 0);
    else
        win.closePending = true;
}

bool LayerTakeMessage(MSG* message)
{
    if (!win.queue.empty()) {
        *message = win.queue.front();
        win.queue.pop_front();
        return true;
    }
    if (win.quitPosted) {
        win.quitPosted = false;
        MSG quit = {};
        quit.message = WM_QUIT;
        quit.wParam = static_cast<WPARAM>(win.quitCode);
        quit.time = SDL_GetTicks();
        *message = quit;
        return true;
    }
    return false;
}

// Makes no character messages; tells whether the message was a key press.
BOOL WINAPI TranslateMessage(const MSG* message)
{
    if (!message)
        return FALSE;
    return message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
}

// Hands a posted message to its window's procedure.
LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    if (!message || !message->hwnd)
        return 0;
    return SendToWindow(message->hwnd, message->message, message->wParam, message->lParam);
}
