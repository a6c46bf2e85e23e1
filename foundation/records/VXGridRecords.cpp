/*
 * Computes with blocks of table cells in whole numbers and converts them to and from text keys,
 * boxed objects and archived integers. The block tests and the union build on the max functions,
 * whose exclusive far edges make neighbouring blocks touch without overlapping. Boxing goes
 * through a local class, so valueWithGridRect is the way in and gridRectValue the way out. The
 * decoders consume the coder in sequence, the rect decoder calling the point and size decoders in
 * turn.
 */
#include "foundation/records/VXGridRecords.h"

#include "pf/ArchiveDecoder.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// Only an exact zero counts as empty; position plays no part.
bool isEmpty(VXGridRect r) { return r.size.width == 0 || r.size.height == 0; }

// The boxed form of a block: four 64-bit integers.
class VXGridRectBox : public pf::Object {
public:
    explicit VXGridRectBox(VXGridRect r) : rect(r) {}
    bool isEqual(const pf::Object* other) const override
    {
        // The cast yields null for a null pointer or another kind of object, so both compare
        // unequal.
        auto o = dynamic_cast<const VXGridRectBox*>(other);
        return o && VXGridRectsEqual(o->rect, rect);
    }
    size_t hash() const override
    {
        // Folds in the same four numbers that isEqual compares, so equal boxes hash alike. A field
        // added to one must be added to the other.
        size_t h = 0;
        for (int64_t v : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})
            h = pf::hashCombine(h, static_cast<size_t>(v));
        return h;
    }
    const char* className() const override { return "VXGridRectValue"; }
    QString description() const override { return NSStringFromVXGridRect(rect); }

    // Constant, so the hash cannot change while the box serves as a key.
    const VXGridRect rect;
};

} // namespace

VXGridPoint VXGridPointMake(int64_t x, int64_t y) { return {x, y}; }
VXGridSize VXGridSizeMake(int64_t width, int64_t height) { return {width, height}; }
VXGridRect VXGridRectMake(int64_t x, int64_t y, int64_t width, int64_t height) { return {{x, y}, {width, height}}; }
bool VXGridPointsEqual(VXGridPoint a, VXGridPoint b) { return a.x == b.x && a.y == b.y; }
bool VXGridSizesEqual(VXGridSize a, VXGridSize b) { return a.width == b.width && a.height == b.height; }
bool VXGridRectsEqual(VXGridRect a, VXGridRect b)
{
    return VXGridPointsEqual(a.origin, b.origin) && VXGridSizesEqual(a.size, b.size);
}
int64_t VXGridRectMaxX(VXGridRect r) { return r.origin.x + r.size.width; }
int64_t VXGridRectMaxY(VXGridRect r) { return r.origin.y + r.size.height; }
// Integer division drops the half: x 2 with width 5 gives 4.
int64_t VXGridRectMidX(VXGridRect r) { return r.origin.x + r.size.width / 2; }
int64_t VXGridRectMidY(VXGridRect r) { return r.origin.y + r.size.height / 2; }

