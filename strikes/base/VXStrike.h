#pragma once
// A strike is one drawn piece of laid-out text: a glyph run, a line, a stack
// of lines. Strikes form a tree; each keeps its range of the text (counted
// from its parent's logical location) and its bounds (origin in the parent's
// space, size = advance; y grows upwards). The base answers what every strike
// answers alike and the neutral value of what only subclasses can answer;
// an operation a subclass must give logs "%s not implemented" when it
// reaches the base.

#include "foundation/records/VXTextRecords.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class VXRenderingDelegate;
class VXLineStrike;
class VXLineNumberingAttributes;
class VXDocumentPart;
namespace pf {
class MutableArray;
}

// NSNotFound of the line index lookups.
inline constexpr uint64_t VXStrikeNotFound = uint64_t(std::numeric_limits<int64_t>::max());

class VXStrike : public pf::Object {
public:
    explicit VXStrike(pf::Range logicalRange);

    pf::Range logicalRange() const { return logicalRange_; }
    uint64_t logicalOffset() const { return logicalRange_.location; }
    uint64_t logicalLength() const { return logicalRange_.length; }
    uint64_t logicalEnd() const { return logicalRange_.location + logicalRange_.length; }
    void setLogicalOffset(uint64_t offset) { logicalRange_.location = offset; }
    void setLogicalRange(pf::Range range) { logicalRange_ = range; }

    const pf::Rect& bounds() const { return bounds_; }
    pf::Point origin() const { return bounds_.origin; }
    pf::Size advance() const { return bounds_.size; }
    // What a redraw must cover; strikes that draw outside their bounds widen it.
    virtual pf::Rect refreshingBounds() const { return bounds_; }
    virtual pf::Rect refreshRectForRange(pf::Range range) const;

    virtual void drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                            VXRenderingDelegate* delegate);
    virtual void drawStrikeBackground(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                                      VXRenderingDelegate* delegate);

    void translate(double dx, double dy);
    pf::Size translateTo(double x, double y);
    virtual void calculateMeasures();
    virtual void layout() {}

    virtual pf::Point getCharacterEdgePosition(VXCharacterEdge edge) const;
    // Rectangles in this strike's parent space; none when the range does not
    // touch the strike.
    virtual std::optional<std::vector<pf::Rect>> getSelectionRegion(pf::Range range, bool leadingEdge,
                                                                     bool unifyHeight) const;
    virtual VXCharacterEdge hitTestStrike(pf::Point point, bool adjustForClick) const;
    virtual VXStrike* strikeAtOffset(uint64_t offset);
    virtual VXLineStrike* lineStrikeAtOffset(uint64_t offset);
    virtual uint64_t lineIndexForOffset(uint64_t offset) const;
    virtual VXLineStrike* lineStrikeForLineIndex(uint64_t index);

    bool offsetInStrike(uint64_t offset) const;
    bool rangeRelevantToStrike(pf::Range range) const;
    bool rangeRelevantToStrike(pf::Range range, bool leadingEdge) const;
    pf::Point pointToLocalPoint(pf::Point point) const;
    bool localPointInStrike(pf::Point local) const;
    bool pointInStrike(pf::Point point) const;

    virtual void clearSpellingMarksRendering() {}
    // The translation moves from this strike's parent space to the caller's.
    virtual void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                         VXRenderingDelegate* delegate);
    virtual QString firstPDFDestination() const;
    // The cursor and tooltip zones of the inline objects under the strike,
    // moved by the translation into the collecting view's space.
    virtual void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation,
                                     VXRenderingDelegate* delegate)
    {
        (void)zones, (void)viewTranslation, (void)delegate;
    }
    // The line numbers of the numbered lines under the strike
    // (VXLineNumberRendering, baselines in the translated space).
    virtual void renderLineNumbersWithAttributes(const VXLineNumberingAttributes* attributes,
                                                 pf::MutableArray* renderings, pf::Point translation)
    {
        (void)attributes, (void)renderings, (void)translation;
    }
    // The dots of the lines that hold inline objects with no visible form
    // (VXGhostInlineIndicator); the offset counts from the base part's text
    // to this strike's parent, the correction is what the box's owner hides
    // before its text. The array is made on the first dot.
    virtual void renderGhostInlineIndicators(pf::Point translation, const pf::Ref<VXDocumentPart>& basePart,
                                             uint64_t offset, int64_t offsetCorrection,
                                             pf::Ref<pf::MutableArray>& indicators)
    {
        (void)translation, (void)basePart, (void)offset, (void)offsetCorrection, (void)indicators;
    }

    const char* className() const override { return "VXStrike"; }

protected:
    void logNotImplemented(const char* method) const;
    pf::Rect& mutableBounds() { return bounds_; }

private:
    pf::Range logicalRange_;
    pf::Rect bounds_;
};
