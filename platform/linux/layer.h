// layer.h -- private state and helpers of the Linux layer's own files; nothing outside platform/linux/ includes it.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/linux/tool_switches.h"
#include "platform/refusal.h"
#include "platform/win32.h"

// One window of the subset; the native SDL window is made when its pixel format is set.
struct HWND__ {
    std::string className;               // the registered class it was made from
    WNDPROC procedure;                   // the class's window procedure
    DWORD style;                         // WS_* bits it was created with
    std::string title;                   // its caption text
    int x, y;                            // outer top-left corner on the screen
    int clientWidth;                     // client area width in pixels
    int clientHeight;                    // client area height in pixels
    bool fullscreen;                     // a popup made while the fullscreen mode is in force
    bool visible;                        // shown with ShowWindow
    bool minimised;                      // iconified by the viewer or the window manager
    SDL_Window* native;                  // the SDL window, or null until the pixel format is set
    PIXELFORMATDESCRIPTOR nativeFormat;  // the pixel format its native window was made for
    int nativeDepth;                     // the depth-buffer size its native window got
    struct HDC__* dc;                    // its own device context (CS_OWNDC), made by the first GetDC
    Uint32 shownAt;                      // when its native window was shown (SDL ticks)
    bool covering;                       // fullscreen, seen covering its screen, its GL drawable refreshed since
    int boundWidth, boundHeight;         // fullscreen, its native window's size when a context was bound to it
};

// The own device context of a window.
struct HDC__ {
    HWND window;          // the window it belongs to
    bool pixelFormatSet;  // SetPixelFormat has run on it
};

// One OpenGL rendering context, with the off-screen surface that fullscreen display draws into.
struct HGLRC__ {
    SDL_GLContext gl;           // the SDL context
    HWND window;                // the window it was made for
    unsigned int surface;       // framebuffer object of the fullscreen picture, 0 when drawing to the window
    unsigned int surfaceColor;  // its colour texture, drawn onto the screen by the buffer swap
    unsigned int surfaceDepth;  // its packed depth-and-stencil renderbuffer
    bool pictureDrawn;          // the picture's quad drawn once onto the window in this context
};

// SDL video (video.cpp), which every other file may use.
// Starts SDL video on a real display driver (X11 or Wayland, or offscreen when allowed); false without one.
bool LayerVideoReady();
// True once LayerVideoReady has started SDL video.
bool LayerVideoStarted();
// Adds a window to the live windows, or takes it off.
void LayerAddWindow(HWND window);
void LayerRemoveWindow(HWND window);
// The live windows, oldest first.
const std::vector<HWND>& LayerWindows();
// True while the handle names a live window.
bool LayerIsLiveWindow(HWND window);
// True while any window exists.
bool LayerAnyWindow();

// The display watch (display_watch.cpp).
// Starts watching the X server or compositor that SDL video has just connected to: once it is gone the program ends
// at once with status 1 and a line saying so.
void LayerWatchDisplay();
// Ends the program as above when the display has gone, waiting up to the given milliseconds for the server to close
// our connection, or when SDL's connection of the native window (if any) reports its end; for a quit request or a
// failed box that a lost display may have caused.
void LayerEndIfDisplayLost(int waitMilliseconds, SDL_Window* window);

// The ending deadline (ending_deadline.cpp).
// Once SDL video has put its quit handlers in place: wraps them so that the first SIGTERM or SIGINT also starts the
// deadline, after which a thread of ours ends the process (status 0, as a quit) if the quit has not; only when asked.
void LayerArmEndingDeadline();
// Starts the deadline from a signal handler of the layer's own (a box's); async-signal-safe, a no-op when unarmed.
void LayerStartEndingDeadline(int signal);

// Windows (window.cpp), for the event translation and the contexts.
// The active window, or null; recording one (or none) sends no message.
HWND LayerActiveWindow();
void LayerNoteActiveWindow(HWND window);
// Records the window with the keyboard focus (or none) without sending a message.
void LayerNoteFocusWindow(HWND window);
// True when the window's class shows the stock application icon, which stands for the program's own.
bool LayerShowsProgramIcon(HWND window);
// Asks the window whether the screen saver may start, and lets it start only if default processing saw the question.
void LayerAskScreenSaver(HWND window);
// Asks the focused window again once enough time has passed since the last question.
void LayerAskScreenSaverWhenDue();
// A quit request (a signal): the close request to the first live window, or to the next one made when none exists.
void LayerRequestClose();
// Hands out the first posted message, or the quit message once the queue is empty; false when nothing is waiting.
bool LayerTakeMessage(MSG* message);

