/*
 * Supplies the range and bounds arithmetic that strikes share, with neutral defaults for drawing,
 * hit testing and lookup. Range tests work on the half-open logical range; point tests first move
 * a point from the parent's space into the strike's own. Drawing defaults quietly do nothing,
 * while the lookups that need a subclass log the call and then return a not-found value, so the
 * caller carries on.
 */
#include "strikes/base/VXStrike.h"

#include "foundation/logging/VXLog.h"

VXStrike::VXStrike(pf::Range logicalRange) : logicalRange_(logicalRange) {}

void VXStrike::logNotImplemented(const char* method) const
{
    VXLog_imp(1, "%s not implemented", method);
}

pf::Rect VXStrike::refreshRectForRange(pf::Range) const { return {}; }

void VXStrike::drawStrike(pf::GraphicsContext*, const pf::Rect&, uint32_t, VXRenderingDelegate*) {}
void VXStrike::drawStrikeBackground(pf::GraphicsContext*, const pf::Rect&, uint32_t, VXRenderingDelegate*) {}

void VXStrike::translate(double dx, double dy)
{
    bounds_.origin.x += dx;
    bounds_.origin.y += dy;
}

pf::Size VXStrike::translateTo(double x, double y)
{
    bounds_.origin = {x, y};
    return bounds_.size;
}

void VXStrike::calculateMeasures() { bounds_.size = {}; }

pf::Point VXStrike::getCharacterEdgePosition(VXCharacterEdge) const { return bounds_.origin; }

std::optional<std::vector<pf::Rect>> VXStrike::getSelectionRegion(pf::Range, bool, bool) const
{
    return std::nullopt;
}

VXCharacterEdge VXStrike::hitTestStrike(pf::Point, bool) const
{
    logNotImplemented("-[VXStrike hitTestStrike:adjustForClick:]");
    // The not-found offset here has all bits set, unlike VXStrikeNotFound, which is the largest
    // signed 64-bit value; a test for one misses the other.
    return VXCharacterEdgeMake(~uint64_t(0), false);
}

VXStrike* VXStrike::strikeAtOffset(uint64_t)
{
    logNotImplemented("-[VXStrike strikeAtOffset:]");
    return nullptr;
}

VXLineStrike* VXStrike::lineStrikeAtOffset(uint64_t)
{
    logNotImplemented("-[VXStrike lineStrikeAtOffset:]");
    return nullptr;
}

uint64_t VXStrike::lineIndexForOffset(uint64_t) const
{
    logNotImplemented("-[VXStrike lineIndexForOffset:]");
    return VXStrikeNotFound;
}

VXLineStrike* VXStrike::lineStrikeForLineIndex(uint64_t)
{
    logNotImplemented("-[VXStrike lineStrikeForLineIndex:]");
    return nullptr;
}

bool VXStrike::offsetInStrike(uint64_t offset) const
{
    return logicalRange_.location <= offset && offset < logicalEnd();
}

bool VXStrike::rangeRelevantToStrike(pf::Range range) const
{
    // Touching ends do not count: a strike over 5 to 10 meets a range starting at 9 but not one
    // starting at 10. An empty range counts only strictly inside, as at 7.
    return logicalRange_.location < pf::maxRange(range) && range.location < logicalEnd();
}

bool VXStrike::rangeRelevantToStrike(pf::Range range, bool leadingEdge) const
{
    if (rangeRelevantToStrike(range))
        return true;
    // At 5, between strikes 0 to 5 and 5 to 10, a leading edge picks the second and a trailing
    // edge the first.
    if (range.length != 0)
        return false;
    // A caret at a strike's boundary belongs to the strike on the side its
    // edge faces.
    return leadingEdge ? range.location == logicalRange_.location : range.location == logicalEnd();
}

pf::Point VXStrike::pointToLocalPoint(pf::Point point) const
{
    return {point.x - bounds_.origin.x, point.y - bounds_.origin.y};
}

bool VXStrike::localPointInStrike(pf::Point local) const
{
    // The far edges are excluded, so a point on the border of two abutting strikes falls in one of
    // them, and a strike of zero width or height holds no point.
    return local.x >= 0 && local.x < bounds_.size.width && local.y >= 0 && local.y < bounds_.size.height;
}

bool VXStrike::pointInStrike(pf::Point point) const { return localPointInStrike(pointToLocalPoint(point)); }

void VXStrike::setupPDFAnchorsAndLinks(pf::GraphicsContext*, pf::Point, VXRenderingDelegate*) {}

QString VXStrike::firstPDFDestination() const
{
    logNotImplemented("-[VXStrike firstPDFDestination]");
    return {};
}
