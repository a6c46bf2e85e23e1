/*
 * Builds the outline of a union of rectangles, with y growing upwards. For a list, empty
 * rectangles are dropped, those that meet no other become figures of their own, and the rest are
 * split into connected groups. A sweep collects a group's visible edges side by side and joins
 * them clockwise. The group is also laid out as a grid of cells; when the sweep does not close, or
 * its area differs from the grid's, the boundary of the cells is traced instead, which also yields
 * holes. CreateUnionPathFromRects uses the sweep alone for two or more rectangles.
 */
#include "strikes/outline/VXUnionOutlinePath.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

enum SideKind { Top = 1, Bottom = 2, Left = 3, Right = 4 };

// One edge of a rectangle, running from start to end along its side. The position is signed so
// that a greater value lies further out on each side: bottoms and lefts are stored negated. A
// rectangle from y 10 to 30 has top position 30 and bottom position -10; a bottom at y 5 becomes
// -5 and so counts as further out.
struct LineSegment {
    double start;
    double end;
    double position;
};


// Four corners from the bottom left, counter-clockwise and without repeating the first. Swept
// outlines run clockwise and end on their first point again.
std::vector<pf::Point> rectangleFigure(const pf::Rect& r)
{
    return {{r.origin.x, r.origin.y}, {pf::maxX(r), r.origin.y}, {pf::maxX(r), pf::maxY(r)}, {r.origin.x, pf::maxY(r)}};
}

std::vector<LineSegment> NewSegmentsFromRects(const pf::Rect* rects, size_t count, SideKind kind)
{
    std::vector<LineSegment> segments;
    segments.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const pf::Rect& r = rects[i];
        switch (kind) {
        case Top: segments.push_back({r.origin.x, pf::maxX(r), pf::maxY(r)}); break;
        case Bottom: segments.push_back({r.origin.x, pf::maxX(r), -r.origin.y}); break;
        case Left: segments.push_back({r.origin.y, pf::maxY(r), -r.origin.x}); break;
        case Right: segments.push_back({r.origin.y, pf::maxY(r), pf::maxX(r)}); break;
        }
    }
    // The outermost edge first.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const LineSegment& a, const LineSegment& b) { return a.position > b.position; });
    return segments;
}

// Outer edges hide the parts of inner edges that lie behind them.
void ProcessSegementObscuring(std::vector<LineSegment>& segments)
{
    // Relies on the outermost-first order: a segment can only be hidden by one before it. Edges at
    // the same position do not hide each other, and segments that merely touch at an end are left
    // whole.
    for (size_t i = 0; i < segments.size(); ++i) {
        for (size_t k = i + 1; k < segments.size();) {
            // Copied, not referenced, because the insertion below may move the vector's storage.
            const LineSegment outer = segments[i];
            LineSegment& inner = segments[k];
            if (inner.position == outer.position || !(outer.start < inner.end && inner.start < outer.end)) {
                ++k;
                continue;
            }
            const bool before = inner.start < outer.start;
            const bool after = inner.end > outer.end;
            // The outer edge covers the middle, so two pieces remain: an inner 0 to 30 behind an
            // outer 10 to 20 becomes 0 to 10 and 20 to 30. Both are clear of this outer edge, so
            // the walk skips past both. The tail keeps the inner position, which preserves the
            // sort order.
            if (before && after) {
                const LineSegment tail{outer.end, inner.end, inner.position};
                inner.end = outer.start;
                segments.insert(segments.begin() + std::ptrdiff_t(k) + 1, tail);
                k += 2;
            } else if (before) {
                inner.end = outer.start;
                ++k;
            } else if (after) {
                inner.start = outer.end;
                ++k;
            } else {
                // Wholly hidden. The next segment moves into place k, so k stays as it is.
                segments.erase(segments.begin() + std::ptrdiff_t(k));
            }
        }
    }
}

