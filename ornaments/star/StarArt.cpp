// Paints the star at rest, 31 x 35 pixels:
//   rows 0..4    a string from the hook, one pixel wide, at x = 15;
//   rows 5..34   the star about (15, 20), outer radius 14.5, its points tilted 10 degrees
//                clockwise (counter-clockwise when mirrored); its left half a shade lighter
//                than its right half (the other way round when mirrored), a glint at its
//                centre.
#include "StarArt.h"

#include <cmath>

namespace {

constexpr int kWidth = 31;
constexpr int kHeight = 35;
constexpr int kCentreX = 15;
constexpr int kCentreY = 20;
constexpr double kOuterRadius = 14.5;
constexpr double kTiltRadians = 10.0 * 3.14159265358979323846 / 180.0;
constexpr double kPi = 3.14159265358979323846;

// One row per form: the number of points and the inner radius as a share of the outer.
struct FormRow {
    int points;
    double innerShare;
};

constexpr FormRow kForms[kStarFormCount] = {
    {5, 0.42}, // kStarFivePoints
    {6, 0.50}, // kStarSixPoints
    {8, 0.55}, // kStarEightPoints
};

// Inside the star: the edge between an outer point and the next inner corner is straight, so
// at a given angle the boundary radius follows from the line through the two corners.
bool InsideStar(double dx, double dy, const FormRow& form, double tilt)
{
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > kOuterRadius)
        return false;
    if (r < 1e-9)
        return true;
    // Angle from straight up, clockwise, with the tilt taken out.
    double a = std::atan2(dx, -dy) - tilt;
    const double sector = 2.0 * kPi / form.points;
    a = std::fmod(a, sector);
    if (a < 0)
        a += sector;
    // Fold onto the half sector from a point (angle 0) to the inner corner (half a sector).
    if (a > sector / 2)
        a = sector - a;
    const double inner = kOuterRadius * form.innerShare;
    const double px = 0.0, py = kOuterRadius;                                // the point
    const double qx = inner * std::sin(sector / 2), qy = inner * std::cos(sector / 2); // corner
    // Ray from the centre at angle a meets the segment p-q at parameter t along the ray.
    const double ux = std::sin(a), uy = std::cos(a);
    const double ex = qx - px, ey = qy - py;
    const double denominator = ux * ey - uy * ex;
    if (std::fabs(denominator) < 1e-12)
        return true;
    const double t = (px * ey - py * ex) / denominator;
    return r <= t;
}

uint8_t PaintStar(int x, int y, const void* context)
{
    const StarLook& look = *static_cast<const StarLook*>(context);
    if (y <= 4)
        return x == kCentreX ? kSlotString : kOrnamentTransparent;
    const double dx = x - kCentreX;
    const double dy = y - kCentreY;
    const int form = look.form >= 0 && look.form < kStarFormCount ? look.form : 0;
    const double tilt = look.mirrored ? -kTiltRadians : kTiltRadians;
    if (!InsideStar(dx, dy, kForms[form], tilt))
        return kOrnamentTransparent;
    if (dx * dx + dy * dy <= 2.0)
        return kSlotGlint;
    const bool litSide = look.mirrored ? dx > 0 : dx < 0;
    const bool nearCentre = dx * dx + dy * dy < 36.0;
    const int shade = (litSide ? 2 : 1) + (nearCentre ? 1 : 0);
    return RampSlot(look.colour, shade);
}

} // namespace

int FormOfVariant(int32_t value)
{
    const int form = static_cast<int>(value % kStarFormCount);
    return form < 0 ? form + kStarFormCount : form;
}

const OrnamentShape kStarShape = {kWidth, kHeight, &PaintStar};
