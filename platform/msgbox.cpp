// msgbox.cpp -- modal message boxes of the Win32 subset, as SDL message boxes (Yes or OK on Return, No on Escape).
//
// LIMITATIONS: no window procedure runs while a box is open (the box has its own event loop); where no box can be
// shown at all, the caption and text go to standard error and the box answers with its first button.
#include <SDL.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/layer.h"
#include "platform/seams.h"

// True when a Wayland compositor answers on WAYLAND_DISPLAY (a name in XDG_RUNTIME_DIR, or a full path).
static bool WaylandDisplayAnswers()
{
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    const char* folder = SDL_getenv("XDG_RUNTIME_DIR");
    if (!name || !*name || (name[0] != '/' && !folder))
        return false;
    std::string path = name[0] == '/' ? name : std::string(folder) + "/" + name;
    sockaddr_un address = {};
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return answers;
}

// True when a box that SDL showed and that reported no button was closed by the viewer. That is zenity's way (SDL's
// boxes on Wayland): it prints nothing for Escape or the close button, and nothing either when it found no display.
static bool ZenityBoxWasClosed()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "wayland") == 0)
        return true;
    return !driver && !SDL_getenv("DISPLAY") && WaylandDisplayAnswers();
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const UINT buttons = type & 0xF;
    const UINT icon = type & 0xF0;
    if ((buttons != MB_OK && buttons != MB_YESNO) || (type & ~0xFFu) ||
        (icon != 0 && icon != MB_ICONSTOP && icon != MB_ICONQUESTION && icon != MB_ICONEXCLAMATION &&
         icon != MB_ICONINFORMATION))
        LayerRefuse("MessageBoxA", "box type");
    int answer = 0;
    if (SeamTakeBox(owner, text, caption, type, buttons == MB_YESNO ? IDYES : IDOK, &answer))
        return answer;

    SDL_MessageBoxButtonData choices[2];
    int count = 0;
    if (buttons == MB_YESNO) {
        choices[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        choices[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
    } else {
        choices[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
                            "OK"};
    }
    Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    if (icon == MB_ICONSTOP)
        flags |= SDL_MESSAGEBOX_ERROR;
    else if (icon == MB_ICONEXCLAMATION)
        flags |= SDL_MESSAGEBOX_WARNING;
    else
        flags |= SDL_MESSAGEBOX_INFORMATION;

    SDL_MessageBoxData box = {};
    box.flags = flags;
    box.window = (owner && LayerIsLiveWindow(owner) && owner->native) ? owner->native : nullptr;
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    box.numbuttons = count;
    box.buttons = choices;
    int pressed = -1;
    if ((SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY")) && SDL_ShowMessageBox(&box, &pressed) == 0) {
        if (pressed >= 0)
            return pressed;
        if (ZenityBoxWasClosed())
            return choices[count - 1].buttonid;
    }
    std::fprintf(stderr, "%s: %s\n", box.title, box.message);
    std::fflush(stderr);
    return choices[0].buttonid;
}
