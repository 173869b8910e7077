// gl_state.cpp -- the GL subset's fixed state: capabilities, fragment tests, clearing, viewport, light and material,
// and the making and release of a context's programs and buffer.
//
// LIMITATIONS: one light (GL_LIGHT0) with the front material, one-sided, infinite viewer, no attenuation or spot;
// GL_SMOOTH shading only; the hint is taken and ignored (WebGL interpolates in perspective).
#include <cstdio>
#include <cstring>

#include "platform/refusal.h"
#include "platform/web/gl_subset.h"
#include "platform/web/webgl.h"

// Keeps the state of the fixed pipeline that WebGL lacks and passes the rest on to it. The glState
// below is shared with the drawing, matrix and list code: calls here store light, material and
// switches in it, and GlLightPoint, GlDrawTriangles and GlDrawBitmap read them later.
// GlSubsetStart must run on a current WebGL context before other calls, and GlSubsetStop ends that
// life. Between the two, each GL entry point here first passes GlRequireContext and refuses values
// outside the subset.
GlSubsetState glState;

// Callers go straight on after this check, so they rely on RefuseArgument not coming back. Calls
// that are legal inside a block, such as glVertex3f and glNormal3f, test glState.live themselves
// instead, because this one would refuse them there.
void GlRequireContext(const char* function)
{
    if (!glState.live)
        RefuseArgument(function, "call without a current rendering context");
    if (glState.inBegin)
        RefuseArgument(function, "call between glBegin and glEnd");
}

// Copies four values.
static void Set4(GLfloat target[4], GLfloat a, GLfloat b, GLfloat c, GLfloat d)
{
    target[0] = a;
    target[1] = b;
    target[2] = c;
    target[3] = d;
}

// The scene's vertices: clip position, colour and texture coordinate come from the subset; the texture modulates.
static const char kSceneVertexShader[] = R"(
attribute vec4 clip;
attribute vec4 colour;
attribute vec2 texCoord;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() { gl_Position = clip; vColour = colour; vTexCoord = texCoord; }
)";
// Only rgb is multiplied by the texture. Alpha stays the vertex's, as modulating with a texture
// without alpha demands, so blending follows the material or the current colour.
static const char kSceneFragmentShader[] = R"(
precision highp float;
uniform bool textured;
uniform sampler2D texture;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
    vec4 colour = vColour;
    if (textured)
        colour.rgb *= texture2D(texture, vTexCoord).rgb;
    gl_FragColor = colour;
}
)";
// A bitmap: one fragment for each set bit, in the raster colour, textured at the raster position's coordinate.
static const char kBitmapFragmentShader[] = R"(
precision highp float;
uniform bool textured;
uniform sampler2D texture;
uniform sampler2D bits;
uniform vec2 rasterTexCoord;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
    if (texture2D(bits, vTexCoord).r < 0.5)
        discard;
    vec4 colour = vColour;
    if (textured)
        colour.rgb *= texture2D(texture, rasterTexCoord).rgb;
    gl_FragColor = colour;
}
)";

// Compiles one shader; a shader WebGL turns down ends the program with its log.
static GLuint CompileShader(GLenum kind, const char* text)
{
    GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &text, nullptr);
    emscripten_glCompileShader(shader);
    GLint compiled = 0;
    emscripten_glGetShaderiv(shader, WEBGL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // Starts as an empty string so that the message below stays printable even when WebGL
        // gives no log; a longer log is cut to fit.
        char log[1024] = "";
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "vornazava: WebGL did not compile a shader: %s\n", log);
        RefuseArgument("wglCreateContext", "WebGL without the subset's shaders");
    }
    return shader;
}

// Links a program of the two shaders with the subset's attribute slots: 0 clip, 1 colour, 2 texture coordinate.
static GLuint LinkProgram(const char* vertexText, const char* fragmentText)
{
    GLuint program = emscripten_glCreateProgram();
    GLuint vertex = CompileShader(WEBGL_VERTEX_SHADER, vertexText);
    GLuint fragment = CompileShader(WEBGL_FRAGMENT_SHADER, fragmentText);
    emscripten_glAttachShader(program, vertex);
    emscripten_glAttachShader(program, fragment);
    // Slots take effect at the next link, so they are bound before glLinkProgram. Both programs
    // get the same three, which lets one set of vertex pointers, made in GlSubsetStart, serve
    // both.
    emscripten_glBindAttribLocation(program, 0, "clip");
    emscripten_glBindAttribLocation(program, 1, "colour");
    emscripten_glBindAttribLocation(program, 2, "texCoord");
    emscripten_glLinkProgram(program);
    // The program still has the shaders attached, so WebGL only marks them here and frees them
    // when GlSubsetStop deletes the program.
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    GLint linked = 0;
    emscripten_glGetProgramiv(program, WEBGL_LINK_STATUS, &linked);
    if (!linked)
        RefuseArgument("wglCreateContext", "WebGL without the subset's shader programs");
    return program;
}

