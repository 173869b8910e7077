// minimal_gl.cpp -- a minimal SDL OpenGL window program that draws what the demo's drawing needs at its least: one
// lit, textured quad in a 640 x 480 window with the demo's GL attributes, drawn and swapped until closed. Its peak
// resident memory is the floor that the demo's own is measured against.
#include <SDL.h>
#include <SDL_opengl.h>

#include <vector>

static const int kTextureSide = 256;  // as the demo's largest picture

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    // The attributes that the demo's pixel format asks for in a window: 5-6-5 colour, no alpha, a 16-bit depth
    // buffer, a stencil, double buffering, the compatibility profile.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("minimal GL", 0, 0, 640, 480, SDL_WINDOW_OPENGL);
    if (!window)
        return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return 1;
    SDL_GL_SetSwapInterval(1);
    GLint bits[6];
    const GLenum kinds[6] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    for (int i = 0; i < 6; i++)
        glGetIntegerv(kinds[i], &bits[i]);
    SDL_Log("minimal GL: red %d, green %d, blue %d, alpha %d, depth %d, stencil %d bits", bits[0], bits[1], bits[2],
            bits[3], bits[4], bits[5]);
    // One texture of the demo's largest size, a checker, with the mipmaps that the demo's textures have.
    std::vector<unsigned char> texels(3 * kTextureSide * kTextureSide);
    for (int i = 0; i < kTextureSide * kTextureSide; ++i)
        texels[3 * i] = texels[3 * i + 1] = texels[3 * i + 2] = ((i / kTextureSide / 32 + i % kTextureSide / 32) % 2) *
                                                                255;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureSide, kTextureSide, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat lightPosition[] = {0, 0, 2, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glMatrixMode(GL_PROJECTION);
    glFrustum(-0.75, 0.75, -0.5625, 0.5625, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0, 0, -3);
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
                running = false;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glRotatef(1, 0, 1, 0);
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glTexCoord2f(0, 0);
        glVertex3f(-1, -1, 0);
        glTexCoord2f(1, 0);
        glVertex3f(1, -1, 0);
        glTexCoord2f(1, 1);
        glVertex3f(1, 1, 0);
        glTexCoord2f(0, 1);
        glVertex3f(-1, 1, 0);
        glEnd();
        SDL_GL_SwapWindow(window);
        SDL_Delay(16);  // about the demo's paced rate
    }
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
