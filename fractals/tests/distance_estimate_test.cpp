// The distance estimates against the sets defined directly: an estimate d > 0
// promises that the ball of radius d round the point holds no point of the
// set, and points of the set must get an estimate of about zero.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "march.h"
#include "reference_sets.h"

namespace {

using fractals::Formula;
using fractals::FormulaParams;
using reference::Point;

struct SetCase {
    std::string name;
    FormulaParams params;
    double extent;  // points are drawn from the cube [-extent, extent]^3
    Point center;
    std::function<bool(Point)> inside;
    double near_zero;  // how large an estimate a point of the set may get
};

void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << c.name;
}

FormulaParams julia_params(Formula formula, int iterations, float c0, float c1, float c2, float c3)
{
    FormulaParams p{formula, iterations};
    p.c[0] = c0;
    p.c[1] = c1;
    p.c[2] = c2;
    p.c[3] = c3;
    return p;
}

std::vector<SetCase> set_cases()
{
    static const double quaternion_c[4] = {-0.2, 0.4, -0.4, -0.4};
    static const double cubic_c[4] = {-0.3, -0.5, 0.4, 0.1};
    return {
        {"bulb",
         {Formula::kBulb, 7},
         1.2,
         {0, 0, 0},
         [](Point p) { return reference::power8_bounded(p, p, false, 7); },
         0.01},
        {"cubic_julia",
         julia_params(Formula::kCubicJulia, 9, -0.3f, -0.5f, 0.4f, 0.1f),
         1.5,
         {0, 0, 0},
         [](Point p) {
             return reference::quaternion_bounded({p.y, p.x, p.z}, cubic_c, 9, 3);
         },
         0.01},
        {"quaternion_julia",
         julia_params(Formula::kQuaternionJulia, 10, -0.2f, 0.4f, -0.4f, -0.4f),
         1.6,
         {0, 0, 0},
         [](Point p) { return reference::quaternion_bounded(p, quaternion_c, 10, 2); },
         0.01},
        {"sponge",
         {Formula::kSponge, 4},
         1.3,
         {0, 0, 0},
         [](Point p) { return reference::in_sponge(p, 4); },
         1e-4},
        {"tetrahedron",
         {Formula::kTetrahedron, 3},
         1.2,
         {0, 0.58, 0},
         [](Point p) { return reference::in_tetrahedron_set(p, 3); },
         1e-4},
        {"octahedron",
         {Formula::kOctahedron, 5},
         1.1,
         {0, 0, 0},
         [](Point p) { return reference::in_octahedron_set(p, 5); },
         1e-4},
    };
}

class DistanceEstimate : public testing::TestWithParam<SetCase> {};

TEST_P(DistanceEstimate, EmptyBallAroundEveryPositiveEstimate)
{
    const SetCase& c = GetParam();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-c.extent, c.extent);
    std::normal_distribution<double> gauss;
    int checked = 0, wrong = 0;
    for (int i = 0; i < 3000; ++i) {
        const Point p{c.center.x + coord(rng), c.center.y + coord(rng), c.center.z + coord(rng)};
        const float d = fractals::estimate_distance(c.params, {float(p.x), float(p.y), float(p.z)});
        if (d <= c.near_zero * 2) continue;
        for (int k = 0; k < 4; ++k) {
            const double gx = gauss(rng), gy = gauss(rng), gz = gauss(rng);
            const double scale = 0.5 * d / std::sqrt(gx * gx + gy * gy + gz * gz);
            ++checked;
            wrong += c.inside({p.x + gx * scale, p.y + gy * scale, p.z + gz * scale});
        }
    }
    EXPECT_GT(checked, 1000);
    // Float against double iteration may disagree right at the boundary, never more.
    EXPECT_LE(wrong, checked / 200)
        << wrong << " of " << checked << " points in a ball promised empty";
}

TEST_P(DistanceEstimate, PointsOfTheSetEstimateNearZero)
{
    const SetCase& c = GetParam();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-c.extent, c.extent);
    int inside = 0, far = 0;
    for (int i = 0; i < 20000 && inside < 300; ++i) {
        const Point p{c.center.x + coord(rng), c.center.y + coord(rng), c.center.z + coord(rng)};
        if (!c.inside(p)) continue;
        ++inside;
        far += fractals::estimate_distance(c.params, {float(p.x), float(p.y), float(p.z)}) >
               c.near_zero;
    }
    EXPECT_GE(inside, 100) << "too few points of the set drawn to judge";
    EXPECT_LE(far, inside / 100) << far << " of " << inside
                                 << " points of the set estimated away from it";
}

// The escape-time estimates are exactly zero where the orbit never escaped,
// so they must draw the same set as the direct iteration.
class EscapeTimeSet : public testing::TestWithParam<SetCase> {};

