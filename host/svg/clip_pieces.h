// The boundary of an area told by a rule on points, made of pieces of
// given edges: every edge is cut wherever it crosses, touches or runs along
// another, and the pieces that have the area on one side only are kept,
// turned to have it on their left, and joined end to end.
//
// This is the clipper's own way to its boolean operations, beside lib2geom's
// intersection graph: it asks nothing of how the edges meet (the graph
// cannot follow edges that lie on one another, meet at shared corners or
// touch), only which side of each piece is filled. Its cost grows with the
// number of pairs of edges whose boxes overlap.
#pragma once

#include <functional>

#include <2geom/pathvector.h>

namespace host::svg {

// How far from a piece its sides are looked at, as a fraction of the
// size of the edges' box (the larger side): 1/1000 pixel in a drawing of
// 1000 pixels, far below what a picture shows, far above the rounding of
// coordinates that went through transforms.
constexpr double PIECE_SIDES = 1e-6;

// Whether a point is in the area.
using AreaRule = std::function<bool(Geom::Point)>;

// The closed boundary of the area, from the edges of paths (each closed,
// as a fill closes it), on which every part of the area's boundary must
// lie. Edges of no length are passed over, and a subpath that ends a hair
// from its start is closed there. Where edges lie on one another, the
// boundary runs there once. lib2geom may throw on what it cannot resolve.
Geom::PathVector BoundaryOfPieces(const Geom::PathVector& paths, const AreaRule& filled);

}  // namespace host::svg
