// Plane and ray helpers in double precision.
#pragma once

// Plane through three points: normal = (p1 - p0) x (p2 - p0), d = normal . p0, stored as (nx, ny, nz, d).
void GEOM_planefrompoints(double plane[4], const double p0[3], const double p1[3], const double p2[3]);

// Scales v to unit length; a vector shorter than 1e-7 becomes zero.
void GEOM_normalize(double v[3]);

// Where the ray origin + t * direction meets the plane.  A ray parallel to the plane sets *parallel
// and gives t = 1e20 (or 0 when the origin lies in the plane).
void GEOM_rayplane(double point[3], double* t, int* parallel, const double origin[3], const double direction[3],
                   const double plane[4]);
