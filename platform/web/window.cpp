// window.cpp -- window classes, the one window (the page's canvas), the message queue and the keyboard of the web's
// Win32 subset, over emscripten's html5.h.
//
// LIMITATIONS: one window at a time, which is the canvas; the class's procedure is the window's; no menus, no
// child windows, no message filters; keys by the browser's key codes, which are the virtual-key codes for the keys
// the demo reads; the page's visibility is the window's minimised state; the browser's own keys (F5, F11, F12, Alt+F4)
// stay the browser's, only F1 and F10 are kept from it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "platform/refusal.h"
#include "platform/web/layer.h"

const char kCanvasSelector[] = "#canvas";

static struct {
    std::map<std::string, WNDCLASSA> classes;  // registered classes by name
    HWND window;                               // the window, or null
    std::deque<MSG> queue;                     // posted messages, oldest first
    bool quitPosted;                           // PostQuitMessage was called and WM_QUIT not yet handed out
    int quitCode;                              // its exit code
    int fakeModule;                            // its address is the program's module handle
} layer;

HWND LayerWindow() { return layer.window; }

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return window && window->procedure ? window->procedure(window, message, wParam, lParam) : 0;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    if (moduleName)
        RefuseArgument("GetModuleHandleA", "module name (only the program's own)");
    return reinterpret_cast<HMODULE>(&layer.fakeModule);
}

// The stock icon and cursor: the page has its own, so any handle that is not null will do.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName)
{
    if (instance || iconName != IDI_WINLOGO)
        RefuseArgument("LoadIconA", "icon (only the stock IDI_WINLOGO)");
    return reinterpret_cast<HICON>(&layer.fakeModule);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName)
{
    if (instance || cursorName != IDC_ARROW)
        RefuseArgument("LoadCursorA", "cursor (only the stock IDC_ARROW)");
    return reinterpret_cast<HCURSOR>(&layer.fakeModule);
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    if (windowClass->cbClsExtra || windowClass->cbWndExtra || windowClass->lpszMenuName)
        RefuseArgument("RegisterClassA", "extra bytes or menu");
    if (layer.classes.count(windowClass->lpszClassName))
        return 0;
    layer.classes[windowClass->lpszClassName] = *windowClass;
    return static_cast<ATOM>(layer.classes.size());
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    (void)instance;
    if (!className)
        return FALSE;
    if (layer.window && layer.classes.count(className) &&
        layer.classes[className].lpfnWndProc == layer.window->procedure)
        return FALSE;  // a window of the class still exists
    return layer.classes.erase(className) ? TRUE : FALSE;
}

// The page draws no frame round the canvas: the window's size is its client size.
BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    (void)style;
    (void)exStyle;
    if (!rect || menu)
        return FALSE;
    return TRUE;
}

// Sets the page's title to the window's.
// clang-format off
EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });
// clang-format on

// Posts a key message from a browser key event; F1 and F10 are kept from the browser (its help, its menu).
static EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* data)
{
    (void)data;
    HWND window = layer.window;
    const unsigned long code = event->keyCode;
    if (!window || code == 0 || code > 255)
        return EM_FALSE;
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    const bool system = event->altKey || code == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM flags = 1;  // repeat count
    if (event->altKey)
        flags |= 1 << 29;
    if (!down || event->repeat)
        flags |= 1 << 30;
    if (!down)
        flags |= static_cast<LPARAM>(1u << 31);
    PostMessageA(window, message, code, flags);
    return code == VK_F1 || code == VK_F10;
}

// The page hidden is the window minimised; shown again, it is restored. A page that draws up to one frame to hold
// draws each of them, hidden or not.
static EM_BOOL OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event, void* data)
{
    (void)eventType;
    (void)data;
    HWND window = layer.window;
    if (!window || window->hidden == (event->hidden != 0) || LayerFrameTarget() > 0)
        return EM_FALSE;
    window->hidden = event->hidden != 0;
    if (window->hidden) {
        PostMessageA(window, WM_ACTIVATE, MAKELONG(WA_INACTIVE, 1), 0);
        PostMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
    } else {
        PostMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELONG(window->clientWidth, window->clientHeight));
        PostMessageA(window, WM_ACTIVATE, MAKELONG(WA_ACTIVE, 0), 0);
    }
    return EM_FALSE;
}

