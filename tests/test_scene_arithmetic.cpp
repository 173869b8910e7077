// test_scene_arithmetic.cpp -- the scene's arithmetic without OpenGL: schedule, glide, sparkle programs, caption values.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/caption.h"
#include "scene/frame.h"
#include "scene/sparkles.h"

namespace {

// Puts every sparkle somewhere a reset would have to undo.
void ScrambleSparkles()
{
    for (int i = 0; i < kSparkleCount; ++i) {
        // Neither value can pass for a reset one: sparkle 0 gets radius 77 and angle -33 where a
        // reset gives 0 and 0, and sparkle 19 gets 96 and -52 where it gives 4.75 and 0.
        sparkles[i].orbitRadius = 77.0f + i;
        sparkles[i].orbitAngle = -33.0f - i;
    }
}

// True only when every sparkle has angle 0 and a radius of a quarter of its index. Exact
// comparison is sound here, since multiples of 0.25 this small have no rounding in a float.
bool SparklesAreReset()
{
    for (int i = 0; i < kSparkleCount; ++i)
        if (sparkles[i].orbitAngle != 0.0f || sparkles[i].orbitRadius != static_cast<float>(i) * 0.25f)
            return false;
    return true;
}

// One row of the schedule table: the globals before a frame, and what ScheduleSparkles must return
// and leave in them. A null program marks a switch frame, which runs no sparkle program, moves to
// another phase and resets the sparkles.
struct ScheduleCase {
    int countBefore;         // frameCount before the frame is counted
    int phase;               // sparklePhase at that time
    SparkleProgram program;  // the program the frame runs, or none
    int phaseAfter;          // sparklePhase afterwards
    int countAfter;          // frameCount afterwards
    bool reset;              // the sparkles are reset
};

TEST(Schedule, EachCountGivesItsProgramOrSwitch)
{
    const ScheduleCase cases[] = {
        {0, 0, DrawSparklesSwirl, 0, 1, false},
        {998, 0, DrawSparklesSwirl, 0, 999, false},
        {999, 0, nullptr, 1, 1000, true},
        {1000, 1, DrawSparklesFan, 1, 1001, false},
        {1998, 1, DrawSparklesFan, 1, 1999, false},
        {1999, 1, nullptr, 2, 2000, true},
        {2000, 2, DrawSparklesDrift, 2, 2001, false},
        {2998, 2, DrawSparklesDrift, 2, 2999, false},
        {2999, 2, nullptr, 0, 0, true},
        // The count, not the phase, decides a switch frame.
        {999, 2, nullptr, 1, 1000, true},
        {2999, 0, nullptr, 0, 0, true},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.countBefore + 1) + " phase " + std::to_string(c.phase));
        // Needed for each row, because an earlier switch row may have left the sparkles reset, and
        // a row expecting no reset would then fail.
        ScrambleSparkles();
        // The caller counts the frame before asking for its program, so the row with 999 tests the
        // call that sees 1000. At 3000 the call itself puts the count back to 0.
        frameCount = c.countBefore + 1;
        sparklePhase = c.phase;
        EXPECT_EQ(ScheduleSparkles(), c.program);
        EXPECT_EQ(sparklePhase, c.phaseAfter);
        EXPECT_EQ(frameCount, c.countAfter);
        EXPECT_EQ(SparklesAreReset(), c.reset);
    }
}

TEST(Schedule, TwoCyclesRunTheSameProgramsOnTheSameFrames)
{
    frameCount = 0;
    sparklePhase = 0;
    // Two full cycles of 3000 frames and one frame more, to see the second wrap as well. The phase
    // is set only once, before the loop, so each switch has to carry it on correctly.
    for (int frame = 1; frame <= 6001; ++frame) {
        frameCount = frameCount + 1;
        // Counts run from 1 to 3000: frame 3000 gives 2999 % 3000 + 1 = 3000, and frame 3001 gives
        // 1, matching a count that was zeroed on frame 3000 and then raised again.
        const int inCycle = (frame - 1) % 3000 + 1;
        ASSERT_EQ(frameCount, inCycle) << "frame " << frame;
        SparkleProgram expected = inCycle < 1000    ? DrawSparklesSwirl
                                  : inCycle == 1000 ? nullptr
                                  : inCycle < 2000  ? DrawSparklesFan
                                  : inCycle == 2000 ? nullptr
                                  : inCycle < 3000  ? DrawSparklesDrift
                                                    : nullptr;
        ASSERT_EQ(ScheduleSparkles(), expected) << "frame " << frame;
    }
    EXPECT_EQ(frameCount, 1);
    EXPECT_EQ(sparklePhase, 0);
}