// Overwrites glState without deleting what it names, so a context that is still live has to go
// through GlSubsetStop first, or its programs, buffer and textures can no longer be released.
void GlSubsetStart()
{
    glState = GlSubsetState();
    glState.live = true;
    // Each stack starts with one matrix and glPopMatrix refuses to remove the last, so the code
    // that takes back() of a stack always finds one.
    glState.modelview.assign(1, GlIdentity());
    glState.projection.assign(1, GlIdentity());
    glState.matrixMode = GL_MODELVIEW;
    Set4(glState.colour, 1, 1, 1, 1);
    glState.normal[2] = 1;
    Set4(glState.lightAmbient, 0, 0, 0, 1);
    Set4(glState.lightDiffuse, 1, 1, 1, 1);
    Set4(glState.lightSpecular, 1, 1, 1, 1);
    // The fourth value 0 makes this a direction, not a place: GlLightPoint then uses (0, 0, 1) as
    // it stands instead of subtracting the vertex.
    Set4(glState.lightPosition, 0, 0, 1, 0);
    // With these defaults and lighting on, an unlit surface gets 0.2 * 0.2 = 0.04 in each colour.
    // Light 0 shining straight along the normal adds 1 * 0.8, which makes 0.84.
    Set4(glState.globalAmbient, 0.2f, 0.2f, 0.2f, 1);
    Set4(glState.materialAmbient, 0.2f, 0.2f, 0.2f, 1);
    Set4(glState.materialDiffuse, 0.8f, 0.8f, 0.8f, 1);
    Set4(glState.materialSpecular, 0, 0, 0, 1);
    Set4(glState.materialEmission, 0, 0, 0, 1);
    // Has to agree with the glPixelStorei at the end of this function: GlCompileBitmapList sets
    // WebGL's alignment to 1 for its upload and then restores it from this copy.
    glState.unpackAlignment = 4;

    glState.sceneProgram = LinkProgram(kSceneVertexShader, kSceneFragmentShader);
    // Locations exist only once the program is linked and belong to that program alone, hence the
    // separate lookups of "textured" and "texture" for each.
    glState.sceneTextured = emscripten_glGetUniformLocation(glState.sceneProgram, "textured");
    glState.sceneTexture = emscripten_glGetUniformLocation(glState.sceneProgram, "texture");
    glState.bitmapProgram = LinkProgram(kSceneVertexShader, kBitmapFragmentShader);
    glState.bitmapTextured = emscripten_glGetUniformLocation(glState.bitmapProgram, "textured");
    glState.bitmapTexture = emscripten_glGetUniformLocation(glState.bitmapProgram, "texture");
    glState.bitmapBits = emscripten_glGetUniformLocation(glState.bitmapProgram, "bits");
    glState.bitmapRasterTexCoord = emscripten_glGetUniformLocation(glState.bitmapProgram, "rasterTexCoord");
    emscripten_glGenBuffers(1, &glState.vertexBuffer);
    // The attribute pointers below record the buffer bound at that moment, so this bind must
    // precede them. Later draws refill the same buffer with glBufferData, which leaves the
    // pointers valid.
    emscripten_glBindBuffer(WEBGL_ARRAY_BUFFER, glState.vertexBuffer);
    for (GLuint slot = 0; slot < 3; ++slot)
        emscripten_glEnableVertexAttribArray(slot);
    // Positions arrive already in clip space, with all four components, so the shaders need no
    // matrices. A change to GlVertex's fields must be matched in these sizes and types.
    emscripten_glVertexAttribPointer(0, 4, WEBGL_FLOAT, GL_FALSE, sizeof(GlVertex),
                                     reinterpret_cast<const void*>(offsetof(GlVertex, clip)));
    emscripten_glVertexAttribPointer(1, 4, WEBGL_FLOAT, GL_FALSE, sizeof(GlVertex),
                                     reinterpret_cast<const void*>(offsetof(GlVertex, colour)));
    emscripten_glVertexAttribPointer(2, 2, WEBGL_FLOAT, GL_FALSE, sizeof(GlVertex),
                                     reinterpret_cast<const void*>(offsetof(GlVertex, texCoord)));

    // WebGL's own state back to OpenGL's defaults: the canvas's context outlives the program's contexts
    emscripten_glDisable(GL_DEPTH_TEST);
    emscripten_glDisable(GL_STENCIL_TEST);
    emscripten_glDisable(GL_BLEND);
    emscripten_glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    emscripten_glDepthMask(GL_TRUE);
    // Goes to WebGL directly, because the subset's own glDepthFunc would refuse GL_LESS.
    emscripten_glDepthFunc(0x0201);  // GL_LESS
    // Source times one plus destination times zero: the new colour simply replaces the old.
    emscripten_glBlendFunc(GL_ONE, 0);
    emscripten_glStencilFunc(GL_ALWAYS, 0, 0xffffffffu);
    emscripten_glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    emscripten_glClearColor(0, 0, 0, 0);
    emscripten_glClearDepthf(1);
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Needs the WebGL context still current, as the deletions go to it. Without a live subset it does
// nothing.
void GlSubsetStop()
{
    if (!glState.live)
        return;
    // Only a list with a bitmap owns a texture; empty lists, such as glGenLists reserves, have
    // nothing to delete.
    for (auto& entry : glState.lists)
        if (entry.second.hasBitmap)
            emscripten_glDeleteTextures(1, &entry.second.bitsTexture);
    if (!glState.textures.empty())
        emscripten_glDeleteTextures(static_cast<GLsizei>(glState.textures.size()), glState.textures.data());
    emscripten_glDeleteBuffers(1, &glState.vertexBuffer);
    emscripten_glDeleteProgram(glState.sceneProgram);
    emscripten_glDeleteProgram(glState.bitmapProgram);
    // Comes last because the deletions above read their names from glState. It also drops live, so
    // later GL calls are refused.
    glState = GlSubsetState();
}

// Switches a capability: the fragment tests and blending in WebGL, lighting and texturing in the subset.
static void SetCapability(const char* function, GLenum capability, bool on)
{
    GlRequireContext(function);
    switch (capability) {
    case GL_DEPTH_TEST:
    case GL_STENCIL_TEST:
    case GL_BLEND:
        // These three are not copied into glState; WebGL alone remembers them.
        if (on)
            emscripten_glEnable(capability);
        else
            emscripten_glDisable(capability);
        return;
    case GL_LIGHTING:
        // Read by GlLightPoint for each vertex and raster position, so a switch affects what is
        // specified afterwards, not colours already worked out.
        glState.lighting = on;
        return;
    case GL_LIGHT0:
        glState.light0 = on;
        return;
    case GL_TEXTURE_2D:
        // Read when triangles or a bitmap are drawn, and it counts only while a texture is bound.
        glState.texturing = on;
        return;
    default:
        RefuseArgument(function, "capability");
    }
}

void glEnable(GLenum capability) { SetCapability("glEnable", capability, true); }

void glDisable(GLenum capability) { SetCapability("glDisable", capability, false); }

void glHint(GLenum target, GLenum mode)
{
    GlRequireContext("glHint");
    if (target != GL_PERSPECTIVE_CORRECTION_HINT || mode != GL_NICEST)
        RefuseArgument("glHint", "hint (only the perspective correction at GL_NICEST)");
}

void glShadeModel(GLenum mode)
{
    GlRequireContext("glShadeModel");
    if (mode != GL_SMOOTH)
        RefuseArgument("glShadeModel", "shading (only GL_SMOOTH)");
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GlRequireContext("glViewport");
    if (width < 0 || height < 0)
        RefuseArgument("glViewport", "negative size");
    // Kept as well as passed on, since glRasterPos2f and the bitmap drawing convert between clip
    // and window positions themselves. With a viewport of 0, 0, 640, 480, a clip x of 0 at w 1
    // lands at (0 + 1) * 0.5 * 640 = 320.
    glState.viewport[0] = x;
    glState.viewport[1] = y;
    glState.viewport[2] = width;
    glState.viewport[3] = height;
    emscripten_glViewport(x, y, width, height);
}

void glClear(GLbitfield mask)
{
    GlRequireContext("glClear");
    // Any bit beyond these three is refused, even beside valid ones; a mask of 0 passes and clears
    // nothing. The colour and depth masks in force also limit what is cleared.
    if (mask & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT))
        RefuseArgument("glClear", "buffer bit");
    emscripten_glClear(mask);
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    GlRequireContext("glClearColor");
    emscripten_glClearColor(red, green, blue, alpha);
}

