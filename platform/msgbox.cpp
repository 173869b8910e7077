// msgbox.cpp -- modal message boxes of the Win32 subset, as SDL message boxes (Yes or OK on Return, No on Escape).
//
// LIMITATIONS: no window procedure runs while a box is open (the box has its own event loop); where no box can be
// shown at all, the caption and text go to standard error and the box answers with its first button.
#include <SDL.h>

#include <cstdio>

#include "platform/layer.h"
#include "platform/seams.h"

// Shows an SDL message box (Yes or OK on Return, No on Escape; the close button answers No or OK); with no display
// the caption and text go to standard error and the first button is the answer.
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
    if ((SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY")) && SDL_ShowMessageBox(&box, &pressed) == 0 &&
        pressed >= 0)
        return pressed;
    std::fprintf(stderr, "%s: %s\n", box.title, box.message);
    std::fflush(stderr);
    return choices[0].buttonid;
}