// Turns segments back into points, undoing the negated positions. Sorting by start gives rising
// coordinates; reversing the right and bottom sides makes the four sides run clockwise: top
// rightwards, right downwards, bottom leftwards, left upwards.
std::vector<pf::Point> MakePointsFromSegments(std::vector<LineSegment> segments, SideKind kind)
{
    std::stable_sort(segments.begin(), segments.end(),
                     [](const LineSegment& a, const LineSegment& b) { return a.start < b.start; });
    std::vector<pf::Point> points;
    points.reserve(segments.size() * 2);
    for (const LineSegment& s : segments) {
        switch (kind) {
        case Top: points.push_back({s.start, s.position}), points.push_back({s.end, s.position}); break;
        case Bottom: points.push_back({s.start, -s.position}), points.push_back({s.end, -s.position}); break;
        case Left: points.push_back({-s.position, s.start}), points.push_back({-s.position, s.end}); break;
        case Right: points.push_back({s.position, s.start}), points.push_back({s.position, s.end}); break;
        }
    }
    if (kind == Right || kind == Bottom)
        std::reverse(points.begin(), points.end());
    return points;
}

std::vector<pf::Point> NewEdgePointsFromRects(const pf::Rect* rects, size_t count, SideKind kind)
{
    std::vector<LineSegment> segments = NewSegmentsFromRects(rects, count, kind);
    ProcessSegementObscuring(segments);
    return MakePointsFromSegments(std::move(segments), kind);
}

// Appends the points of the next side at the corner it shares with the list;
// answers whether there was such a corner.
bool ConcatPoints(std::vector<pf::Point>& list, const std::vector<pf::Point>& points)
{
    if (list.empty()) {
        list = points;
        return true;
    }
    if (points.empty())
        return false;
    // Searches from the end for the new side's first point and drops the list from there on, since
    // the new side brings that stretch itself. If the list ends (15, 15), (15, 5), (10, 5), (10,
    // 0) and the next side begins at (15, 5), the last three points give way to the new ones.
    // Without a match the points are appended all the same, and the answer is false.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == points.front()) {
            list.resize(i);
            list.insert(list.end(), points.begin(), points.end());
            return true;
        }
    }
    list.insert(list.end(), points.begin(), points.end());
    return false;
}

// The sweep's outline, and whether every side met the next at a shared
// corner and the outline ends where it began.
std::vector<pf::Point> sweepOutline(const pf::Rect* rects, size_t count, bool* joined)
{
    std::vector<pf::Point> points;
    *joined = true;
    // The call stands before the && so that every side is added even after one has failed to join.
    // A step at the top left also leaves the outline open: squares from 0 to 10 and from 5 to 15
    // on both axes give one that begins at (0, 10) and ends at (5, 15).
    for (SideKind kind : {Top, Right, Bottom, Left})
        *joined = ConcatPoints(points, NewEdgePointsFromRects(rects, count, kind)) && *joined;
    *joined = *joined && !points.empty() && points.front() == points.back();
    return points;
}

// The modulo closes the figure from the last point to the first; a repeated first point adds
// nothing. The clockwise square (0, 10), (10, 10), (10, 0), (0, 0) sums to -200 and gives 100.
double shoelaceArea(const std::vector<pf::Point>& points)
{
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const pf::Point& a = points[i];
        const pf::Point& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return -twice / 2;   // clockwise outlines count positive
}

// The union as cells of the grid that the rectangles' edges make.
struct UnionGrid {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<char> covered;   // (column, row), row-major by row
    size_t columns() const { return xs.size() - 1; }
    size_t rows() const { return ys.size() - 1; }
    // Cells outside the grid count as uncovered, so tracing can ask for the neighbours of border
    // cells without a check of its own.
    bool at(ptrdiff_t column, ptrdiff_t row) const
    {
        if (column < 0 || row < 0 || size_t(column) >= columns() || size_t(row) >= rows())
            return false;
        return covered[size_t(row) * columns() + size_t(column)] != 0;
    }
    double area() const
    {
        double total = 0;
        for (size_t row = 0; row < rows(); ++row) {
            for (size_t column = 0; column < columns(); ++column) {
                if (at(ptrdiff_t(column), ptrdiff_t(row)))
                    total += (xs[column + 1] - xs[column]) * (ys[row + 1] - ys[row]);
            }
        }
        return total;
    }
};