void glClearDepth(GLclampd depth)
{
    GlRequireContext("glClearDepth");
    // WebGL takes the clear depth in single precision only.
    emscripten_glClearDepthf(static_cast<GLfloat>(depth));
}

void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)
{
    GlRequireContext("glColorMask");
    emscripten_glColorMask(red, green, blue, alpha);
}

void glDepthMask(GLboolean flag)
{
    GlRequireContext("glDepthMask");
    emscripten_glDepthMask(flag);
}

// True for the comparisons the subset passes on: those the scene uses.
static bool KnownComparison(GLenum function)
{
    // GL_LESS is absent although GlSubsetStart sets it for depth, so once glDepthFunc has changed
    // the comparison, the program cannot go back to it through the subset.
    return function == GL_LEQUAL || function == GL_EQUAL || function == GL_ALWAYS;
}

void glDepthFunc(GLenum function)
{
    GlRequireContext("glDepthFunc");
    if (!KnownComparison(function))
        RefuseArgument("glDepthFunc", "comparison");
    emscripten_glDepthFunc(function);
}

void glBlendFunc(GLenum source, GLenum destination)
{
    GlRequireContext("glBlendFunc");
    // Two blends pass. At a source alpha of 0.25, GL_ONE adds a quarter of the source to the full
    // destination, while GL_ONE_MINUS_SRC_ALPHA mixes a quarter of the source with three quarters
    // of the destination.
    if (source != GL_SRC_ALPHA || (destination != GL_ONE && destination != GL_ONE_MINUS_SRC_ALPHA))
        RefuseArgument("glBlendFunc", "blend factor");
    emscripten_glBlendFunc(source, destination);
}

