// events.cpp -- SDL's events turned into the subset's posted messages: keys, the window's changes, quit requests.
//
// LIMITATIONS: keys without a virtual-key code of ours are dropped; a quit request (a signal) goes to the first live
// window, or to the next one made when none exists.
#include <SDL.h>

#include <cstdint>

#include "platform/linux/layer.h"

// The live window whose native window has this SDL id, or null.
static HWND WindowFromNative(Uint32 windowId)
{
    for (HWND window : LayerWindows())
        if (window->native && SDL_GetWindowID(window->native) == windowId)
            return window;
    return nullptr;
}

// The virtual-key code of an SDL key, or 0 for keys the subset does not name.
static WPARAM VirtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    switch (key) {
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

// Posts the key message of an SDL key event: system key messages for keys held with Alt, and for F10.
static void PostKey(HWND window, const SDL_KeyboardEvent& key)
{
    WPARAM code = VirtualKeyOf(key.keysym.sym);
    if (!code)
        return;
    bool down = key.type == SDL_KEYDOWN;
    bool withAlt = (key.keysym.mod & KMOD_ALT) != 0 || code == VK_MENU;
    bool system = withAlt || code == VK_F10;
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    uint32_t flags = 1u | ((key.keysym.scancode & 0xFFu) << 16);
    if (withAlt)
        flags |= 1u << 29;
    if (!down || key.repeat)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    PostMessageA(window, message, code, static_cast<LPARAM>(static_cast<int32_t>(flags)));
}

// Posts the messages of an SDL window event.
static void PostWindowEvent(HWND window, const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // The close button is a system command, as on Windows: its default processing sends the close request.
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // As Windows does: the size first, then one deactivation with the minimised flag (the focus loss that
        // follows sends no second one).
        if (!window->minimised) {
            window->minimised = true;
            PostMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
            PostMessageA(window, WM_ACTIVATE, MAKELONG(WA_INACTIVE, 1), 0);
            if (LayerActiveWindow() == window)
                LayerNoteActiveWindow(nullptr);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        // The restored size, then one activation (the focus gain that follows sends no second one). Only when SDL
        // holds the window as shown now: it reads the window manager's state as it is when it reads an event, so a
        // program slow to read its events may find the minimise before an older exposure, which restores nothing.
        if (window->minimised && !(SDL_GetWindowFlags(window->native) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
            window->minimised = false;
            PostMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELONG(window->clientWidth, window->clientHeight));
            PostMessageA(window, WM_ACTIVATE, MAKELONG(WA_ACTIVE, 0), 0);
            LayerNoteActiveWindow(window);
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!window->fullscreen && !window->minimised && event.data1 > 0 && event.data2 > 0 &&
            (event.data1 != window->clientWidth || event.data2 != window->clientHeight)) {
            window->clientWidth = event.data1;
            window->clientHeight = event.data2;
            PostMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELONG(event.data1, event.data2));
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (LayerActiveWindow() != window) {
            LayerNoteActiveWindow(window);
            PostMessageA(window, WM_ACTIVATE, MAKELONG(WA_ACTIVE, window->minimised ? 1 : 0), 0);
        }
        if (GetFocus() != window) {
            LayerNoteFocusWindow(window);
            PostMessageA(window, WM_SETFOCUS, 0, 0);
        }
        LayerAskScreenSaver(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (LayerActiveWindow() == window) {
            LayerNoteActiveWindow(nullptr);
            PostMessageA(window, WM_ACTIVATE, MAKELONG(WA_INACTIVE, window->minimised ? 1 : 0), 0);
        }
        if (GetFocus() == window) {
            LayerNoteFocusWindow(nullptr);
            PostMessageA(window, WM_KILLFOCUS, 0, 0);
        }
        break;
    default:
        break;
    }
}

// Turns every waiting SDL event into posted messages.
static void PumpEvents()
{
    if (!LayerVideoStarted())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            // SDL asks to quit when its Wayland connection breaks
            LayerEndIfDisplayLost(0, LayerWindows().empty() ? nullptr : LayerWindows().front()->native);
            LayerRequestClose();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (HWND window = WindowFromNative(event.key.windowID))
                PostKey(window, event.key);
            else if (HWND focused = GetFocus())
                PostKey(focused, event.key);
            break;
        case SDL_WINDOWEVENT:
            if (HWND window = WindowFromNative(event.window.windowID))
                PostWindowEvent(window, event.window);
            break;
        default:
            break;
        }
    }
    LayerAskScreenSaverWhenDue();
}

// Turns waiting SDL events into posted messages and hands out the first one; the quit message comes last, once
// the queue is empty, and FALSE means nothing is waiting.
BOOL WINAPI PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    if (!message || window || filterMin || filterMax || removeMessage != PM_REMOVE)
        RefuseArgument("PeekMessageA", "filter or option");
    PumpEvents();
    return LayerTakeMessage(message) ? TRUE : FALSE;
}
