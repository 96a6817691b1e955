// Winding numbers of many points about one set of closed paths, each
// point costing only the edges level with it.
//
// Every curve is cut where it turns between rising and falling into pieces
// that only rise or only fall, and the pieces are filed in horizontal bands
// by the heights they span. A point's winding number counts the pieces its
// ray to +x crosses: +1 for a rising piece, -1 for a falling one, each
// piece taken as holding its lower end and not its upper end, so that a ray
// through a corner counts the pieces meeting there once, and a ray that
// touches a top or a bottom counts nothing. Pieces beside or behind the
// ray's start are told by their boxes; only a piece whose box holds the
// point is solved for the place where the ray meets it.
//
// Positive windings turn from +x toward +y, as lib2geom's do. A point on
// an edge gets the count of one side or the other.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <2geom/curve.h>
#include <2geom/pathvector.h>

namespace host::svg {

class WindingIndex {
public:
    WindingIndex() = default;
    // The paths are read as closed (a fill closes them); their curves are
    // copied.
    explicit WindingIndex(const Geom::PathVector& paths);

    int Winding(Geom::Point p) const;

private:
    struct Piece {
        std::size_t curve;       // in curves_
        double t0, t1;           // the piece's times, t0 < t1
        double yLow, yHigh;      // the heights of its lower and upper ends
        double xLeft, xRight;    // its box across
        int direction;           // +1 rising with t, -1 falling
        bool straight;
    };
    bool Crosses(const Piece& piece, Geom::Point p) const;

    std::vector<std::unique_ptr<Geom::Curve>> curves_;
    std::vector<Piece> pieces_;
    double top_ = 0, bandHeight_ = 1;
    // band b holds the pieces that span any height from top_ + b * bandHeight_
    // to the next band's top: bands_[starts_[b]] up to bands_[starts_[b + 1]].
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> bands_;
};

}  // namespace host::svg
