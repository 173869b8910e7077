// standin_fullscreen.cpp -- a stand-in for the display mode until the page goes fullscreen: a mode is refused (the
// program then offers its window), the restore succeeds.
#include "platform/web/layer.h"

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    if (!mode)
        return flags == 0 ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    return DISP_CHANGE_BADMODE;
}
