// pictures.cpp -- the texture painter: the frosted floor, the wrapped present and the sparkle, drawn procedurally.
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

static const double kPi = 3.14159265358979323846;

// Returns a repeatable pseudo-random value in [0, 1) for a lattice point and a seed.
static double Hash(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0;
}

// Smooth value noise on a lattice of `cell` pixels that repeats every `period` pixels.
static double ValueNoise(double x, double y, int cell, int period, uint32_t seed)
{
    int cells = period / cell;
    double fx = x / cell, fy = y / cell;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal noise in [0, 1): octaves of value noise from `cell` pixels down to 2, repeating every `period` pixels.
static double FractalNoise(double x, double y, int cell, int period, uint32_t seed)
{
    double sum = 0.0, weight = 0.0, amplitude = 1.0;
    for (int c = cell; c >= 2; c /= 2, amplitude *= 0.55) {
        sum += amplitude * ValueNoise(x, y, c, period, seed + c);
        weight += amplitude;
    }
    return sum / weight;
}

// Hermite step from 0 at edge0 to 1 at edge1.
static double SmoothStep(double edge0, double edge1, double x)
{
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Stores a colour given as floats into a true-colour picture.
static void SetPixel(RgbPicture& picture, int x, int y, double r, double g, double b)
{
    uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    p[0] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0, 1.0) * 255.0));
    p[1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.0, 1.0) * 255.0));
    p[2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.0, 1.0) * 255.0));
}

RgbPicture PaintFloor()
{
    const int size = 256, tile = 32;
    RgbPicture picture{size, size, std::vector<uint8_t>(size * size * 3)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int tx = x / tile, ty = y / tile;
            double u = (x % tile + 0.5) / tile, v = (y % tile + 0.5) / tile;
            double tint = Hash(tx, ty, 7) - 0.5;
            double frost = FractalNoise(x, y, 32, size, 11);
            double cloud = FractalNoise(x, y, 64, size, 13);
            // Frost grows in fine veins: ridges of noise, brightest where the noise crosses its middle.
            double veins = std::pow(1 - std::fabs(2 * FractalNoise(x, y, 16, size, 17) - 1), 6.0);
            double hair = std::pow(1 - std::fabs(2 * ValueNoise(x, y, 4, size, 19) - 1), 8.0);
            double glint = Hash(x, y, 31) > 0.988 ? 0.22 * Hash(x, y, 37) : 0.0;
            // Ice: a cool grey-blue, each tile a touch lighter or darker, clouded and veined with white frost.
            double ice = 0.38 + 0.07 * tint + 0.16 * (frost - 0.5) + 0.10 * (cloud - 0.5);
            double white = std::clamp(0.30 * veins + 0.12 * hair * cloud + glint, 0.0, 1.0);
            double r = ice * 0.84, g = ice * 0.98, b = ice * 1.10 + 0.03;
            r += (0.92 - r) * white;
            g += (0.96 - g) * white;
            b += (1.00 - b) * white;
            // Each tile is bevelled: lit along its top and left edges, shaded along its bottom and right.
            double edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
            double nearest = edge == u || edge == 1 - v ? 1.0 : -1.0;
            double bevel = (1 - SmoothStep(0.03, 0.12, edge)) * nearest;
            r += 0.10 * bevel;
            g += 0.10 * bevel;
            b += 0.10 * bevel;
            // Snow lies in the joints between the tiles.
            double joint = 1 - SmoothStep(0.0, 0.035 + 0.03 * FractalNoise(x, y, 16, size, 43), edge);
            double snow = 0.78 + 0.12 * (FractalNoise(x, y, 8, size, 41) - 0.5);
            r = r + (snow * 0.95 - r) * joint;
            g = g + (snow * 0.97 - g) * joint;
            b = b + (snow * 1.0 - b) * joint;
            SetPixel(picture, x, y, r, g, b);
        }
    }
    return picture;
}

// Palette ramps of the present: dark to light shades of each material.
enum PresentRamp { kPaperRamp = 0, kGoldRamp = 96, kShadowRamp = 192, kRampEnd = 256 };