// Starts or stops the browser events that reach the window.
static void ListenToPage(bool listen)
{
    const char* target = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, listen ? OnKey : nullptr);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, listen ? OnKey : nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, listen ? OnVisibility : nullptr);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    (void)exStyle;
    (void)style;
    if (parent || menu)
        RefuseArgument("CreateWindowExA", "parent or menu");
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        RefuseArgument("CreateWindowExA", "size");
    if (!className || !layer.classes.count(className) || layer.window)
        return nullptr;
    HWND window = new HWND__{layer.classes[className].lpfnWndProc, width, height, false, false, false};
    EmscriptenVisibilityChangeEvent visibility = {};
    window->hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden &&
                     LayerFrameTarget() == 0;
    layer.window = window;
    emscripten_set_canvas_element_size(kCanvasSelector, width, height);
    SetPageTitle(windowName ? windowName : "");
    CREATESTRUCTA creation = {param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                              windowName, className, exStyle};
    const LPARAM creationArgument = reinterpret_cast<LPARAM>(&creation);
    if (!SendToWindow(window, WM_NCCREATE, 0, creationArgument) ||
        SendToWindow(window, WM_CREATE, 0, creationArgument) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELONG(width, height));
    SendToWindow(window, WM_MOVE, 0, MAKELONG(0, 0));
    ListenToPage(true);
    return window;
}

BOOL WINAPI DestroyWindow(HWND window)
{
    if (!window || window != layer.window)
        return FALSE;
    ListenToPage(false);
    if (window->active)
        SendToWindow(window, WM_ACTIVATE, WA_INACTIVE, 0);
    if (window->focused)
        SendToWindow(window, WM_KILLFOCUS, 0, 0);
    SendToWindow(window, WM_DESTROY, 0, 0);
    SendToWindow(window, WM_NCDESTROY, 0, 0);
    for (auto message = layer.queue.begin(); message != layer.queue.end();)
        message = message->hwnd == window ? layer.queue.erase(message) : message + 1;
    layer.window = nullptr;
    delete window;
    return TRUE;
}

// Gives the window its activation, minimised while the page is hidden.
static void Activate(HWND window)
{
    if (window->active)
        return;
    window->active = true;
    SendToWindow(window, WM_ACTIVATE, MAKELONG(WA_ACTIVE, window->hidden ? 1 : 0), 0);
}

BOOL WINAPI ShowWindow(HWND window, int showCommand)
{
    if (!window || window != layer.window)
        return FALSE;
    if (showCommand != SW_SHOW)
        RefuseArgument("ShowWindow", "show command (only SW_SHOW)");
    SendToWindow(window, WM_SHOWWINDOW, TRUE, 0);
    Activate(window);
    return FALSE;  // it was not visible before
}

BOOL WINAPI SetForegroundWindow(HWND window)
{
    if (!window || window != layer.window)
        return FALSE;
    Activate(window);
    return TRUE;
}

HWND WINAPI SetFocus(HWND window)
{
    if (!window || window != layer.window)
        return nullptr;
    if (!window->focused) {
        window->focused = true;
        SendToWindow(window, WM_SETFOCUS, 0, 0);
        return nullptr;
    }
    return window;
}

HWND WINAPI GetFocus() { return layer.window && layer.window->focused ? layer.window : nullptr; }

// Alt+F4 asks to close, the close command sends WM_CLOSE, which destroys the window; the rest is ignored.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4)
            SendToWindow(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE)
            SendToWindow(window, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

BOOL WINAPI PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    if (window || filterMin || filterMax)
        RefuseArgument("PeekMessageA", "window or message filter");
    if (removeMessage != PM_REMOVE)
        RefuseArgument("PeekMessageA", "option (only PM_REMOVE)");
    if (!message)
        return FALSE;
    if (!layer.queue.empty()) {
        *message = layer.queue.front();
        layer.queue.pop_front();
        return TRUE;
    }
    if (layer.quitPosted) {
        layer.quitPosted = false;
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(layer.quitCode), 0, 0, {0, 0}};
        return TRUE;
    }
    return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* message)
{
    return message && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN);
}

LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    if (!message || !message->hwnd || message->hwnd != layer.window)
        return 0;
    return SendToWindow(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && window != layer.window)
        return FALSE;
    layer.queue.push_back(MSG{window, message, wParam, lParam, static_cast<DWORD>(emscripten_get_now()), {0, 0}});
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    layer.quitPosted = true;
    layer.quitCode = exitCode;
}