VXGridRect VXGridRectOffset(VXGridRect r, int64_t dx, int64_t dy)
{
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

VXGridRect VXGridRectUnion(VXGridRect a, VXGridRect b)
{
    // Without this test, two empty blocks would return b with its position instead of the zero
    // block.
    if (isEmpty(a) && isEmpty(b))
        return {};
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    // The size is taken from the outermost edges, so gaps are covered too: {0, 0, 2, 2} and {3, 1,
    // 1, 4} give {0, 0, 4, 5}.
    int64_t x = std::min(a.origin.x, b.origin.x);
    int64_t y = std::min(a.origin.y, b.origin.y);
    int64_t maxX = std::max(VXGridRectMaxX(a), VXGridRectMaxX(b));
    int64_t maxY = std::max(VXGridRectMaxY(a), VXGridRectMaxY(b));
    return VXGridRectMake(x, y, maxX - x, maxY - y);
}

uint32_t VXGridRectsIntersectingEdges(VXGridRect a, VXGridRect b)
{
    // Equality counts as apart because far edges are exclusive: columns 0 to 2 and 2 to 4 share no
    // cell.
    if (a.origin.x >= VXGridRectMaxX(b) || b.origin.x >= VXGridRectMaxX(a) || a.origin.y >= VXGridRectMaxY(b)
        || b.origin.y >= VXGridRectMaxY(a))
        return 0;
    uint32_t edges = 0;
    // {0, 0, 3, 3} and {0, 1, 2, 2} share the last row and first column, giving 2 + 4 = 6.
    // Overlapping blocks with no common edge also give 0.
    if (a.origin.y == b.origin.y)
        edges |= VXGridEdgeFirstRow;
    if (VXGridRectMaxY(a) == VXGridRectMaxY(b))
        edges |= VXGridEdgeLastRow;
    if (a.origin.x == b.origin.x)
        edges |= VXGridEdgeFirstColumn;
    if (VXGridRectMaxX(a) == VXGridRectMaxX(b))
        edges |= VXGridEdgeLastColumn;
    return edges;
}

bool VXGridPointInRect(VXGridPoint p, VXGridRect r)
{
    // A rect without width or height contains no point, since the far edge equals the near one.
    return r.origin.x <= p.x && p.x < VXGridRectMaxX(r) && r.origin.y <= p.y && p.y < VXGridRectMaxY(r);
}

bool VXGridRectInRect(VXGridRect a, VXGridRect b)
{
    if (!VXGridPointInRect(a.origin, b))
        return false;
    // Far edges may coincide, both being exclusive: {1, 1, 2, 2} lies within {0, 0, 3, 3}.
    return VXGridRectMaxY(a) <= VXGridRectMaxY(b) && b.origin.y < VXGridRectMaxY(a)
           && VXGridRectMaxX(a) <= VXGridRectMaxX(b) && b.origin.x < VXGridRectMaxX(a);
}

QString NSStringFromVXGridRect(VXGridRect r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.origin.x).arg(r.origin.y).arg(r.size.width).arg(r.size.height);
}

// (3, 4) gives "_3_4", while a coordinate of -1 wraps to 18446744073709551615.
QString VXGridPointToKey(VXGridPoint p)
{
    // Written as unsigned, as stored templates have them.
    return QStringLiteral("_%1_%2").arg(static_cast<uint64_t>(p.x)).arg(static_cast<uint64_t>(p.y));
}

VXGridPoint VXGridPointFromKey(const QString& key)
{
    // The leading underscore produces an empty first part, so "_3_4" splits into three and the
    // coordinates sit at 1 and 2.
    QStringList parts = key.split(QLatin1Char('_'));
    if (parts.size() != 3) {
        VXLog_imp(1, "bad grid pont key: %@", key);
        // Zero would not do as the failure mark, because (0, 0) is an ordinary cell.
        constexpr int64_t bad = std::numeric_limits<int64_t>::max();
        return {bad, bad};
    }
    return {VXLeadingIntegerValue(parts[1]), VXLeadingIntegerValue(parts[2])};
}

QString describeGridPoint(VXGridPoint p) { return QStringLiteral("x: %1, y:%2").arg(p.x).arg(p.y); }
QString describeGridSize(VXGridSize s) { return QStringLiteral("width: %1, height:%2").arg(s.width).arg(s.height); }
QString describeGridRect(VXGridRect r)
{
    // {{1, 2}, {3, 4}} reads "origin: x: 1, y:2, size:width: 3, height:4".
    return QStringLiteral("origin: %1, size:%2").arg(describeGridPoint(r.origin), describeGridSize(r.size));
}

// Compare the results with isEqual, not by pointer: equal blocks boxed separately are separate
// objects.
pf::Ref<pf::Object> valueWithGridRect(VXGridRect r) { return pf::make<VXGridRectBox>(r); }

VXGridRect gridRectValue(const pf::Object* value)
{
    // Null also ends in the zero block, so a caller cannot tell a failed read from a boxed zero
    // block.
    auto box = dynamic_cast<const VXGridRectBox*>(value);
    return box ? box->rect : VXGridRect{};
}

VXGridPoint decodeTableGridPoint(pf::ArchiveDecoder& coder)
{
    // Each read advances the coder, so x and y are read in separate statements; as arguments of
    // one call their order would be unspecified. The 32-bit values widen with their sign.
    const int32_t x = coder.decodeInt();
    const int32_t y = coder.decodeInt();
    return VXGridPointMake(x, y);
}

VXGridSize decodeTableGridSize(pf::ArchiveDecoder& coder)
{
    const int32_t width = coder.decodeInt();
    const int32_t height = coder.decodeInt();
    return VXGridSizeMake(width, height);
}

VXGridRect decodeTableGridRect(pf::ArchiveDecoder& coder)
{
    // The origin has to be read before the size, making four integers in the order x, y, width,
    // height.
    const VXGridPoint origin = decodeTableGridPoint(coder);
    const VXGridSize size = decodeTableGridSize(coder);
    return VXGridRect{origin, size};
}
