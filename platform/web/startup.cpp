// startup.cpp -- the start-up code of the page's program: hands control to WinMain and ends the program with its
// result as the exit status (a main that yielded to the browser on the way does not end it by returning).
#include <cstdlib>

#include "platform/start_options.h"
#include "platform/web/layer.h"

int main()
{
    // a page that holds one frame draws the capture's frames: in the window, the start question answered No
    if (LayerFrameTarget() > 0)
        AnswerStartQuestion(IDNO);
    std::exit(WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT));
}
