// test_scene_frames.cpp -- whole frames recorded in feedback mode against the frame's steps replayed from their rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene/caption.h"
#include "scene/frame.h"
#include "scene/sparkles.h"
#include "test_scene_context.h"
#include "textures/texture_load.h"

// Mesa's software driver keeps a vertex buffer of every context that has drawn in feedback mode past the context's
// deletion; the leak checker of the sanitizer build is told so for this program alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

namespace {

const GLint kFeedbackFloats = 1 << 16;  // room for one frame's vertices, clipped pieces included

// The animation as the frame's rules drive it, kept apart from the program's own variables.
struct ExpectedAnimation {
    float approach = -50.0f;
    float spin = 0.0f;
    int count = 0;
    int phase = 0;
    float radius[20];
    float angle[20];
    float sparkleTurn = 0.0f;
    float captionA = 0.0f;
    float captionB = 0.0f;
};

void ResetExpectedSparkles(ExpectedAnimation& a)
{
    for (int i = 0; i < 20; ++i) {
        a.angle[i] = 0.0f;
        a.radius[i] = static_cast<float>(i) * 0.25f;
    }
}

// The floor's corners in drawing order, each with the texture coordinate that lays one copy of the texture on it.
const GLfloat kFloor[4][5] = {
    {1, 1, 50, 0, -50},
    {0, 1, -50, 0, -50},
    {0, 0, -50, 0, 50},
    {1, 0, 50, 0, 50},
};

// The cube's faces (front, back, top, bottom, right, left), four vertices each: s, t, then x, y, z.
// clang-format off
const GLfloat kCube[24][5] = {
    {0, 0, -10, 10, 10},  {1, 0, 10, 10, 10},   {1, 1, 10, 30, 10},   {0, 1, -10, 30, 10},
    {1, 0, -10, 10, -10}, {1, 1, -10, 30, -10}, {0, 1, 10, 30, -10},  {0, 0, 10, 10, -10},
    {0, 1, -10, 30, -10}, {0, 0, -10, 30, 10},  {1, 0, 10, 30, 10},   {1, 1, 10, 30, -10},
    {1, 1, -10, 10, -10}, {0, 1, 10, 10, -10},  {0, 0, 10, 10, 10},   {1, 0, -10, 10, 10},
    {1, 0, 10, 10, -10},  {1, 1, 10, 30, -10},  {0, 1, 10, 30, 10},   {0, 0, 10, 10, 10},
    {0, 0, -10, 10, -10}, {1, 0, -10, 10, 10},  {1, 1, -10, 30, 10},  {0, 1, -10, 30, -10},
};
// clang-format on

void ExpectedCube()
{
    glBindTexture(GL_TEXTURE_2D, sceneTextures[1]);
    glBegin(GL_QUADS);
    for (const auto& v : kCube) {
        glTexCoord2f(v[0], v[1]);
        glVertex3f(v[2], v[3], v[4]);
    }
    glEnd();
}

void ExpectedSparklePass(ExpectedAnimation& a, int program)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, sparkleTexture);
    for (int i = 0; i < 20; ++i) {
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -15.0f);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(a.angle[i], 0.0f, 1.0f, 0.0f);
        glTranslatef(a.radius[i], 0.0f, 0.0f);
        glRotatef(-a.angle[i], 0.0f, 1.0f, 0.0f);
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(a.sparkleTurn, 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(-1, -1, 0);
        glTexCoord2f(1, 0);
        glVertex3f(1, -1, 0);
        glTexCoord2f(1, 1);
        glVertex3f(1, 1, 0);
        glTexCoord2f(0, 1);
        glVertex3f(-1, 1, 0);
        glEnd();
        a.sparkleTurn = a.sparkleTurn + 0.01f;
        const float index = static_cast<float>(i);
        if (program == 1) {
            a.angle[i] = index * 100.0f;
            a.radius[i] = 5.0f;
        } else {
            a.angle[i] = a.angle[i] + index * 0.05f;
            a.radius[i] = program == 0 ? 5.0f : a.radius[i] + 0.005f;
        }
    }
    if (program == 1) {
        const float A = a.captionA, B = a.captionB;
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -1.0f);
        glColor3f(std::cos(B), std::sin(A), 1.0f - 0.5f * std::cos(A + B));
        glRasterPos2f(0.05f * std::cos(B) - 0.45f, 0.35f * std::sin(A));
        char text[64];
        std::snprintf(text, sizeof text, "Active OpenGL Text With Lumo - %7.2f", static_cast<double>(B));
        glListBase(fontBase - 32);
        glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
        glListBase(0);
        a.captionB = B + 0.051f;
        a.captionA = A + 0.005f;
    }
    glEnable(GL_DEPTH_TEST);
}

