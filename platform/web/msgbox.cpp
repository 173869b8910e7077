// msgbox.cpp -- modal message boxes of the Win32 subset in the page: a dialog over the demo (msgbox.js) that the
// program waits on, answered by the mouse, by Return or Y for Yes (or OK) and by Escape or N for No.
// LIMITATIONS: no window procedure runs while a box is open; the page's thread goes back to the browser until the
// box is answered, so the tune plays on.
#include "platform/seam_checks.h"
#include "platform/subset_checks.h"
#include "platform/web/layer.h"

extern "C" {
// msgbox.js: shows the dialog and returns the button pressed (IDYES, IDNO or IDOK) once it is answered
int WebShowMessageBox(const char* text, const char* caption, int yesNo, int icon);
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const UINT buttons = type & 0xF;
    const UINT icon = type & 0xF0;
    int answer = 0;
    if (BoxAnsweredUnshown(owner, text, caption, type, &answer))
        return answer;
    return WebShowMessageBox(text ? text : "", caption ? caption : "", buttons == MB_YESNO, static_cast<int>(icon));
}
