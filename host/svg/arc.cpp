// Endpoint arcs to centre form, then to cubic pieces (the conversion of
// the SVG implementation notes, with radii corrected as they say).
#include "host/svg/arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::svg {

namespace {

constexpr double PI = std::numbers::pi;

// The number of pieces for a sweep of |delta| radians on an ellipse whose
// larger radius is radius: at least one per 90 degrees, more until the
// deviation is within tolerance.
int PieceCount(double delta, double radius, double tolerance) {
    const double most = ARC_MAX_PIECES;
    double pieces = std::clamp(std::ceil(std::fabs(delta) / (PI / 2) - 1e-12), 1.0, most);
    if (!(tolerance > 0) || !(radius > 0)) return static_cast<int>(pieces);
    while (pieces < most) {
        double ratio = radius * ArcPieceDeviation(std::fabs(delta) / pieces) / tolerance;
        if (!(ratio > 1)) break;
        // The deviation falls with the sixth power of the angle: grow to
        // near the needed count at once rather than one piece at a time.
        pieces = std::min(most, std::max(pieces + 1, std::ceil(pieces * std::pow(ratio, 1.0 / 6.0))));
    }
    return static_cast<int>(pieces);
}

}  // namespace

double ArcPieceDeviation(double angle) {
    double s = std::sin(angle / 4);
    double c = std::cos(angle / 4);
    double s3 = s * s * s;
    return 2 * s3 * s3 / (27 * c * c);
}

void AppendArc(OutlineBuilder* builder, const ArcParameters& arc, Point end, double tolerance) {
    Point start = builder->Current();
    if (start == end) return;
    double rx = std::fabs(arc.rx);
    double ry = std::fabs(arc.ry);
    if (rx == 0 || ry == 0) {
        builder->LineTo(end);
        return;
    }
    double phi = std::fmod(arc.rotation, 360.0) * PI / 180;
    double cosPhi = std::cos(phi);
    double sinPhi = std::sin(phi);
    // The start in a frame centred between the ends, turned with the ellipse.
    double hx = (start.x - end.x) / 2;
    double hy = (start.y - end.y) / 2;
    double x1 = cosPhi * hx + sinPhi * hy;
    double y1 = -sinPhi * hx + cosPhi * hy;
    // Radii too small for the ends are scaled up until they just join them.
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (!std::isfinite(lambda)) {
        builder->LineTo(end);
        return;
    }
    if (lambda > 1) {
        double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
    }
    double rx2 = rx * rx, ry2 = ry * ry, x12 = x1 * x1, y12 = y1 * y1;
    double numerator = rx2 * ry2 - rx2 * y12 - ry2 * x12;
    double denominator = rx2 * y12 + ry2 * x12;
    double root = denominator > 0 && numerator > 0 ? std::sqrt(numerator / denominator) : 0;
    if (arc.largeArc == arc.sweep) root = -root;
    double cx1 = root * rx * y1 / ry;
    double cy1 = -root * ry * x1 / rx;
    Point centre{cosPhi * cx1 - sinPhi * cy1 + (start.x + end.x) / 2,
                 sinPhi * cx1 + cosPhi * cy1 + (start.y + end.y) / 2};
    double theta = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
    double thetaEnd = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx);
    double delta = thetaEnd - theta;
    if (arc.sweep && delta < 0) delta += 2 * PI;
    if (!arc.sweep && delta > 0) delta -= 2 * PI;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(delta)) {
        builder->LineTo(end);
        return;
    }

    int pieces = PieceCount(delta, std::max(rx, ry), tolerance);
    double step = delta / pieces;
    double k = 4.0 / 3.0 * std::tan(step / 4);
    // A point of the ellipse and its tangent at angle t.
    auto at = [&](double t) {
        double c = std::cos(t), s = std::sin(t);
        return Point{centre.x + rx * c * cosPhi - ry * s * sinPhi, centre.y + rx * c * sinPhi + ry * s * cosPhi};
    };
    auto tangent = [&](double t) {
        double c = std::cos(t), s = std::sin(t);
        return Point{-rx * s * cosPhi - ry * c * sinPhi, -rx * s * sinPhi + ry * c * cosPhi};
    };
    Point from = start;
    for (int i = 1; i <= pieces; ++i) {
        double t0 = theta + step * (i - 1);
        double t1 = theta + step * i;
        // The last piece ends exactly on the given end point.
        Point to = i == pieces ? end : at(t1);
        Point d0 = tangent(t0);
        Point d1 = tangent(t1);
        builder->CubicTo({from.x + k * d0.x, from.y + k * d0.y}, {to.x - k * d1.x, to.y - k * d1.y}, to);
        from = to;
    }
}

}  // namespace host::svg
