// standin_msgbox.cpp -- a stand-in for the message boxes until the page shows them: each box is written to the
// browser's console and answers No to the start question (a window: the page has no fullscreen yet), Yes to any
// other question, OK otherwise. A start question answered beforehand is not written.
#include <cstdio>
#include <cstring>

#include "platform/start_options.h"
#include "platform/web/layer.h"

static int startAnswer = 0;  // the start question's answer given beforehand, or 0

void AnswerStartQuestion(int answer) { startAnswer = answer; }

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    (void)owner;
    const bool question = (type & 0xF) == MB_YESNO;
    const bool startQuestion = question && caption && std::strcmp(caption, kStartQuestionCaption) == 0;
    int answer = question ? IDYES : IDOK;
    if (startQuestion && startAnswer)
        return startAnswer;
    std::printf("%s: %s\n", caption ? caption : "", text ? text : "");
    return startQuestion ? IDNO : answer;
}
