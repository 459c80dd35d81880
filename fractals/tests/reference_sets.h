#pragma once

// Direct, slow definitions of the fractal sets, written independently of the
// renderer's folded and polynomial forms, in double precision.

namespace reference {

struct Point {
    double x, y, z;
};

// z -> z^8 + c in spherical coordinates with y as the pole; c = p for the
// bulb. True when the orbit stays within radius 4 for `iterations` steps.
bool power8_bounded(Point p, Point c, bool julia, int iterations);

// q -> q^power + c (power 2 or 3) on the slice (x, y, z, 0), multiplying
// quaternions out; bounded within radius 8.
bool quaternion_bounded(Point p, const double c[4], int iterations, int power);

// Box fold, sphere fold (radii^2 0.25 and 1), scale, + p. Returns |w| after
// `iterations` steps.
double box_orbit_radius(Point p, double scale, int iterations);

// The sponge of level `levels` in the cube [-1, 1]^3.
bool in_sponge(Point p, int levels);

// The tetrahedron of tetrahedra of level `levels`, standing on a face with
// its apex up (0, sqrt 3, 0).
bool in_tetrahedron_set(Point p, int levels);

// The octahedron flake of level `levels`, vertices on the axes at distance 1.
bool in_octahedron_set(Point p, int levels);

}  // namespace reference
