// test_scene_gl.cpp -- the scene on a real Mesa context: a failed set-up, the state a frame leaves, and what frames show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "scene/caption.h"
#include "scene/frame.h"
#include "scene/setup.h"
#include "scene/sparkles.h"
#include "test_scene_context.h"
#include "textures/texture_load.h"

namespace {

// Drives the scene on a real OpenGL context and checks three things: that a failed set-up changes
// nothing, what state a frame leaves behind, and what the pixels show. The animation lives in
// globals, so the fixture resets them and opens a new context before a test, and a test then calls
// SetUpScene before RenderFrame. Tests pick the part of the schedule they want by writing
// frameCount and sparklePhase directly. Picture tests read the frame back and compare it with a
// second frame, or with positions worked out from the projection.
const double kPixelsPerUnitAtOne = 240.0 / std::tan(22.5 * M_PI / 180.0);  // screen pixels per eye unit at depth 1

// The animation variables that a display-mode switch must keep.
struct Animation {
    float approach;
    float spin;
    int count;
    int phase;
    float sparkleTurn;
    float captionA;
    float captionB;
};

// Copies the animation globals by value, so the result stays valid while later frames change them.
// The orbits of the single sparkles are not part of it; RestoreAnimation resets those instead.
Animation SaveAnimation()
{
    // The values are matched to the fields by position, so this order must follow the declaration
    // order of Animation. Swapping two floats would still compile.
    return {approachOffset, cubeSpin, frameCount, sparklePhase, sparkleSpin, captionPhaseA, captionPhaseB};
}

void RestoreAnimation(const Animation& animation)
{
    approachOffset = animation.approach;
    cubeSpin = animation.spin;
    frameCount = animation.count;
    sparklePhase = animation.phase;
    sparkleSpin = animation.sparkleTurn;
    captionPhaseA = animation.captionA;
    captionPhaseB = animation.captionB;
    ResetSparkles();
}

// The values the animation has when the program starts.
void StartAnimation()
{
    // RestoreAnimation ends with ResetSparkles, so the zeros below have to be written after this
    // call to survive it.
    RestoreAnimation({-50.0f, 0.0f, 0, 0, 0.0f, 0.0f, 0.0f});
    for (Sparkle& sparkle : sparkles)
        sparkle = {0.0f, 0.0f};
}

// Sparkle i counts as reset at angle 0 and radius i * 0.25, so sparkle 3 sits at 0.75. Quarters
// are exact in a float, which is why plain comparison is enough.
bool SparklesAreReset()
{
    for (int i = 0; i < kSparkleCount; ++i)
        if (sparkles[i].orbitAngle != 0.0f || sparkles[i].orbitRadius != static_cast<float>(i) * 0.25f)
            return false;
    return true;
}

std::vector<GLfloat> GetFloats(GLenum name, int count)
{
    // glGetFloatv writes as many values as the name has, up to 16 for a matrix, whatever count
    // says, so the buffer takes the largest case and is cut afterwards. If the query fails nothing
    // is written, and the -99 shows up in the comparison. The count must not exceed 16.
    std::vector<GLfloat> values(16, -99.0f);
    glGetFloatv(name, values.data());
    values.resize(count);
    return values;
}

GLint GetInteger(GLenum name)
{
    // There is room for one value, so this serves only names that return a single integer; a name
    // such as GL_VIEWPORT would write four.
    GLint value = -99;
    glGetIntegerv(name, &value);
    return value;
}

std::vector<GLfloat> GetFrontMaterial(GLenum name, int count)
{
    // A material query returns at most four values, and GL_SHININESS just one. The -99 marks
    // values that OpenGL did not write.
    std::vector<GLfloat> values(4, -99.0f);
    glGetMaterialfv(GL_FRONT, name, values.data());
    values.resize(count);
    return values;
}

// The asset folder is entered once for the whole suite, while the context and the animation are
// made anew for each test, so no OpenGL state or frame count leaks from one test into the next.
class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { assetFolder = EnterAssetFolder(); }
    static void TearDownTestSuite() { LeaveAssetFolder(assetFolder); }

