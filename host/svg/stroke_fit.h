// Curves that follow a cubic at a distance, approximated by cubics: the
// offset of a cubic along its normal and its evolute (the centres of its
// curvature), each within a tolerance of the true curve.
#pragma once

#include <functional>

#include "host/svg/stroke_chain.h"
#include "host/svg/stroke_cubic.h"

namespace host::svg {

// A plane curve on [0, 1]: its point at t, and its unit tangent at t
// (zero where the curve has none that can be told in closed form, and
// the fit takes the direction of a nearby chord).
struct PlaneCurve {
    std::function<Point(double)> at;
    std::function<Point(double)> direction;
};

// The points at signed distance d along the left normal of c. Where the
// curve turns toward that side tighter than 1 / d the offset runs
// backward, and its tangent says so.
PlaneCurve OffsetCurve(const Cubic& c, double d);
// The centres of curvature of c (defined where its curvature is not zero).
PlaneCurve EvoluteCurve(const Cubic& c);

// Appends to chain (which ends where the curve starts, or is joined to it
// by a line) cubics that follow the curve from 0 to 1 within tolerance:
// each passes through the curve's points at its ends with the curve's
// tangents there, and is split in two where no single cubic comes within
// tolerance. Returns the largest distance measured between a fitted cubic
// and the curve (in both directions, on sampled points).
double FitCubics(const PlaneCurve& curve, double tolerance, Chain* chain);

// The distance from p to the nearest point of the curve between t0 and
// t1, found from samples and refined (the measure the fit uses).
double DistanceToCurve(const std::function<Point(double)>& at, double t0, double t1, Point p);

}  // namespace host::svg