// Needs at least one rectangle, as the column and row counts are one less than the number of
// edges. Squares from 0 to 10 and from 5 to 15 give the edges 0, 5, 10, 15 on each axis: nine
// cells, seven of them covered, with an area of 175. The shared cell is marked twice but counted
// once.
UnionGrid makeGrid(const pf::Rect* rects, size_t count)
{
    UnionGrid grid;
    for (size_t i = 0; i < count; ++i) {
        grid.xs.push_back(rects[i].origin.x), grid.xs.push_back(pf::maxX(rects[i]));
        grid.ys.push_back(rects[i].origin.y), grid.ys.push_back(pf::maxY(rects[i]));
    }
    for (std::vector<double>* axis : {&grid.xs, &grid.ys}) {
        std::sort(axis->begin(), axis->end());
        axis->erase(std::unique(axis->begin(), axis->end()), axis->end());
    }
    grid.covered.assign(grid.columns() * grid.rows(), 0);
    // Every edge looked up was put on the axis unchanged, so the search lands on exactly that
    // value.
    const auto index = [](const std::vector<double>& axis, double v) {
        return size_t(std::lower_bound(axis.begin(), axis.end(), v) - axis.begin());
    };
    for (size_t i = 0; i < count; ++i) {
        const size_t c0 = index(grid.xs, rects[i].origin.x), c1 = index(grid.xs, pf::maxX(rects[i]));
        const size_t r0 = index(grid.ys, rects[i].origin.y), r1 = index(grid.ys, pf::maxY(rects[i]));
        for (size_t row = r0; row < r1; ++row) {
            for (size_t column = c0; column < c1; ++column)
                grid.covered[row * grid.columns() + column] = 1;
        }
    }
    return grid;
}

// The boundary of the covered cells, each edge directed with the union on
// its right, linked into closed figures; straight runs are merged.
std::vector<std::vector<pf::Point>> traceGrid(const UnionGrid& grid)
{
    using Vertex = std::pair<size_t, size_t>;   // (x index, y index)
    // A multimap, because two covered cells that touch only at a corner make two edges start at
    // that vertex. Vertices are grid indices, so linking compares whole numbers and not
    // coordinates.
    std::multimap<Vertex, Vertex> edges;
    for (size_t row = 0; row < grid.rows(); ++row) {
        for (size_t column = 0; column < grid.columns(); ++column) {
            const ptrdiff_t c = ptrdiff_t(column), r = ptrdiff_t(row);
            if (!grid.at(c, r))
                continue;
            if (!grid.at(c, r + 1))
                edges.insert({{column, row + 1}, {column + 1, row + 1}});   // top, rightwards
            if (!grid.at(c + 1, r))
                edges.insert({{column + 1, row + 1}, {column + 1, row}});   // right, downwards
            if (!grid.at(c, r - 1))
                edges.insert({{column + 1, row}, {column, row}});   // bottom, leftwards
            if (!grid.at(c - 1, r))
                edges.insert({{column, row}, {column, row + 1}});   // left, upwards
        }
    }
    std::vector<std::vector<pf::Point>> figures;
    // Each pass uses up one closed loop. As many edges enter a vertex as leave it, so following
    // them leads back to the first one, whichever edge is taken where two start. With the union on
    // the right, outer boundaries run clockwise and holes counter-clockwise.
    while (!edges.empty()) {
        std::vector<Vertex> loop;
        auto edge = edges.begin();
        const Vertex first = edge->first;
        Vertex at = first;
        do {
            loop.push_back(at);
            const Vertex next = edge->second;
            edges.erase(edge);
            at = next;
            edge = edges.find(at);
        } while (at != first && edge != edges.end());
        std::vector<pf::Point> figure;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vertex& previous = loop[(i + loop.size() - 1) % loop.size()];
            const Vertex& next = loop[(i + 1) % loop.size()];
            const bool straight = (previous.first == loop[i].first && loop[i].first == next.first)
                || (previous.second == loop[i].second && loop[i].second == next.second);
            // A vertex is kept only where the path turns; one in line with both its neighbours
            // adds nothing to the shape.
            if (!straight)
                figure.push_back({grid.xs[loop[i].first], grid.ys[loop[i].second]});
        }
        // Like the sweep, start at the left end of the topmost edge.
        const auto topLeft = std::min_element(figure.begin(), figure.end(), [](const pf::Point& a, const pf::Point& b) {
            return a.y != b.y ? a.y > b.y : a.x < b.x;
        });
        std::rotate(figure.begin(), topLeft, figure.end());
        figures.push_back(std::move(figure));
    }
    return figures;
}