// One frame, step by step as its rules give it: mask, reflection, blended floor, real cube, then the schedule.
void ExpectedFrame(ExpectedAnimation& a)
{
    a.count = a.count + 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0, 50, 90, 0, 0, 0, 0, 1, 0);
    const GLfloat light[4] = {0.0f, 60.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    a.spin = a.spin + 0.2f;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xffffffffu);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    a.approach = a.approach + 0.1f;
    if (a.approach > 20.0f)
        a.approach = 20.0f;
    glTranslatef(0.0f, 0.0f, a.approach);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    for (const auto& c : kFloor)
        glVertex3f(c[2], c[3], c[4]);
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 0xffffffffu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glPushMatrix();
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -9.9f, 0.0f);
    glRotatef(a.spin, 0.0f, 1.0f, 0.0f);
    ExpectedCube();
    glPopMatrix();
    glEnable(GL_BLEND);
    const GLfloat material[4] = {1.0f, 1.0f, 1.0f, 0.7f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, material);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[0]);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    for (const auto& c : kFloor) {
        glTexCoord2f(c[0], c[1]);
        glVertex3f(c[2], c[3], c[4]);
    }
    glEnd();
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glPushMatrix();
    glRotatef(a.spin, 0.0f, 1.0f, 0.0f);
    ExpectedCube();
    glPopMatrix();
    glPushMatrix();
    if (a.count == 1000 || a.count == 2000 || a.count == 3000) {
        ResetExpectedSparkles(a);
        a.phase = a.count == 3000 ? 0 : a.count / 1000;
        if (a.count == 3000)
            a.count = 0;
    } else {
        ExpectedSparklePass(a, a.phase);
    }
    glPopMatrix();
}

// One feedback record: its token and its values (a vertex is window x, y, z, w, colour RGBA, texture s, t, r, q).
struct Record {
    int token;
    std::vector<GLfloat> values;
};

// Splits a feedback buffer into its records.
std::vector<Record> ParseFeedback(const std::vector<GLfloat>& buffer, GLint used)
{
    const int vertexFloats = 12;
    std::vector<Record> records;
    GLint at = 0;
    while (at < used) {
        Record record{static_cast<int>(buffer[at++]), {}};
        int floats = 0;
        switch (record.token) {
        case GL_PASS_THROUGH_TOKEN:
            floats = 1;
            break;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            floats = vertexFloats;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            floats = 2 * vertexFloats;
            break;
        case GL_POLYGON_TOKEN:
            floats = static_cast<int>(buffer[at++]) * vertexFloats;
            break;
        default:
            ADD_FAILURE() << "unknown feedback token " << record.token;
            return records;
        }
        record.values.assign(buffer.begin() + at, buffer.begin() + at + floats);
        at += floats;
        records.push_back(record);
    }
    return records;
}

std::string Describe(const Record& record)
{
    std::string text = std::to_string(record.token) + ":";
    for (GLfloat value : record.values) {
        char number[32];
        std::snprintf(number, sizeof number, " %.4f", value);
        text += number;
    }
    return text;
}

