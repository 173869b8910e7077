// standin_msgbox.cpp -- a stand-in for the message boxes until the page shows them: each box is written to the
// browser's console and answers No to the start question (a window, not fullscreen), Yes to any other question, OK
// otherwise. A page that holds one frame asks nothing: its boxes answer so unwritten.
#include <cstdio>
#include <cstring>

#include "platform/seams.h"
#include "platform/web/layer.h"

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const bool question = (type & 0xF) == MB_YESNO;
    int answer = question ? IDYES : IDOK;
    if (SeamTakeBox(owner, text, caption, type, answer, &answer))
        return answer;
    if (LayerFrameTarget() == 0)
        std::printf("%s: %s\n", caption ? caption : "", text ? text : "");
    if (question && caption && std::strcmp(caption, "Start FullScreen?") == 0)
        return IDNO;
    return answer;
}