// Fills a ramp of the palette from one colour to another through a middle one.
static void FillRamp(std::vector<uint32_t>& palette, int first, int count, const double dark[3], const double mid[3],
                     const double light[3])
{
    for (int i = 0; i < count; ++i) {
        double t = i / double(count - 1);
        uint32_t colour = 0;
        for (int c = 0; c < 3; ++c) {
            double v = t < 0.5 ? dark[c] + (mid[c] - dark[c]) * t * 2 : mid[c] + (light[c] - mid[c]) * (t - 0.5) * 2;
            colour = (colour << 8) | static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
        }
        palette[first + i] = colour;
    }
}

// Returns the palette index of a material ramp at a shade from 0 (dark) to 1 (light).
static uint8_t Shade(int ramp, int count, double shade)
{
    return static_cast<uint8_t>(ramp + std::lround(std::clamp(shade, 0.0, 1.0) * (count - 1)));
}

// Returns how far a point lies inside a five-pointed star of outer radius `radius` (positive inside).
static double StarInside(double dx, double dy, double radius)
{
    double angle = std::atan2(dx, dy);
    double r = std::hypot(dx, dy);
    double sector = std::fmod(angle + kPi + kPi / 5, 2 * kPi / 5) - kPi / 5;
    double edge = radius * (0.45 + 0.55 * std::pow(std::fabs(std::cos(sector * 2.5)), 3.0));
    return edge - r;
}

IndexedPicture PaintPresent()
{
    const int size = 256;
    IndexedPicture picture{size, size, std::vector<uint8_t>(size * size), std::vector<uint32_t>(kRampEnd)};
    const double paperDark[3] = {0.30, 0.02, 0.04}, paperMid[3] = {0.72, 0.06, 0.10},
                 paperLight[3] = {0.98, 0.42, 0.40};
    const double goldDark[3] = {0.36, 0.22, 0.03}, goldMid[3] = {0.86, 0.64, 0.16}, goldLight[3] = {1.00, 0.96, 0.72};
    const double shadowDark[3] = {0.10, 0.01, 0.02}, shadowMid[3] = {0.22, 0.03, 0.04},
                 shadowLight[3] = {0.30, 0.02, 0.04};
    FillRamp(picture.palette, kPaperRamp, 96, paperDark, paperMid, paperLight);
    FillRamp(picture.palette, kGoldRamp, 96, goldDark, goldMid, goldLight);
    FillRamp(picture.palette, kShadowRamp, 64, shadowDark, shadowMid, shadowLight);

    const double centre = 127.5, ribbonHalf = 15.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x - centre, dy = y - centre;
            // Paper: soft diagonal stripes, a little darker towards the face's edges, scattered with gold stars.
            double stripe = 0.5 + 0.5 * std::sin((x + y) * 2 * kPi / 32.0);
            double border = SmoothStep(0.0, 10.0, std::min(std::min(x, size - 1 - x), std::min(y, size - 1 - y)));
            double paper = 0.42 + 0.08 * SmoothStep(0.3, 0.7, stripe) + 0.02 - 0.18 * (1 - border);
            uint8_t index = Shade(kPaperRamp, 96, paper);
            int gy = y / 32, offset = (gy & 1) ? 16 : 0;
            int gx = static_cast<int>(std::floor((x - offset) / 32.0));
            double sx = x - (gx * 32.0 + 16.0 + offset), sy = y - (gy * 32.0 + 16.0);
            bool starFits = gx * 32 + 16 + offset > 8 && gx * 32 + 16 + offset < size - 8;
            double star = starFits ? StarInside(sx, sy, 6.0) : -1.0;
            if (star > 0)
                index = Shade(kGoldRamp, 96, 0.55 + 0.3 * std::min(star / 3.0, 1.0) - 0.15 * (sy / 6.0));
            // The ribbon: two rounded gold bands crossing at the centre, with a shadow where they lie on the paper.
            double across = std::fabs(dx), down = std::fabs(dy);
            bool onVertical = across < ribbonHalf, onHorizontal = down < ribbonHalf;
            if (!onVertical && !onHorizontal && (across < ribbonHalf + 3 || down < ribbonHalf + 3))
                index = Shade(kShadowRamp, 64, 0.5);
            if (onHorizontal)
                index = Shade(kGoldRamp, 96,
                              0.35 + 0.5 * std::cos(0.5 * kPi * dy / ribbonHalf) +
                                  0.15 * (std::fabs(down - 9.5) < 1.0));
            if (onVertical) {
                double crossing = onHorizontal && across > ribbonHalf - 2 ? -0.3 : 0.0;
                index = Shade(kGoldRamp, 96,
                              0.35 + 0.5 * std::cos(0.5 * kPi * dx / ribbonHalf) +
                                  0.15 * (std::fabs(across - 9.5) < 1.0) + crossing);
            }
            // The bow: two looped wings and two tails around a round knot.
            for (int side = -1; side <= 1; side += 2) {
                double tailX = dx * side, tailY = dy;
                double tailCentre = 0.55 * tailY + 6;
                if (tailY > 6 && tailY < 60 && std::fabs(tailX - tailCentre) < 8 - tailY * 0.05) {
                    index = Shade(kGoldRamp, 96,
                                  0.35 + 0.35 * std::cos(0.5 * kPi * (tailX - tailCentre) / 8.0) -
                                      0.15 * (tailY / 60.0));
                }
            }
            for (int side = -1; side <= 1; side += 2) {
                double lx = dx * side - 30, ly = dy + 10;
                double c = std::cos(0.45), s = std::sin(0.45);
                double rx = lx * c + ly * s, ry = -lx * s + ly * c;
                double loop = std::hypot(rx / 34.0, ry / 20.0);
                if (loop < 1.0) {
                    double hole = std::hypot((rx - 4) / 20.0, ry / 9.0);
                    double shade = hole < 1.0 ? 0.12 + 0.15 * hole
                                              : 0.30 + 0.6 * std::sqrt(std::max(0.0, 1 - loop)) - 0.2 * (ry / 20.0);
                    index = Shade(kGoldRamp, 96, shade);
                }
            }
            double knot = std::hypot(dx, dy + 4) / 14.0;
            if (knot < 1.0)
                index = Shade(kGoldRamp, 96, 0.35 + 0.6 * std::sqrt(1 - knot * knot) - 0.15 * ((dy + 4) / 14.0));
            // Rows are stored bottom up: picture row y is drawn from the top.
            picture.index[static_cast<size_t>(size - 1 - y) * size + x] = index;
        }
    }
    return picture;
}