// Two contexts on one hidden window: the program's frames draw in one, the frames replayed from the rules in the
// other, each in feedback mode, so that both keep their own state from frame to frame as the demo's context does.
class FrameRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenTestContext(&program));
        expected = wglCreateContext(program.dc);
        ASSERT_NE(expected, nullptr);
        for (HGLRC gl : {program.gl, expected}) {
            ASSERT_TRUE(wglMakeCurrent(program.dc, gl));
            SetDemoProjection();
            PrepareContext();
        }
        approachOffset = -50.0f;
        cubeSpin = 0.0f;
        frameCount = 0;
        sparklePhase = 0;
        sparkleSpin = 0.0f;
        captionPhaseA = 0.0f;
        captionPhaseB = 0.0f;
        ResetSparkles();
        ResetExpectedSparkles(model);
        programFeedback.assign(kFeedbackFloats, 0.0f);
        expectedFeedback.assign(kFeedbackFloats, 0.0f);
    }

    void TearDown() override
    {
        if (expected) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(expected);
        }
        CloseTestContext(&program);
    }

    // The state the set-up leaves that shapes the recorded vertices, with a dim light so that the lit colours
    // follow where the light stands instead of saturating; font lists that record each character and the raster
    // position it is drawn at.
    void PrepareContext()
    {
        glShadeModel(GL_SMOOTH);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const GLfloat dim[4] = {0.01f, 0.02f, 0.03f, 1.0f};
        const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, dim);
        glLightfv(GL_LIGHT0, GL_SPECULAR, none);
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        fontBase = glGenLists(96);
        for (GLuint k = 0; k < 96; ++k) {
            glNewList(fontBase + k, GL_COMPILE);
            glPassThrough(static_cast<GLfloat>(32 + k));
            glBitmap(0, 0, 0, 0, 14, 0, nullptr);
            glEndList();
        }
    }

    // Draws one frame in a context in feedback mode and gives its records.
    std::vector<Record> RecordFrame(HGLRC gl, std::vector<GLfloat>& buffer, void (*draw)(void*), void* data)
    {
        EXPECT_TRUE(wglMakeCurrent(program.dc, gl));
        glFeedbackBuffer(kFeedbackFloats, GL_4D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw(data);
        const GLint used = glRenderMode(GL_RENDER);
        EXPECT_GE(used, 0) << "the feedback buffer overflowed";
        return ParseFeedback(buffer, used);
    }

    TestContext program;
    HGLRC expected = nullptr;
    ExpectedAnimation model;
    std::vector<GLfloat> programFeedback;
    std::vector<GLfloat> expectedFeedback;
};

// The first differing record of two recorded frames, or "" when they agree (window coordinates to a thousandth of
// a pixel, colours and texture coordinates to a millionth).
std::string FirstDifference(const std::vector<Record>& got, const std::vector<Record>& want)
{
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        bool same = got[i].token == want[i].token && got[i].values.size() == want[i].values.size();
        for (size_t k = 0; same && k < got[i].values.size(); ++k) {
            const double tolerance = k % 12 < 4 ? 1e-3 : 1e-6;
            same = std::fabs(got[i].values[k] - want[i].values[k]) <= tolerance;
        }
        if (!same)
            return "record " + std::to_string(i) + "\n  drawn:    " + Describe(got[i]) +
                   "\n  expected: " + Describe(want[i]);
    }
    if (got.size() != want.size())
        return "the frame has " + std::to_string(got.size()) + " records, expected " + std::to_string(want.size());
    return "";
}

TEST_F(FrameRecordTest, WholeFramesDrawWhatTheirStepsGiveAcrossTheSchedule)
{
    struct Checked {
        int frame;            // the n-th frame drawn since the start
        size_t sparkleQuads;  // sparkle quads besides the 2 floors and 12 cube faces: none on a switch frame
        bool caption;         // the fan's caption is drawn
    };
    const Checked checked[] = {
        {1, 20, false}, {1000, 0, false}, {1001, 20, true}, {2001, 20, false}, {3000, 0, false}, {3001, 20, false},
    };
    size_t next = 0;
    for (int frame = 1; frame <= 3001; ++frame) {
        const std::vector<Record> drawn = RecordFrame(
            program.gl, programFeedback, [](void*) { RenderFrame(); }, nullptr);
        const std::vector<Record> want = RecordFrame(
            expected, expectedFeedback, [](void* m) { ExpectedFrame(*static_cast<ExpectedAnimation*>(m)); }, &model);
        if (next == sizeof checked / sizeof checked[0] || frame != checked[next].frame)
            continue;
        const Checked& c = checked[next++];
        SCOPED_TRACE("frame " + std::to_string(frame));
        size_t polygons = 0, characters = 0;
        for (const auto& record : drawn) {
            polygons += record.token == GL_POLYGON_TOKEN;
            characters += record.token == GL_PASS_THROUGH_TOKEN;
        }
        EXPECT_GE(polygons, 2 + 12 + c.sparkleQuads) << "every quad is recorded, clipped or not";
        EXPECT_EQ(characters, c.caption ? 38u : 0u);
        EXPECT_EQ(FirstDifference(drawn, want), "");
    }
    EXPECT_EQ(next, sizeof checked / sizeof checked[0]);
    EXPECT_EQ(frameCount, 1);
    EXPECT_EQ(model.count, 1);
}

}  // namespace