TEST(Approach, GlidesInSinglePrecisionAndHoldsAtTwenty)
{
    float offset = -50.0f;
    offset = StepApproach(offset);
    EXPECT_EQ(offset, -49.9f);
    for (int frame = 2; frame <= 700; ++frame)
        offset = StepApproach(offset);
    // After 700 steps of 0.1 from -50, exact arithmetic would stand at 20. Rounding at each
    // single-precision step leaves the sum just short, so a change to double or to a closed
    // formula would show here.
    EXPECT_NEAR(offset, 19.99985f, 2e-6f);
    EXPECT_LT(offset, 20.0f);
    // Step 701 would overshoot to about 20.09985 if nothing held it; the result must be exactly 20
    // and stay there.
    offset = StepApproach(offset);
    EXPECT_EQ(offset, 20.0f);
    for (int frame = 702; frame <= 2000; ++frame) {
        offset = StepApproach(offset);
        ASSERT_EQ(offset, 20.0f) << "frame " << frame;
    }
}

TEST(Sparkles, ResetPutsThemOnTheLineWithRadiiRoundedOnce)
{
    const float spin = 123.25f;
    sparkleSpin = spin;
    ScrambleSparkles();
    ResetSparkles();
    for (int i = 0; i < kSparkleCount; ++i) {
        EXPECT_EQ(sparkles[i].orbitAngle, 0.0f) << i;
        EXPECT_EQ(sparkles[i].orbitRadius, static_cast<float>(i) * 0.25f) << i;
    }
    EXPECT_EQ(sparkles[13].orbitRadius, 3.25f);
    // The spin is not part of the reset: it keeps the value set before the call.
    EXPECT_EQ(sparkleSpin, spin);
}

// Applies one step of a program to all twenty sparkles, as a pass does after drawing each.
void MoveAll(void (*move)(int))
{
    for (int i = 0; i < kSparkleCount; ++i)
        move(i);
}

TEST(Sparkles, SwirlTurnsEachAtItsOwnRateOnTheCircleOfFive)
{
    // The angles accumulate from pass to pass, so the expected sums hold only from a fresh reset.
    ResetSparkles();
    const int passes = 5;
    for (int pass = 0; pass < passes; ++pass)
        MoveAll(MoveSparkleSwirl);
    for (int i = 0; i < kSparkleCount; ++i) {
        EXPECT_EQ(sparkles[i].orbitRadius, 5.0f) << i;
        // Sparkle i turns by i * 0.05 a pass, so sparkle 19 stands at 5 * 0.95 = 4.75 after five.
        // The tolerance covers the rounding of repeated float additions.
        EXPECT_NEAR(sparkles[i].orbitAngle, passes * i * 0.05, 1e-5) << i;
    }
    EXPECT_EQ(sparkles[0].orbitAngle, 0.0f);
    EXPECT_NEAR(sparkles[19].orbitAngle, passes * 0.95, 1e-5);
}

