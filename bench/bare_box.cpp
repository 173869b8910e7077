// bare_box.cpp -- the least a program does to ask the demo's start question: SDL's video and one message box with the
// same caption, text and buttons, shown until it is answered. The start-up's reference.
#include <SDL.h>
#include <signal.h>
#include <unistd.h>

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    // a termination ends it while the box is up (SDL's own handler would only queue a quit that the box never reads)
    signal(SIGTERM, [](int) { _exit(0); });
    const SDL_MessageBoxButtonData buttons[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
                                                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"}};
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = "Start FullScreen?";
    box.message = "Would You Like To Run In Fullscreen Mode?";
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    SDL_ShowMessageBox(&box, &pressed);
    SDL_Quit();
    return 0;
}
