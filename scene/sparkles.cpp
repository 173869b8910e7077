// sparkles.cpp -- the sparkles: their reset, the shared drawing pass and the swirl, fan and drift programs.
#include "scene/sparkles.h"

#include <GL/gl.h>

#include "scene/caption.h"
#include "textures/texture_load.h"

Sparkle sparkles[kSparkleCount];
static const float viewZoom = -15.0f;  // depth of the sparkle field in front of the eye
static const float viewTilt = 90.0f;   // tilt that lays the sparkles' circle across the line of sight
float sparkleSpin = 0.0f;

void ResetSparkles()
{
    for (int i = 0; i < kSparkleCount; ++i) {
        sparkles[i].orbitAngle = 0.0f;
        sparkles[i].orbitRadius = static_cast<float>(i * 0.05 * 5.0);
    }
}

void MoveSparkleSwirl(int i)
{
    sparkles[i].orbitAngle = sparkles[i].orbitAngle + static_cast<float>(i) * 0.05f;
    sparkles[i].orbitRadius = 5.0f;
}

void MoveSparkleFan(int i)
{
    sparkles[i].orbitAngle = static_cast<float>(i) * 100.0f;
    sparkles[i].orbitRadius = 5.0f;
}

void MoveSparkleDrift(int i)
{
    sparkles[i].orbitAngle = sparkles[i].orbitAngle + static_cast<float>(i) * 0.05f;
    sparkles[i].orbitRadius = sparkles[i].orbitRadius + 0.005f;
}

// Draws every sparkle facing the viewer, added to the picture, and moves it after drawing it; the fan adds the caption.
static void DrawSparklePass(void (*moveSparkle)(int), bool withCaption)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, sparkleTexture);
    for (int i = 0; i < kSparkleCount; ++i) {
        const float angle = sparkles[i].orbitAngle;
        const float radius = sparkles[i].orbitRadius;
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, viewZoom);
        glRotatef(viewTilt, 1.0f, 0.0f, 0.0f);
        glRotatef(angle, 0.0f, 1.0f, 0.0f);
        glTranslatef(radius, 0.0f, 0.0f);
        glRotatef(-angle, 0.0f, 1.0f, 0.0f);
        glRotatef(-viewTilt, 1.0f, 0.0f, 0.0f);
        glRotatef(sparkleSpin, 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(-1.0f, -1.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(1.0f, -1.0f, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(1.0f, 1.0f, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(-1.0f, 1.0f, 0.0f);
        glEnd();
        sparkleSpin = sparkleSpin + 0.01f;
        moveSparkle(i);
    }
    if (withCaption)
        DrawCaption();
    glEnable(GL_DEPTH_TEST);
}

void DrawSparklesSwirl() { DrawSparklePass(MoveSparkleSwirl, false); }

void DrawSparklesFan() { DrawSparklePass(MoveSparkleFan, true); }

void DrawSparklesDrift() { DrawSparklePass(MoveSparkleDrift, false); }