    void SetUp() override
    {
        ASSERT_FALSE(assetFolder.empty()) << "the asset maker did not make the demo's data";
        ASSERT_TRUE(OpenTestContext(&context)) << SDL_GetError();
        StartAnimation();
    }

    void TearDown() override
    {
        // The font's lists belong to the current context, so they go before it is closed. The
        // check covers tests that never built the font or have already deleted it.
        if (glIsList(fontBase))
            DeleteTextFont();
        CloseTestContext(&context);
        SeamReset();
    }

    static std::string assetFolder;
    TestContext context;
};

std::string SceneTest::assetFolder;

TEST_F(SceneTest, SetUpWithoutTheSparkleImageFailsBeforeSettingAnyState)
{
    // An empty working directory makes the image impossible to find, since the assets are looked
    // up relative to it.
    char pattern[] = "/tmp/vz-scene-empty.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    ASSERT_EQ(chdir(pattern), 0);
    SeamScriptBoxAnswers({IDOK, IDOK, IDOK});
    // The result is kept instead of being asserted here, so that the working directory is put back
    // and the temporary folder removed before a failure can end the test. Later tests need the
    // asset folder as the working directory.
    const bool made = SetUpScene();
    ASSERT_EQ(chdir(assetFolder.c_str()), 0);
    rmdir(pattern);
    EXPECT_FALSE(made);
    // These are OpenGL's defaults for a new context: the tests disabled and a clear colour of four
    // zeros. Finding them unchanged shows that the set-up gave up before its first state call.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(GetFloats(GL_COLOR_CLEAR_VALUE, 4), (std::vector<GLfloat>{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(glIsList(1));
}