TEST_P(EscapeTimeSet, ZeroExactlyWhereTheDirectIterationStaysBounded)
{
    const SetCase& c = GetParam();
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> coord(-c.extent, c.extent);
    int members = 0, disagree = 0;
    for (int i = 0; i < 20000; ++i) {
        const Point p{c.center.x + coord(rng), c.center.y + coord(rng), c.center.z + coord(rng)};
        const bool by_estimate =
            fractals::estimate_distance(c.params, {float(p.x), float(p.y), float(p.z)}) <= 0.0f;
        const bool direct = c.inside(p);
        members += by_estimate || direct;
        disagree += by_estimate != direct;
    }
    EXPECT_GT(members, 200);
    EXPECT_LE(disagree, members / 200) << disagree << " of " << members;
}

std::string case_name(const testing::TestParamInfo<SetCase>& param_info)
{
    return param_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sets, DistanceEstimate, testing::ValuesIn(set_cases()), case_name);
std::vector<SetCase> escape_time_cases()
{
    std::vector<SetCase> cases = set_cases();
    cases.resize(3);  // bulb and the two quaternion Julia sets
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sets, EscapeTimeSet, testing::ValuesIn(escape_time_cases()), case_name);

// The box fold set has no bailout: its orbits either stay small or grow by the
// scale every step. Where the estimate says "far", the orbit must have grown.
TEST(BoxFoldEstimate, PositiveEstimatesHaveEscapingOrbits)
{
    const FormulaParams params{Formula::kBoxFold, 8, 3.0f, 0.25f, 1.0f};
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-4.0, 4.0);
    int far = 0, wrong = 0, bounded = 0, bounded_wrong = 0;
    for (int i = 0; i < 10000; ++i) {
        const Point p{coord(rng), coord(rng), coord(rng)};
        const float d = fractals::estimate_distance(params, {float(p.x), float(p.y), float(p.z)});
        const double radius = reference::box_orbit_radius(p, 3.0, 8);
        if (d > 0.05f) {
            ++far;
            wrong += radius < 100.0;
        }
        if (radius < 10.0) {
            ++bounded;
            bounded_wrong += d > 0.05f;
        }
    }
    EXPECT_GT(far, 500);
    EXPECT_GT(bounded, 50);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(bounded_wrong, 0);
}

// Points of the limit sets, made by the chaos game, lie in the hull and on the set.
struct ChaosCase {
    std::string name;
    FormulaParams params;
    std::vector<Point> targets;  // the maps are p -> (p + (ratio - 1) * t) / ratio
    double ratio;
    std::function<bool(Point)> in_hull;
};

std::vector<ChaosCase> chaos_cases()
{
    std::vector<Point> sponge_targets;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if ((x == 0) + (y == 0) + (z == 0) < 2)
                    sponge_targets.push_back({double(x), double(y), double(z)});
    // The tetrahedron's vertices in the upright frame: apex up, base below.
    const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0), s6 = std::sqrt(6.0);
    const auto upright = [&](Point v) {
        return Point{(v.x - v.y) / s2, (v.x + v.y + v.z) / s3, (-v.x - v.y + 2 * v.z) / s6};
    };
    const std::vector<Point> tetra = {upright({1, 1, 1}), upright({-1, -1, 1}),
                                      upright({1, -1, -1}), upright({-1, 1, -1})};
    return {
        {"sponge",
         {Formula::kSponge, 5},
         sponge_targets,
         3.0,
         [](Point p) {
             return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) <= 1.0 + 1e-6;
         }},
        {"tetrahedron",
         {Formula::kTetrahedron, 9},
         tetra,
         2.0,
         [](Point p) { return reference::in_tetrahedron_set(p, 0); }},
        {"octahedron",
         {Formula::kOctahedron, 8},
         {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
         2.0,
         [](Point p) { return std::abs(p.x) + std::abs(p.y) + std::abs(p.z) <= 1.0 + 1e-6; }},
    };
}

void PrintTo(const ChaosCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChaosGame : public testing::TestWithParam<ChaosCase> {};

TEST_P(ChaosGame, LimitPointsLieInTheHullAndOnTheSurface)
{
    const ChaosCase& c = GetParam();
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> pick(0, c.targets.size() - 1);
    Point p{0, 0, 0};
    for (int i = 0; i < 2000; ++i) {
        const Point& t = c.targets[pick(rng)];
        p = {(p.x + (c.ratio - 1) * t.x) / c.ratio, (p.y + (c.ratio - 1) * t.y) / c.ratio,
             (p.z + (c.ratio - 1) * t.z) / c.ratio};
        if (i < 20) continue;  // let the start point fall onto the set
        ASSERT_TRUE(c.in_hull(p)) << "point " << i << " left the hull";
        EXPECT_LT(fractals::estimate_distance(c.params, {float(p.x), float(p.y), float(p.z)}),
                  1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Solids, ChaosGame, testing::ValuesIn(chaos_cases()),
                         [](const testing::TestParamInfo<ChaosCase>& param_info) {
                             return param_info.param.name;
                         });

}  // namespace
