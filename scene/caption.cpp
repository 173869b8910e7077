// caption.cpp -- the caption line and its font lists (placeholder until the scene lands).
#include "scene/caption.h"

// Deletes the font lists; none are made yet.
void DeleteTextFont() {}
