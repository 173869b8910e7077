// subset_checks.cpp -- what the Linux and web layers' Win32 subsets share of their message boxes and display
// settings: the refusal of what the program never asks for, and the start question answered beforehand.
#include "platform/subset_checks.h"

#include <cstring>

#include "platform/refusal.h"
#include "platform/seam_checks.h"
#include "platform/start_options.h"

static int startAnswer;  // the start question's answer given beforehand, 0 when the viewer is asked

void AnswerStartQuestion(int answer) { startAnswer = answer; }

bool BoxAnsweredUnshown(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* answer)
{
    const UINT buttons = type & 0xF;
    const UINT icon = type & 0xF0;
    if ((buttons != MB_OK && buttons != MB_YESNO) || (type & ~0xFFu) ||
        (icon != 0 && icon != MB_ICONSTOP && icon != MB_ICONQUESTION && icon != MB_ICONEXCLAMATION &&
         icon != MB_ICONINFORMATION))
        RefuseArgument("MessageBoxA", "box type");
    if (startAnswer && buttons == MB_YESNO && caption && std::strcmp(caption, kStartQuestionCaption) == 0) {
        *answer = startAnswer;
        return true;
    }
    return SeamTakeBox(owner, text, caption, type, buttons == MB_YESNO ? IDYES : IDOK, answer);
}

void RefuseUnknownDisplayMode(const DEVMODEA* mode, DWORD flags)
{
    if (!mode) {
        if (flags != 0)
            RefuseArgument("ChangeDisplaySettingsA", "flags");
        return;
    }
    if (flags != CDS_FULLSCREEN || mode->dmSize != sizeof(DEVMODEA) ||
        mode->dmFields != (DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT))
        RefuseArgument("ChangeDisplaySettingsA", "mode fields or flags");
    if (mode->dmBitsPerPel != 16)
        RefuseArgument("ChangeDisplaySettingsA", "colour depth (only 16 bits per pixel)");
}

LONG DisplayModeSizeFits(const DEVMODEA* mode)
{
    if (mode->dmPelsWidth == 0 || mode->dmPelsHeight == 0 || mode->dmPelsWidth > 16384 || mode->dmPelsHeight > 16384)
        return DISP_CHANGE_BADMODE;
    return DISP_CHANGE_SUCCESSFUL;
}