void glStencilFunc(GLenum function, GLint reference, GLuint mask)
{
    GlRequireContext("glStencilFunc");
    if (!KnownComparison(function))
        RefuseArgument("glStencilFunc", "comparison");
    emscripten_glStencilFunc(function, reference, mask);
}

void glStencilOp(GLenum fail, GLenum depthFail, GLenum depthPass)
{
    GlRequireContext("glStencilOp");
    // All three are checked before WebGL sees any. GL_REPLACE writes the reference value given to
    // glStencilFunc.
    for (GLenum operation : {fail, depthFail, depthPass})
        if (operation != GL_KEEP && operation != GL_REPLACE)
            RefuseArgument("glStencilOp", "stencil operation");
    emscripten_glStencilOp(fail, depthFail, depthPass);
}

// Sets a colour of light 0, or its position, which is kept in eye space.
void glLightfv(GLenum light, GLenum name, const GLfloat* values)
{
    GlRequireContext("glLightfv");
    if (light != GL_LIGHT0)
        RefuseArgument("glLightfv", "light (only GL_LIGHT0)");
    if (!values)
        RefuseArgument("glLightfv", "null values");
    switch (name) {
    case GL_AMBIENT:
        // Every parameter here reads four floats, so a three-value array would be overrun. Values
        // are stored unclamped; GlLightPoint clamps only the final sum.
        std::memcpy(glState.lightAmbient, values, sizeof glState.lightAmbient);
        return;
    case GL_DIFFUSE:
        std::memcpy(glState.lightDiffuse, values, sizeof glState.lightDiffuse);
        return;
    case GL_SPECULAR:
        std::memcpy(glState.lightSpecular, values, sizeof glState.lightSpecular);
        return;
    // Under a modelview that moves by (0, 0, -5), the position (0, 0, 0, 1) is kept as (0, 0, -5,
    // 1). Later matrix changes do not move the light; it must be set again. With a fourth value of
    // 0, translation has no effect.
    case GL_POSITION:
        // kept in eye space, under the modelview matrix of this moment
        GlTransform(glState.modelview.back(), values, glState.lightPosition);
        return;
    default:
        RefuseArgument("glLightfv", "light parameter");
    }
}

// Sets a colour of the front material.
void glMaterialfv(GLenum face, GLenum name, const GLfloat* values)
{
    // Also keeps the material constant within a block, as a change between glBegin and glEnd is
    // refused.
    GlRequireContext("glMaterialfv");
    if (face != GL_FRONT)
        RefuseArgument("glMaterialfv", "face (only GL_FRONT)");
    if (!values)
        RefuseArgument("glMaterialfv", "null values");
    switch (name) {
    case GL_AMBIENT:
        std::memcpy(glState.materialAmbient, values, sizeof glState.materialAmbient);
        return;
    case GL_DIFFUSE:
        // The fourth value matters beyond the diffuse term: GlLightPoint uses it as the alpha of
        // every lit vertex, and so it steers blending.
        std::memcpy(glState.materialDiffuse, values, sizeof glState.materialDiffuse);
        return;
    case GL_AMBIENT_AND_DIFFUSE:
        std::memcpy(glState.materialAmbient, values, sizeof glState.materialAmbient);
        std::memcpy(glState.materialDiffuse, values, sizeof glState.materialDiffuse);
        return;
    case GL_SPECULAR:
        std::memcpy(glState.materialSpecular, values, sizeof glState.materialSpecular);
        return;
    default:
        RefuseArgument("glMaterialfv", "material parameter");
    }
}