// The fullscreen picture (present.cpp), for the display settings, the windows and the contexts.
// Holds the fullscreen mode (windows made from now on cover the screen and draw at the mode's size) when the driver
// can make its off-screen surface; false, with nothing held, when it cannot.
bool LayerHoldFullscreenMode(int width, int height);
// With a normal window's context that is about to be deleted (whatever it makes there, the program never sees): once
// in the process, makes a small off-screen surface of the fullscreen picture's formats in it and gives it back, so that
// a fullscreen mode within the driver's size limits is known to be made without a hidden context of its own. The
// context current before is current again after.
void LayerCheckSurfaceFormats(HGLRC context);
// Gives the fullscreen mode back and puts every fullscreen window back to a normal window.
void LayerGiveBackFullscreenMode();
// True while the fullscreen mode is held; gives its size.
bool LayerFullscreenMode(int* width, int* height);
// Gives a context just made current on a fullscreen window the off-screen surface it draws into (true when it needs
// none); false when the surface cannot be made.
bool LayerAttachSurface(HGLRC context);
// Shows the frame of a window's back buffer, or with the current context's surface the picture scaled to the screen
// once the window covers it; false when the frame was held back because it does not cover it yet.
bool LayerPresent(HWND window, HGLRC current);

// Draws the current context's picture once where nobody sees it, when that context is the window's and has a surface
// not yet drawn from, so that the driver makes what it draws the picture with (llvmpipe compiles a shader for each
// context) before the first frame is shown.
void LayerWarmPicture(HWND window);

// Display settings (display.cpp).
// The refresh rate of the window's display in Hz (the first display's without a window), 60 when SDL does not know it.
int LayerRefreshRate(SDL_Window* native);

// Native windows (native_window.cpp).
// Makes a hidden native window with a GL visual for the pixel format, showing the program's icon when asked, or takes
// over the kept one; false without one.
bool LayerMakeNativeWindow(HWND window, const PIXELFORMATDESCRIPTOR* format, bool programIcon);
// Shows a window's native window, fullscreen when the window is (placed over the screen by the layer itself where
// no window manager would).
void LayerShowNativeWindow(HWND window);
// Takes a fullscreen window's native window out of fullscreen (it stays a normal window).
void LayerLeaveFullscreen(HWND window);
// The native window's drawable size now: on X11 as the X server has it, elsewhere as SDL has it.
void LayerNativeSize(HWND window, int* width, int* height);
// Makes the GL drawable of the window, whose context is current, take the window's size now. On X11 a software
// driver keeps the size it saw when the context was bound until the next swap, so the context is bound to a hidden
// window of the same visual and back; elsewhere the drawable follows by itself.
void LayerRefreshDrawable(HWND window, SDL_GLContext context);
// True when the native window covers the whole of its display.
bool LayerNativeCoversScreen(HWND window);
// Lets go of a window's native window: destroyed, or kept for the next window where destroying is unsafe (Wayland).
void LayerReleaseNativeWindow(HWND window);

// Asked of the X server itself (x11_window.cpp).
// On X11: the native window's size as the X server has it now (the size its GL drawable takes); false elsewhere.
bool LayerX11WindowSize(SDL_Window* native, int* width, int* height);
// On X11: true when no window manager runs (the root window names no _NET_SUPPORTING_WM_CHECK window).
bool LayerX11WithoutWindowManager(SDL_Window* native);
// On X11: asks the window manager to make the native window fullscreen or to take it out of fullscreen; before the
// window is mapped the request rides on the window itself, so that it is mapped in that state. False elsewhere.
bool LayerX11AskFullscreen(SDL_Window* native, bool fullscreen);
// On X11: asks for the native window to be mapped and returns at once, without waiting for it; false elsewhere.
bool LayerX11Map(SDL_Window* native);
// On X11: moves and sizes the native window on the server at once, as no window manager will; false elsewhere.
bool LayerX11Place(SDL_Window* native, int x, int y, int width, int height);

// The program's icon (program_icon.cpp), for the native windows and the boxes.
// Shows the program's own icon on a native window; leaves it as it is when no picture of the icon was found.
void LayerSetProgramIcon(SDL_Window* native);
// The picture of the program's own icon (RGBA), looked for once; null when none was found.
SDL_Surface* LayerProgramIcon();

// The program's icon on its message boxes (box_icon.cpp), for the boxes.
// In the program, before a box is shown on X11: takes its title, its owner (null when none) and the icon's pixels.
void LayerPrepareBoxIcon(const char* title, SDL_Window* owner);
// In the box's helper process as it starts: has a watcher put the icon on the box's window when it comes, waiting a
// bounded time for the watcher to listen; nothing when no icon was found.
void LayerWatchBoxIcon();
