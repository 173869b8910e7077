// window_probe.cpp -- prints each visible top-level window (title, class, client size) and its controls' texts,
// one line each, and the display modes on offer, so that the test scripts can read message boxes and the demo
// window as Windows itself sees them.
#include <windows.h>

#include <cstdio>

// Prints one control of a window: its class and text.
static BOOL CALLBACK PrintControl(HWND control, LPARAM unused)
{
    (void)unused;
    char className[64] = "", text[512] = "";
    GetClassNameA(control, className, sizeof(className));
    GetWindowTextA(control, text, sizeof(text));
    std::printf("  control \"%s\" \"%s\"\n", className, text);
    return TRUE;
}

// Prints one visible top-level window and its controls.
static BOOL CALLBACK PrintWindow(HWND window, LPARAM unused)
{
    (void)unused;
    if (!IsWindowVisible(window))
        return TRUE;
    char className[64] = "", title[256] = "";
    GetClassNameA(window, className, sizeof(className));
    GetWindowTextA(window, title, sizeof(title));
    RECT client = {};
    GetClientRect(window, &client);
    RECT outer = {};
    GetWindowRect(window, &outer);
    std::printf("window \"%s\" class \"%s\" client %ldx%ld at %ld,%ld style 0x%08lx\n", title, className,
                client.right - client.left, client.bottom - client.top, outer.left, outer.top,
                static_cast<long>(GetWindowLongA(window, GWL_STYLE)));
    EnumChildWindows(window, PrintControl, 0);
    return TRUE;
}

int main()
{
    EnumWindows(PrintWindow, 0);
    // the display modes on offer, which decide whether the demo's 640 x 480, 16-bit request can be met
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    for (DWORD index = 0; EnumDisplaySettingsA(nullptr, index, &mode); ++index)
        std::printf("mode %lux%lux%lu\n", mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        std::printf("current %lux%lux%lu\n", mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
    return 0;
}
