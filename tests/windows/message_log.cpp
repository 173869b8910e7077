// message_log.cpp -- the logging build's window procedure: writes every message of the demo window to messages.log
// (message, wParam, the kind of lParam, isActive after it) and hands it on to the demo's own procedure.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "shell/window_proc.h"

// The demo's procedure, renamed when window_proc.cpp is compiled for this build.
LRESULT CALLBACK RealDemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Names of the messages either platform sends a top-level window (numeric values, so both builds share them).
static const struct {
    UINT message;
    const char* name;
} kMessageNames[] = {
    {0x0001, "WM_CREATE"},
    {0x0002, "WM_DESTROY"},
    {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"},
    {0x0006, "WM_ACTIVATE"},
    {0x0007, "WM_SETFOCUS"},
    {0x0008, "WM_KILLFOCUS"},
    {0x000C, "WM_SETTEXT"},
    {0x000D, "WM_GETTEXT"},
    {0x000F, "WM_PAINT"},
    {0x0010, "WM_CLOSE"},
    {0x0013, "WM_QUERYOPEN"},
    {0x0014, "WM_ERASEBKGND"},
    {0x0018, "WM_SHOWWINDOW"},
    {0x001C, "WM_ACTIVATEAPP"},
    {0x001F, "WM_CANCELMODE"},
    {0x0020, "WM_SETCURSOR"},
    {0x0024, "WM_GETMINMAXINFO"},
    {0x0046, "WM_WINDOWPOSCHANGING"},
    {0x0047, "WM_WINDOWPOSCHANGED"},
    {0x007C, "WM_STYLECHANGING"},
    {0x007D, "WM_STYLECHANGED"},
    {0x007E, "WM_DISPLAYCHANGE"},
    {0x007F, "WM_GETICON"},
    {0x0080, "WM_SETICON"},
    {0x0081, "WM_NCCREATE"},
    {0x0082, "WM_NCDESTROY"},
    {0x0083, "WM_NCCALCSIZE"},
    {0x0084, "WM_NCHITTEST"},
    {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"},
    {0x0088, "WM_SYNCPAINT"},
    {0x00A0, "WM_NCMOUSEMOVE"},
    {0x0100, "WM_KEYDOWN"},
    {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"},
    {0x0104, "WM_SYSKEYDOWN"},
    {0x0105, "WM_SYSKEYUP"},
    {0x0106, "WM_SYSCHAR"},
    {0x0112, "WM_SYSCOMMAND"},
    {0x0200, "WM_MOUSEMOVE"},
    {0x0215, "WM_CAPTURECHANGED"},
    {0x0231, "WM_ENTERSIZEMOVE"},
    {0x0232, "WM_EXITSIZEMOVE"},
    {0x0281, "WM_IME_SETCONTEXT"},
    {0x0282, "WM_IME_NOTIFY"},
    {0x02A3, "WM_MOUSELEAVE"},
};

static FILE* logFile;                     // messages.log in the working directory, opened at the first message
static HWND windows[16];                  // the demo windows in the order their first message arrived
static int windowCount;                   // entries of windows in use
static std::vector<std::string> pending;  // lines of the messages being handled, written once the outermost returns
static int depth;                         // messages being handled, nested ones included

// The window's number in order of appearance, from 1.
static int WindowNumber(HWND window)
{
    for (int i = 0; i < windowCount; ++i)
        if (windows[i] == window)
            return i + 1;
    if (windowCount < 16)
        windows[windowCount++] = window;
    return windowCount;
}

// Zero, a pointer-sized value or a small number, which is all that can be compared across two platforms.
static const char* ValueKind(LPARAM value)
{
    if (value == 0)
        return "0";
    return (value > 0xFFFF || value < 0) ? "handle-or-pointer" : "number";
}

// Writes what this message carries in words both logs can share.
static void DescribeMessage(char* line, size_t size, UINT message, WPARAM wParam, LPARAM lParam)
{
    const unsigned low = LOWORD(lParam), high = HIWORD(lParam);
    switch (message) {
    case 0x0006:  // WM_ACTIVATE
        std::snprintf(line, size, "state=%u minimised=%u lParam=%s", LOWORD(wParam), HIWORD(wParam), ValueKind(lParam));
        break;
    case 0x0005:  // WM_SIZE
        std::snprintf(line, size, "type=%u size=%ux%u", static_cast<unsigned>(wParam), low, high);
        break;
    case 0x0100:  // WM_KEYDOWN
    case 0x0101:  // WM_KEYUP
    case 0x0104:  // WM_SYSKEYDOWN
    case 0x0105:  // WM_SYSKEYUP
        std::snprintf(line, size, "vk=0x%02x %s", static_cast<unsigned>(wParam),
                      (lParam & (1L << 30)) ? (message & 1 ? "up" : "repeat") : "first");
        break;
    case 0x0112:  // WM_SYSCOMMAND
        std::snprintf(line, size, "command=0x%04x", static_cast<unsigned>(wParam & 0xFFF0));
        break;
    case 0x0018:  // WM_SHOWWINDOW
        std::snprintf(line, size, "show=%u", static_cast<unsigned>(wParam));
        break;
    default:
        std::snprintf(line, size, "wParam=%s lParam=%s", ValueKind(static_cast<LPARAM>(wParam)), ValueKind(lParam));
        break;
    }
}

// Logs the message in the order it arrived (messages sent from inside it come after it) with isActive as it left it.
LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const char* name = nullptr;
    for (const auto& known : kMessageNames)
        if (known.message == message)
            name = known.name;
    char details[96];
    DescribeMessage(details, sizeof(details), message, wParam, lParam);
    char line[160];
    if (name)
        std::snprintf(line, sizeof(line), "w%d %s %s", WindowNumber(window), name, details);
    else
        std::snprintf(line, sizeof(line), "w%d 0x%04x %s", WindowNumber(window), message, details);
    const size_t slot = pending.size();
    pending.push_back(line);
    ++depth;
    const LRESULT result = RealDemoWindowProc(window, message, wParam, lParam);
    --depth;
    pending[slot] += isActive ? " active=1" : " active=0";
    if (depth == 0) {
        if (!logFile)
            logFile = std::fopen("messages.log", "w");
        for (const std::string& entry : pending)
            if (logFile)
                std::fprintf(logFile, "%s\n", entry.c_str());
        if (logFile)
            std::fflush(logFile);
        pending.clear();
    }
    return result;
}