RgbPicture PaintSparkle()
{
    const int size = 64;
    RgbPicture picture{size, size, std::vector<uint8_t>(size * size * 3)};
    const double half = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = (x + 0.5 - half) / half, dy = (y + 0.5 - half) / half;
            double r = std::hypot(dx, dy);
            double core = std::exp(-std::pow(r / 0.13, 2.0));
            double halo = 0.55 * std::exp(-std::pow(r / 0.38, 2.0));
            double rays = 0.0;
            for (int k = 0; k < 4; ++k) {
                double a = k * kPi / 4;
                double along = std::fabs(dx * std::cos(a) + dy * std::sin(a));
                double across = std::fabs(-dx * std::sin(a) + dy * std::cos(a));
                double length = (k % 2) ? 0.55 : 0.95;
                double width = (k % 2) ? 0.035 : 0.045;
                rays += ((k % 2) ? 0.45 : 0.9) * std::exp(-across / (width * (1 + 2 * along))) *
                        std::pow(std::max(0.0, 1 - along / length), 2.0);
            }
            double light = std::min(1.5, core + halo + rays);
            // Fade to pure black towards the border so that the square's outline never shows under additive blending.
            double edge = std::max(std::fabs(dx), std::fabs(dy));
            double fade = 1 - SmoothStep(0.72, 0.94, edge);
            double whiteness = std::clamp(core * 1.3 + 0.25 * rays, 0.0, 1.0);
            double red = light, green = light * (0.74 + 0.26 * whiteness), blue = light * (0.30 + 0.70 * whiteness);
            bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            if (border)
                fade = 0.0;
            SetPixel(picture, x, y, red * fade, green * fade, blue * fade);
        }
    }
    // The four corner texels light the caption text, which samples them where the last sparkle vertex leaves it.
    const int corners[4][2] = {{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}};
    for (const auto& c : corners)
        SetPixel(picture, c[0], c[1], 1.0, 1.0, 1.0);
    return picture;
}
