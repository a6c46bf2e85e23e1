#pragma once
// An inline element that is at once a glypher of its line (a text segment)
// and a container of strikes the document views address: an autotitle's
// text, a citation's. Offsets of the container are the text's own; s, the
// offset of the segment's first glyph in that text, ties them to the inner
// line strike, whose offsets start at 0.

#include "rendering/strikes/glyphers/VXInlineTextSegmentGlypher.h"

#include "model/text/locations/VXTextLocation.h"

#include <optional>
#include <vector>

class VXInlineStrikeContainer : public VXInlineTextSegmentGlypher {
public:
    using VXInlineTextSegmentGlypher::VXInlineTextSegmentGlypher;

    // Container offsets of the part of the text this segment shows.
    virtual uint64_t containerLogicalOffset() = 0;
    virtual uint64_t containerLogicalLength() = 0;
    pf::Range containerLogicalRange() { return pf::makeRange(containerLogicalOffset(), containerLogicalLength()); }
    pf::Size getBounds() { return strike() ? strike()->advance() : pf::Size{}; }

    // Points are in the container's space: y from the bottom of the inner line.
    // By default the inner line is the whole segment, from its first offset.
    virtual VXCharacterEdge hitTestContainerPoint(pf::Point point, bool adjustForClick);
    VXCharacterEdge hitTestContainerPoint(pf::Point point) { return hitTestContainerPoint(point, true); }
    // The same for a point whose y is measured from the baseline.
    VXCharacterEdge hitTestContainer(pf::Point point, bool adjustForClick);
    pf::Point pixelToLocalPixel(pf::Point point);

    virtual std::optional<std::vector<pf::Rect>> getSelectionRectsForRange(pf::Range range, bool leadingEdge,
                                                                           bool unifyHeight);
    pf::Point getGlyphOriginAtOffset(uint64_t offset);
    // The caret at a plain location: its bottom-left point and how far it
    // reaches below and above the glyphs' baseline rectangle.
    bool pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                           VXTextLocation location);
    uint64_t lineIndexForOffset(uint64_t) const { return 0; }

protected:
    // The owner's zones over the container, for the glyph's baseline point.
    void addOwnerViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, VXRenderingDelegate* delegate);
    // The inner line drawn between the owner's drawing behind and over the
    // container (render option 0x2), in the container's space.
    void drawInnerLineWithOwnerHooks(pf::GraphicsContext* context, uint32_t renderOptions,
                                     VXRenderingDelegate* delegate, bool drawLine);

public:
    VXLineStrike* lineStrikeForLineIndex(uint64_t) { return strike(); }
};