// Groups of rectangles that overlap one another, directly or through others,
// in the order of their first rectangle.
std::vector<std::vector<pf::Rect>> overlapGroups(const std::vector<pf::Rect>& rects)
{
    // -1 marks a rectangle without a group. The pending list spreads a group step by step, so if A
    // meets B and B meets C, all three land together even when A and C are apart.
    std::vector<int> group(rects.size(), -1);
    int groups = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (group[i] >= 0)
            continue;
        group[i] = groups;
        std::vector<size_t> pending{i};
        while (!pending.empty()) {
            const size_t at = pending.back();
            pending.pop_back();
            for (size_t k = 0; k < rects.size(); ++k) {
                if (group[k] < 0 && RectsOverlap(rects[at], rects[k])) {
                    group[k] = groups;
                    pending.push_back(k);
                }
            }
        }
        ++groups;
    }
    std::vector<std::vector<pf::Rect>> out(static_cast<size_t>(groups));
    for (size_t i = 0; i < rects.size(); ++i)
        out[size_t(group[i])].push_back(rects[i]);
    return out;
}

void addGroupOutline(const std::vector<pf::Rect>& rects, VXOutlinePath& path)
{
    bool joined = false;
    std::vector<pf::Point> swept = sweepOutline(rects.data(), rects.size(), &joined);
    const UnionGrid grid = makeGrid(rects.data(), rects.size());
    const double area = grid.area();
    // A closed sweep can still be wrong about the inside: a ring of 30 by 30 around a hole of 10
    // by 10 sweeps to 900, while its cells add up to 800. The tolerance is relative for areas
    // above 1 and a fixed 1e-9 below that.
    if (joined && std::abs(shoelaceArea(swept) - area) <= 1e-9 * std::max(1.0, area)) {
        path.figures.push_back(std::move(swept));
        return;
    }
    for (std::vector<pf::Point>& figure : traceGrid(grid))
        path.figures.push_back(std::move(figure));
}

} // namespace

// Shared borders count as overlap: spans 0 to 10 and 10 to 20 meet, so neighbouring rectangles end
// up in one outline, and so do two that touch only at a corner.
bool RectsOverlap(const pf::Rect& a, const pf::Rect& b)
{
    return !(b.origin.x > pf::maxX(a) || a.origin.x > pf::maxX(b) || b.origin.y > pf::maxY(a) || a.origin.y > pf::maxY(b));
}

VXOutlinePath CreateUnionPathFromRects(const pf::Rect* rects, size_t count)
{
    VXOutlinePath path;
    // No rectangles still give one figure, that of an empty rectangle, so the path has a figure in
    // it even then.
    if (count == 0) {
        path.figures.push_back(rectangleFigure({}));
    } else if (count == 1) {
        path.figures.push_back(rectangleFigure(rects[0]));
    } else {
        bool joined = false;
        path.figures.push_back(sweepOutline(rects, count, &joined));
    }
    return path;
}

VXOutlinePath CreateUnionPathFromRectArray(const std::vector<pf::Rect>& rects)
{
    std::vector<pf::Rect> kept;
    for (const pf::Rect& r : rects) {
        if (r.size.width > 0 && r.size.height > 0)
            kept.push_back(r);
    }
    std::vector<pf::Rect> loners;
    for (size_t i = 0; i < kept.size();) {
        bool overlaps = false;
        for (size_t k = 0; k < kept.size() && !overlaps; ++k)
            overlaps = k != i && RectsOverlap(kept[i], kept[k]);
        if (overlaps) {
            ++i;
        } else {
            loners.push_back(kept[i]);
            // Removing a loner while the loop runs does not change later tests, because it met
            // none of the others. The index stays, as the next rectangle moves into its place.
            kept.erase(kept.begin() + std::ptrdiff_t(i));
        }
    }
    VXOutlinePath path;
    if (kept.empty()) {
        if (loners.empty())
            path = CreateUnionPathFromRects(nullptr, 0);
    } else {
        for (const std::vector<pf::Rect>& group : overlapGroups(kept))
            addGroupOutline(group, path);
    }
    // Loners come after the outlines of the groups, whatever their place in the input.
    for (const pf::Rect& loner : loners)
        path.figures.push_back(rectangleFigure(loner));
    return path;
}

// Adds closed figures to the context's path and leaves painting to the caller. Empty figures are
// skipped because they have no first point to move to.
void VXOutlinePath::addTo(pf::GraphicsContext* context) const
{
    if (!context)
        return;
    for (const std::vector<pf::Point>& figure : figures) {
        if (figure.empty())
            continue;
        context->moveTo(figure.front());
        for (size_t i = 1; i < figure.size(); ++i)
            context->lineTo(figure[i]);
        context->closePath();
    }
}