TEST(Sparkles, FanStandsOnEighteenPlacesWithTheLastTwoOnTheFirstTwo)
{
    ResetSparkles();
    // Repeated passes show that this program sets the angle outright instead of adding to it: the
    // values are the same after the third pass as after the first.
    for (int pass = 0; pass < 3; ++pass) {
        MoveAll(MoveSparkleFan);
        for (int i = 0; i < kSparkleCount; ++i) {
            EXPECT_EQ(sparkles[i].orbitRadius, 5.0f);
            EXPECT_EQ(sparkles[i].orbitAngle, i * 100.0f);
        }
    }
    // Positions 20 degrees apart; 18 and 19 fall on 0 and 1, five turns on.
    for (int i = 0; i < kSparkleCount; ++i) {
        // Steps of 100 degrees reach every multiple of 20 within a turn: sparkle 4 at 400 lands on
        // 40. Sparkle 18 at 1800 is back on 0, and sparkle 19 at 1900 on 100, the place of sparkle
        // 1.
        const double degrees = std::fmod(sparkles[i].orbitAngle, 360.0);
        EXPECT_EQ(std::fmod(degrees, 20.0), 0.0) << i;
    }
    EXPECT_EQ(std::fmod(sparkles[18].orbitAngle, 360.0f), sparkles[0].orbitAngle);
    EXPECT_EQ(std::fmod(sparkles[19].orbitAngle, 360.0f), sparkles[1].orbitAngle);
}

TEST(Sparkles, DriftSpiralsOutwardsByHalfAHundredthEachPass)
{
    ResetSparkles();
    float radius[kSparkleCount];
    for (int i = 0; i < kSparkleCount; ++i)
        radius[i] = static_cast<float>(i) * 0.25f;
    // As many passes as the schedule gives this program frames in a cycle, counts 2001 to 2999.
    for (int pass = 1; pass <= 999; ++pass) {
        MoveAll(MoveSparkleDrift);
        // The expected radii are built by the same float additions, so they round alike and can be
        // compared exactly; i * 0.25 + pass * 0.005 would drift away from them.
        for (int i = 0; i < kSparkleCount; ++i)
            radius[i] = radius[i] + 0.005f;
        if (pass == 1 || pass == 10 || pass == 999) {
            for (int i = 0; i < kSparkleCount; ++i)
                ASSERT_EQ(sparkles[i].orbitRadius, radius[i]) << "pass " << pass << " sparkle " << i;
        }
    }
    EXPECT_NEAR(sparkles[19].orbitRadius, 9.745f, 1e-3f);
    EXPECT_EQ(sparkles[0].orbitAngle, 0.0f);
    // The angle is not wrapped at 360: sparkle 19 ends near 949.05. The wider tolerance allows for
    // the error gathered over 999 additions.
    EXPECT_NEAR(sparkles[19].orbitAngle, 999 * 0.95, 0.05);
}

TEST(Caption, FirstColourAndPlace)
{
    GLfloat colour[3];
    GLfloat place[2];
    CaptionColour(0.0f, 0.0f, colour);
    CaptionPlace(0.0f, 0.0f, place);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.5f);
    EXPECT_NEAR(place[0], -0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(place[1], 0.0f);
}

TEST(Caption, ColourAndPlaceFollowThePhases)
{
    // The two phases differ in each pair, so swapped arguments would show. The second pair, a
    // quarter and a half turn in radians, drives red to -1 and green to 1, which also shows that
    // negative colour values are passed on unclamped.
    struct {
        float a, b;
    } const phases[] = {{0.5f, 0.25f}, {1.5707964f, 3.1415927f}, {4.995f, 50.95f}};
    for (const auto& p : phases) {
        GLfloat colour[3];
        GLfloat place[2];
        CaptionColour(p.a, p.b, colour);
        CaptionPlace(p.a, p.b, place);
        EXPECT_NEAR(colour[0], std::cos(p.b), 1e-6);
        EXPECT_NEAR(colour[1], std::sin(p.a), 1e-6);
        // The phases are added in float before widening, so the sum carries single-precision
        // rounding. Blue swings around 1 between 0.5 and 1.5.
        EXPECT_NEAR(colour[2], 1.0 - 0.5 * std::cos(static_cast<double>(p.a + p.b)), 1e-6);
        EXPECT_NEAR(place[0], 0.05 * std::cos(p.b) - 0.45, 1e-6);
        EXPECT_NEAR(place[1], 0.35 * std::sin(p.a), 1e-6);
    }
}

}  // namespace
