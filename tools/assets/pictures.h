// pictures.h -- the texture painter: the frosted floor, the wrapped present and the sparkle, drawn procedurally.
#pragma once

#include "bmp_writer.h"

// The floor: 256 x 256 frosted ice tiles set in snow, of middle brightness, seamless when repeated.
RgbPicture PaintFloor();

// The cube: 256 x 256 red wrapping paper with gold stars, a gold ribbon crossing the face and a bow, in palette colours.
IndexedPicture PaintPresent();

// The sparkle: 64 x 64 star glow, white to gold, black at its border except for four bright corner pixels.
RgbPicture PaintSparkle();
