// Plane and ray helpers in double precision.
#include "scene/geom.h"

#include <cmath>

namespace {

double GEOM_dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

// The normal is left unnormalised, its length being twice the triangle's area. Swapping p1 and p2
// turns it round, and three points in a line give a zero normal.
void GEOM_planefrompoints(double plane[4], const double p0[3], const double p1[3], const double p2[3])
{
    const double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    plane[0] = a[1] * b[2] - a[2] * b[1];
    plane[1] = a[2] * b[0] - a[0] * b[2];
    plane[2] = a[0] * b[1] - a[1] * b[0];
    // The dot product reads the first three entries, so the normal must be filled in before this.
    plane[3] = GEOM_dot(plane, p0);
}

void GEOM_normalize(double v[3])
{
    const double length = std::sqrt(GEOM_dot(v, v));
    if (length >= 1e-7) {
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
    } else {
        v[0] = v[1] = v[2] = 0.0;
    }
}

void GEOM_rayplane(double point[3], double* t, int* parallel, const double origin[3], const double direction[3],
                   const double plane[4])
{
    // For the plane z = 0, an origin at z = 10 and a direction z of -2, the denominator is -2, the
    // offset 10 and t 5. A negative t lies behind the origin.
    const double denominator = GEOM_dot(plane, direction);
    const double offset = GEOM_dot(plane, origin) - plane[3];
    if (std::fabs(denominator) >= 1e-7) {
        *parallel = 0;
        *t = -offset / denominator;
    } else {
        *parallel = 1;
        *t = std::fabs(offset) >= 1e-7 ? 1e20 : 0.0;
    }
    for (int i = 0; i < 3; ++i)
        point[i] = origin[i] + *t * direction[i];
}
