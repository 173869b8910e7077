// refusal_probe.cpp -- a page that opens a window and context through the web's Win32 subset, draws one frame and
// then makes the one call that its `?call=NAME` names: a call or argument the GL subset does not do, which must be
// refused in words, not drawn as a black frame (or, for glGenLists, the list ranges it hands out).
#include <emscripten.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstring>

#include "platform/win32.h"
#include "probe_window.h"

// The `call` parameter of the page's query, into a buffer.
// clang-format off
EM_JS(void, ReadCallParameter, (char* buffer, int size), {
    stringToUTF8(new URLSearchParams(window.location.search).get("call") || "", buffer, size);
});
// clang-format on

static LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

int main()
{
    char call[64];
    ReadCallParameter(call, sizeof call);
    if (!OpenProbeWindow(ProbeWindowProc)) {
        std::fprintf(stderr, "probe: no context\n");
        return 1;
    }
    glClearColor(0.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    static const GLubyte pixels[12] = {};
    GLuint texture = 0;
    if (std::strcmp(call, "glEnable") == 0)
        glEnable(0x0B44);  // face culling
    else if (std::strcmp(call, "glBegin") == 0)
        glBegin(0x0004);  // triangles
    else if (std::strcmp(call, "glPushAttrib") == 0)
        glPushAttrib(0x00002000);  // the enable bits
    else if (std::strcmp(call, "glTexParameteri") == 0)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 0x2600);  // nearest
    else if (std::strcmp(call, "gluBuild2DMipmaps") == 0) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 3, 1, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    } else if (std::strcmp(call, "glVertex3f") == 0)
        glVertex3f(0, 0, 0);
    else if (std::strcmp(call, "glGenLists") == 0) {
        // ranges around lists made and deleted: each new range starts at the first gap wide enough for it
        GLuint first = glGenLists(3), second = glGenLists(2);
        glDeleteLists(first + 1, 1);
        GLuint third = glGenLists(2), fourth = glGenLists(1);
        std::printf("probe: lists %u %u %u %u\n", first, second, third, fourth);
    } else if (std::strcmp(call, "wglUseFontBitmapsA") == 0) {
        HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, "Courier New");
        SelectObject(wglGetCurrentDC(), font);
        wglUseFontBitmapsA(wglGetCurrentDC(), 32, 96, glGenLists(96));
    }
    std::printf("probe: %s was not refused\n", call);
    return 0;
}