TEST_F(SceneTest, FirstFrameCountsOneAndRunsTheSwirl)
{
    ASSERT_TRUE(SetUpScene());
    EXPECT_TRUE(RenderFrame());
    EXPECT_EQ(frameCount, 1);
    EXPECT_EQ(cubeSpin, 0.2f);
    EXPECT_EQ(approachOffset, -50.0f + 0.1f);
    EXPECT_EQ(sparklePhase, 0);
    // The expected spin is built by adding 0.01f once per sparkle. A single multiplication could
    // round differently and miss the exact comparison.
    float spin = 0.0f;
    for (int i = 0; i < kSparkleCount; ++i) {
        spin = spin + 0.01f;
        EXPECT_EQ(sparkles[i].orbitRadius, 5.0f) << i;
        EXPECT_EQ(sparkles[i].orbitAngle, static_cast<float>(i) * 0.05f) << i;
    }
    EXPECT_EQ(sparkleSpin, spin);
    EXPECT_TRUE(RenderFrame());
    EXPECT_EQ(cubeSpin, 0.2f + 0.2f);
    // A depth of 1 means that each glPushMatrix in the two frames had its glPopMatrix.
    EXPECT_EQ(GetInteger(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// One row of the end-state table. The frames of countsBefore are drawn in order after a new
// set-up, and the other fields describe the state after the last of them.
struct EndStateCase {
    const char* name;
    std::vector<int> countsBefore;  // frameCount before each frame drawn after the set-up
    bool blend;                     // GL_BLEND at the end of the last frame
    GLenum blendDestination;        // the destination factor then (the source is always GL_SRC_ALPHA)
    bool caption;                   // the last frame drew the caption
};

TEST_F(SceneTest, EachFrameLeavesTheStateTheNextOneStartsFrom)
{
    // Switch frames leave blending off and do not touch the blend function, so the factor tells
    // which frame ran before. After {999} alone it is still the set-up's GL_ONE_MINUS_SRC_ALPHA;
    // after {0, 999} it is the GL_ONE that the sparkle frame left.
    const EndStateCase cases[] = {
        {"sparkle frame", {0}, true, GL_ONE, false},
        {"fan frame", {1000}, true, GL_ONE, true},
        {"switch frame after the set-up", {999}, false, GL_ONE_MINUS_SRC_ALPHA, false},
        {"switch frame after a sparkle frame", {0, 999}, false, GL_ONE, false},
        {"drift frame after a switch frame", {0, 1999, 2000}, true, GL_ONE, false},
    };
    for (const EndStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // State left by one case would decide the result of the next, so each case gets its own
        // context. The font of the case before has been deleted by then, at the end of the loop
        // body.
        CloseTestContext(&context);
        ASSERT_TRUE(OpenTestContext(&context));
        StartAnimation();
        ASSERT_TRUE(SetUpScene());
        for (int count : c.countsBefore) {
            frameCount = count;
            // Writing frameCount alone would leave the phase of an earlier frame, so the matching
            // one is set with it: 999 gives 0, 1000 and 1999 give 1, 2000 gives 2.
            sparklePhase = count < 1000 ? 0 : count < 2000 ? 1 : 2;
            ASSERT_TRUE(RenderFrame());
        }
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(GetInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
        EXPECT_EQ(GetInteger(GL_BLEND_DST), static_cast<GLint>(c.blendDestination));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(GetInteger(GL_DEPTH_FUNC), GL_LEQUAL);
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        GLboolean colourMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
        EXPECT_TRUE(colourMask[0] && colourMask[1] && colourMask[2] && colourMask[3]);
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_TRUE(depthMask);
        const std::vector<GLfloat> material(floorMaterial, floorMaterial + 4);
        EXPECT_EQ(GetFrontMaterial(GL_AMBIENT, 4), material);
        EXPECT_EQ(GetFrontMaterial(GL_DIFFUSE, 4), material);
        EXPECT_EQ(GetFrontMaterial(GL_SPECULAR, 4), material);
        EXPECT_EQ(GetFrontMaterial(GL_SHININESS, 1), (std::vector<GLfloat>{0.0f}));
        EXPECT_EQ(GetFloats(GL_CURRENT_NORMAL, 3), (std::vector<GLfloat>{0.0f, 1.0f, 0.0f}));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(GetInteger(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(GetInteger(GL_MODELVIEW_STACK_DEPTH), 1);
        if (c.caption) {
            // The caption's raster position is lit: white from the light, alpha 0.7 from the floor material, and
            // textured at the last sparkle vertex's coordinate.
            EXPECT_EQ(GetInteger(GL_CURRENT_RASTER_POSITION_VALID), GL_TRUE);
            const std::vector<GLfloat> colour = GetFloats(GL_CURRENT_RASTER_COLOR, 4);
            EXPECT_NEAR(colour[0], 1.0f, 1e-6f);
            EXPECT_NEAR(colour[1], 1.0f, 1e-6f);
            EXPECT_NEAR(colour[2], 1.0f, 1e-6f);
            EXPECT_NEAR(colour[3], 0.7f, 1e-6f);
            EXPECT_EQ(GetFloats(GL_CURRENT_RASTER_TEXTURE_COORDS, 4), (std::vector<GLfloat>{0.0f, 1.0f, 0.0f, 1.0f}));
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        DeleteTextFont();
    }
}

// A screen point in window pixels.
struct Point {
    double x, y;
};

// The convex hull of the points, counter-clockwise.
std::vector<Point> ConvexHull(std::vector<Point> points)
{
    // Sorting by x and then y lets the hull be built in two sweeps: the lower chain from left to
    // right, then the upper chain back from right to left.
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn left. Popping at <= 0 drops right turns as well as points on a
    // straight edge, so no edge of the hull has zero length, which DepthInside divides by.
    auto cross = [](const Point& o, const Point& a, const Point& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Point> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The rightmost point already ends the lower chain, so the sweep starts one before it. The
    // limit k + 1 keeps that chain from being popped: with three lower points, popping starts only
    // once the hull holds four.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The upper sweep ends on the point the lower one began with, so the last entry is a duplicate
    // and is dropped.
    hull.resize(k - 1);
    return hull;
}

// The signed distance of a point inside a counter-clockwise convex polygon from its nearest edge (negative outside).
double DepthInside(const std::vector<Point>& hull, Point p)
{
    // Each cross product divided by the edge length is the distance to that edge's line, positive
    // on the left, and the smallest one wins. In a square from 0 to 10, (3, 5) gives 3 and (-4, 5)
    // gives -4. Beyond a corner the true distance can be larger than the size of the result: (-3,
    // -3) gives -3.
    double depth = 1e9;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Point& a = hull[i];
        const Point& b = hull[(i + 1) % hull.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        depth = std::min(depth, ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length);
    }
    return depth;
}

// The eight corners of a cube turned by spin degrees, mirrored or not, on screen under the projection given.
std::vector<Point> CubeOnScreen(const GLdouble projection[16], float spin, float approach, bool mirrored)
{
    // The matrix passed in already holds the view as well as the projection, so the modelview
    // given to gluProject is the identity.
    const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const GLint viewport[4] = {0, 0, kTestWidth, kTestHeight};
    const double turn = spin * M_PI / 180.0;
    std::vector<Point> corners;
    for (double x : {-10.0, 10.0})
        for (double y : {10.0, 30.0})
            for (double z : {-10.0, 10.0}) {
                double worldX = x * std::cos(turn) + z * std::sin(turn);
                // The approach is added after the turn, so the cube spins about its own vertical
                // axis and not about the world's origin.
                double worldZ = -x * std::sin(turn) + z * std::cos(turn) + approach;
                // The mirror image is flipped and raised by 9.9, so heights 10 to 30 become -0.1
                // to -20.1, just under the floor plane.
                double worldY = mirrored ? -(y - 9.9) : y;
                GLdouble screen[3];
                gluProject(worldX, worldY, worldZ, identity, projection, viewport, &screen[0], &screen[1], &screen[2]);
                corners.push_back({screen[0], screen[1]});
            }
    return ConvexHull(corners);
}

// Makes the projection show the world from another eye, though the frame sets the demo's view on the modelview.
void LookFromElsewhere(const GLdouble eye[3], const GLdouble centre[3], GLdouble worldToScreen[16])
{
    GLdouble view[16];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // This has to be the same view that the frame sets, because its inverse must cancel the
    // frame's own one exactly.
    gluLookAt(0.0, 50.0, 90.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glGetDoublev(GL_MODELVIEW_MATRIX, view);
    glPopMatrix();
    // The view is a rotation and a move, so its inverse is the transposed rotation with the move
    // turned back and negated. Matrices are stored by columns, which puts the move in elements 12
    // to 14.
    GLdouble inverse[16] = {0};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            inverse[c * 4 + r] = view[r * 4 + c];
        inverse[12 + r] = -(view[r * 4 + 0] * view[12] + view[r * 4 + 1] * view[13] + view[r * 4 + 2] * view[14]);
    }
    inverse[15] = 1.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, kTestWidth / 480.0, 0.1f, 500.0);
    gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0.0, 1.0, 0.0);
    // Read before the inverse is multiplied in: this is the plain world-to-screen matrix that
    // CubeOnScreen needs. The projection then becomes P * newView * inverse(demoView), and the
    // demo's view on the modelview cancels the last factor.
    glGetDoublev(GL_PROJECTION_MATRIX, worldToScreen);
    glMultMatrixd(inverse);
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(SceneTest, ReflectionNeverShowsOutsideTheFloor)
{
    ASSERT_TRUE(SetUpScene());
    ASSERT_TRUE(RenderFrame());
    // Seen from low down in front of the floor, the mirrored cube hangs below the floor's front edge.
    const GLdouble eye[3] = {0.0, 3.0, 160.0};
    const GLdouble centre[3] = {0.0, -8.0, 20.0};
    GLdouble worldToScreen[16];
    LookFromElsewhere(eye, centre, worldToScreen);
    approachOffset = 19.95f;
    cubeSpin = 30.0f;
    // Count 999 gives a switch frame, which draws neither sparkles nor caption, so neither can
    // light a pixel outside the floor.
    frameCount = 999;
    ASSERT_TRUE(RenderFrame());
    const std::vector<uint8_t> colour = ReadColour();
    const std::vector<uint8_t> stencil = ReadStencil();
    const std::vector<Point> mirrored = CubeOnScreen(worldToScreen, cubeSpin, approachOffset, true);
    const std::vector<Point> real = CubeOnScreen(worldToScreen, cubeSpin, approachOffset, false);
    int outside = 0, lit = 0, floorPixels = 0;
    for (int y = 0; y < kTestHeight; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * kTestWidth + x;
            floorPixels += stencil[at] == 1;
            const Point p = {x + 0.5, y + 0.5};
            // What remains is off the floor, at least 2 pixels inside the mirrored outline and at
            // least 2 outside the real cube, which may rightly light pixels there. The margins
            // keep edge pixels from deciding the result.
            if (stencil[at] != 0 || DepthInside(mirrored, p) < 2.0 || DepthInside(real, p) > -2.0)
                continue;
            ++outside;
            lit += colour[3 * at] != 0 || colour[3 * at + 1] != 0 || colour[3 * at + 2] != 0;
        }
    // These two counts guard against an empty check: without a drawn floor, or with no pixels to
    // look at, the test for lit pixels would pass without proving anything.
    EXPECT_GT(floorPixels, 1000);
    ASSERT_GT(outside, 5000) << "the mirrored cube should reach well beyond the floor from this eye";
    EXPECT_EQ(lit, 0) << "of " << outside << " pixels of the mirrored cube outside the floor";
}

// Whether two pictures agree in the lower corners, on the floor and clear of the cube and the sparkles.
bool CornersAgree(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Two blocks of 100 by 60 pixels are compared, one at each end of the lowest rows, and a
    // single differing channel is enough to fail.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            if (x >= 100 && x < kTestWidth - 100)
                continue;
            const size_t at = 3 * (static_cast<size_t>(y) * kTestWidth + x);
            if (a[at] != b[at] || a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2])
                return false;
        }
    return true;
}

TEST_F(SceneTest, GroupGlidesInAndStandsStillFromFrame701)
{
    ASSERT_TRUE(SetUpScene());
    std::vector<uint8_t> previous;
    // From -50 to 20 in steps of 0.1 takes 700 frames, so pictures 690 and 691 still differ while
    // 701 and 702 match. All frames have to be drawn because the offset builds up from one to the
    // next.
    for (int frame = 1; frame <= 702; ++frame) {
        ASSERT_TRUE(RenderFrame());
        if (frame == 690 || frame == 701)
            previous = ReadColour();
        if (frame == 691) {
            EXPECT_FALSE(CornersAgree(previous, ReadColour())) << "the floor still glides at frame 691";
            EXPECT_LT(approachOffset, 20.0f);
        }
        if (frame == 702) {
            EXPECT_TRUE(CornersAgree(previous, ReadColour())) << "the floor stands still from frame 701";
            EXPECT_EQ(approachOffset, 20.0f);
        }
    }
}

// The four pictures of the first pass after a reset, each drawn from the same animation and OpenGL state.
struct FirstPasses {
    std::vector<uint8_t> none, swirl, fan, drift;
};

FirstPasses DrawFirstPasses()
{
    FirstPasses pictures;
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // pictures cannot do.
    EXPECT_TRUE(SetUpScene());
    // A sparkle frame and then a switch frame: from here every frame starts with blending off, the additive
    // blend function and the floor material.
    RenderFrame();
    frameCount = 999;
    RenderFrame();
    // The fan's caption then starts at the bottom of its swing, over the black below the distant floor.
    captionPhaseA = -1.5707964f;
    // Saved after the caption phase is set, so that each restore brings that phase back too.
    const Animation start = SaveAnimation();
    auto draw = [&start](int countBefore, int phase) {
        RestoreAnimation(start);
        frameCount = countBefore;
        sparklePhase = phase;
        RenderFrame();
        std::vector<uint8_t> picture = ReadColour();
        // The picture is already read, so this second frame serves only the state: it is a switch
        // frame and turns blending off again. Without it the next picture would start from what a
        // sparkle frame leaves.
        RestoreAnimation(start);
        frameCount = 999;
        RenderFrame();
        return picture;
    };
    // Count 1999 gives a switch frame, so this picture holds the floor and the cube without
    // sparkles and serves as the base for the sparkles' light.
    pictures.none = draw(1999, 1);
    pictures.swirl = draw(0, 0);
    pictures.fan = draw(1000, 1);
    pictures.drift = draw(2000, 2);
    return pictures;
}

// Where one picture is brighter than another: count, bounds, and whether it is ever darker.
struct Difference {
    int brighter = 0;
    int darker = 0;
    // The bounds start inverted, so the first brighter pixel sets all four; when none is found,
    // right stays below left.
    int left = kTestWidth, right = -1, bottom = kTestHeight, top = -1;
};

// A pixel counts as brighter if any channel rises and as darker if any falls, so one pixel can add
// to both counts. The bounds follow the brighter pixels alone.
Difference Compare(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& base)
{
    Difference d;
    for (int y = 0; y < kTestHeight; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            const size_t at = 3 * (static_cast<size_t>(y) * kTestWidth + x);
            bool up = false, down = false;
            for (int c = 0; c < 3; ++c) {
                up |= picture[at + c] > base[at + c];
                down |= picture[at + c] < base[at + c];
            }
            d.darker += down;
            if (up) {
                ++d.brighter;
                d.left = std::min(d.left, x);
                d.right = std::max(d.right, x);
                d.bottom = std::min(d.bottom, y);
                d.top = std::max(d.top, y);
            }
        }
    return d;
}

TEST_F(SceneTest, FirstPassAfterAResetLiesOnALineToTheRightAndAddsLight)
{
    const FirstPasses pictures = DrawFirstPasses();
    const Difference sparkleLight = Compare(pictures.swirl, pictures.none);
    // About 579.4 / 15 = 38.6 pixels, which makes the reach about 56.6. The first square is
    // centred at x = 320 and the last at radius 4.75, about 183.5 pixels further right. The left
    // edge must therefore fall between 263.4 and 300.7, and the right edge between 522.8 and
    // 560.1.
    const double unit = kPixelsPerUnitAtOne / 15.0;    // pixels per unit at the sparkles' depth
    const double reach = std::sqrt(2.0) * unit + 2.0;  // a square's corner from its centre, and a pixel to spare
    EXPECT_EQ(sparkleLight.darker, 0) << "the sparkles darken what lies under them";
    EXPECT_GT(sparkleLight.brighter, 2000);
    EXPECT_GE(sparkleLight.left, 320 - reach);
    EXPECT_LE(sparkleLight.left, 320 - unit * 0.5);
    EXPECT_LE(sparkleLight.right, 320 + 4.75 * unit + reach);
    EXPECT_GE(sparkleLight.right, 320 + 4.75 * unit + unit * 0.5);
    EXPECT_GE(sparkleLight.bottom, 240 - reach);
    EXPECT_LE(sparkleLight.top, 240 + reach);
}

// How many pixels the caption's first text covers when drawn plainly, white on black.
int CaptionGlyphPixels()
{
    // Lighting, texture and blending would all change the glyphs' colour, so they go off first.
    // Only the projection is put back at the end, so call this once the pictures to compare have
    // been taken.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kTestWidth, 0, kTestHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The raster position takes over the current colour when it is set, so the colour has to come
    // before glRasterPos2i.
    glColor3f(1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2i(10, 100);
    PrintText("Active OpenGL Text With Lumo -    0.00");
    const std::vector<uint8_t> picture = ReadColour();
    int lit = 0;
    for (size_t at = 0; at < picture.size(); at += 3)
        lit += picture[at] != 0;
    SetDemoProjection();
    return lit;
}

TEST_F(SceneTest, OnlyTheFanDrawsTheCaption)
{
    const FirstPasses pictures = DrawFirstPasses();
    // Both pictures draw the same first pass of sparkles from the same animation, so what differs
    // is the caption.
    const Difference caption = Compare(pictures.fan, pictures.swirl);
    EXPECT_EQ(caption.darker, 0);
    ASSERT_GT(caption.brighter, 300) << "the caption does not show";
    // The line starts at x = -0.4 one unit in front of the eye, 0.35 below the middle, and runs 38 characters.
    const double startX = 320.0 - 0.4 * kPixelsPerUnitAtOne;
    const double baseline = 240.0 - 0.35 * kPixelsPerUnitAtOne;
    EXPECT_GE(caption.left, startX - 2);
    EXPECT_LE(caption.left, startX + 4);
    EXPECT_GE(caption.right, startX + 30 * 12);
    EXPECT_LE(caption.right, kTestWidth - 1);
    EXPECT_GE(caption.bottom, baseline - 10);
    EXPECT_LE(caption.top, baseline + 24);
    // Every glyph pixel adds 0.7 of white: the lit raster colour, times the sparkle image's white corner texels.
    int added = 0;
    for (size_t at = 0; at < pictures.fan.size(); at += 3) {
        bool white = true;
        for (int c = 0; c < 3; ++c) {
            const int gain = pictures.fan[at + c] - pictures.swirl[at + c];
            // 0.7 of 255 is 178.5, and the range allows about 8 steps either way for rounding and
            // filtering.
            white &= gain >= 170 && gain <= 187;
        }
        added += white;
    }
    const int glyphPixels = CaptionGlyphPixels();
    EXPECT_GT(glyphPixels, 1000);
    // A tenth of the glyph pixels may fall short, for instance where the picture below is already
    // brighter than 85 and the sum is cut off at 255 before gaining 170.
    EXPECT_GE(added, glyphPixels * 9 / 10) << "of " << glyphPixels << " glyph pixels";
    EXPECT_LE(caption.brighter, glyphPixels);
    EXPECT_EQ(Compare(pictures.drift, pictures.swirl).brighter, 0);
    EXPECT_EQ(Compare(pictures.drift, pictures.swirl).darker, 0);
}

TEST_F(SceneTest, DisplaySwitchKeepsTheAnimationAndRebuildsTheContext)
{
    ASSERT_TRUE(SetUpScene());
    RestoreAnimation({20.0f, 281.4f, 1400, 1, 1234.5f, 2.0f, 20.4f});
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(RenderFrame());
    const Animation before = SaveAnimation();

    // Closing the context and opening another stands for the mode switch. The font goes first,
    // while the context that owns its lists is still current.
    DeleteTextFont();
    CloseTestContext(&context);
    ASSERT_TRUE(OpenTestContext(&context));
    ASSERT_TRUE(SetUpScene());
    const Animation after = SaveAnimation();
    EXPECT_EQ(after.count, 1403);
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.phase, before.phase);
    EXPECT_EQ(after.approach, before.approach);
    EXPECT_EQ(after.spin, before.spin);
    EXPECT_EQ(after.sparkleTurn, before.sparkleTurn);
    EXPECT_EQ(after.captionA, before.captionA);
    EXPECT_EQ(after.captionB, before.captionB);
    EXPECT_TRUE(SparklesAreReset());
    EXPECT_TRUE(glIsTexture(sparkleTexture));
    EXPECT_TRUE(glIsTexture(sceneTextures[0]));
    EXPECT_TRUE(glIsTexture(sceneTextures[1]));
    for (GLuint k = 0; k < 96; ++k)
        EXPECT_TRUE(glIsList(fontBase + k)) << k;

    // The next frame goes on with the fan and draws its caption with the new context's lists.
    GLfloat place[2];
    // The place is worked out before the frame, because RenderFrame draws the caption at the
    // current phases and then advances them.
    CaptionPlace(captionPhaseA, captionPhaseB, place);
    ASSERT_TRUE(RenderFrame());
    EXPECT_EQ(frameCount, 1404);
    EXPECT_EQ(captionPhaseB, before.captionB + 0.051f);
    const std::vector<GLfloat> raster = GetFloats(GL_CURRENT_RASTER_POSITION, 2);
    // Each glyph moves the raster position on, so after 38 characters it must lie more than 380
    // pixels right of the start. OpenGL ignores calls to lists that do not exist, and the position
    // would then not move at all.
    EXPECT_GT(raster[0] - (320.0 + place[0] * kPixelsPerUnitAtOne), 38 * 10.0) << "the caption did not advance";
}

}  // namespace
