#pragma once
// The wrappable inline objects placed in one column, in placement order.
// Objects anchored in one line stand side by side in a row as long as the
// column is wide enough (left-wrapping ones at the right edge, right-wrapping
// ones at the left edge, the rest centred between); the next row goes below.
// Every object has one zone in the column's aux zones, so the text of the
// column flows around it. Coordinates are top-down within the column.

#include "layout/wrap/VXColumnWrappingZones.h"

#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class VXXRefMap;

// Keys of the sections of wrappingSectionsWithHeight.
inline const QString VXWSSectionBottom = QStringLiteral("VXWSSectionBottom");
inline const QString VXWSSectionInlines = QStringLiteral("VXWSSectionInlines");

// YES when the two differ by less than 1e-5.
bool floatsEqual(double a, double b);

class VXWrappableInlinesContainer : public pf::Object {
public:
    static pf::Ref<VXWrappableInlinesContainer> initWithColumnWidth(double columnWidth)
    {
        return pf::make<VXWrappableInlinesContainer>(columnWidth);
    }

    // The placed objects (each answering VXWrapableInlineElement); none
    // when there are none.
    pf::Array* inlines() const { return inlines_.get(); }
    bool hasInlines() const { return inlines_ && !inlines_->isEmpty(); }
    double columnWidth() const { return columnWidth_; }
    // Where the column's top stands below the top edge of its page, for
    // objects placed from the page's top; unknown (a frame of its own),
    // they stand at their line.
    void setColumnTopOnPage(std::optional<double> top) { columnTopOnPage_ = top; }
    // The lowest bottom of the placed objects.
    double maxInlineExtent() const { return maxInlineExtent_; }

    // Places the object beside the others of its line, or below them and
    // below `textAdvance` (the height of the column's text so far). With a
    // fitting height (0: no limit) an object whose bottom would pass it is
    // refused, unless `force`, which places it alone below the text. The
    // column's zones variable gets the object's zone (made when none).
    // Answers NO, changing nothing, when the object is refused or does not
    // answer VXWrapableInlineElement.
    bool addWrapableInlineRtlForceFittingHeightTextAdvanceWrappingZones(pf::Object* inlineElement, bool rtl, bool force,
                                                                      double fittingHeight, double textAdvance,
                                                                      pf::Ref<VXColumnWrappingZones>* wrappingZones);
    // Places the object alone in a row at the top, at the edge or centre its
    // wrap type asks for.
    void addSingleWrappableInlineTopEffectiveSizeWrappingZones(pf::Object* inlineElement, double top,
                                                             pf::Size effectiveSize,
                                                             pf::Ref<VXColumnWrappingZones>* wrappingZones);
    void removeAllInlines(pf::Ref<VXColumnWrappingZones>* wrappingZones);
    // Takes back the objects of the lines at or after the offset (lines
    // laid out again), from the end, with their zones.
    void pullWrappableInlinesAfterWrappingZones(uint64_t offset, pf::Ref<VXColumnWrappingZones>* wrappingZones);
    void recalcMaxWrappableInlineExtent();

    // Cuts a frame of the height into sections for chunking: text sections
    // ({VXWSSectionBottom}) and sections of objects standing together
    // ({VXWSSectionBottom, VXWSSectionInlines}), top to bottom.
    pf::Ref<pf::Array> wrappingSectionsWithHeight(double height) const;
    // Records where each object that is a cross-reference target ended up.
    void kambeaWithXRefMap(VXXRefMap* xrefMap) const;

    const char* className() const override { return "VXWrappableInlinesContainer"; }

    explicit VXWrappableInlinesContainer(double columnWidth);

private:
    struct Row {
        size_t start = 0;
        double top = 0;      // the zone top: origin less extra space
        double width = 0;
        double height = 0;   // the largest height plus extra space
    };

    VXWrapableInlineElement* elementAt(size_t index) const;
    // The top of an object its document placed: below its line's top, or
    // from the page's top when the column knows where it stands on it.
    double topPlacedByDocument(const VXWrapableInlineElement* element, double textAdvance, double height,
                               double fittingHeight) const;
    Row currentRow() const;
    void appendInline(pf::Object* object);
    void layOutRowFrom(const Row& row, bool rtl, pf::Ref<VXColumnWrappingZones>* wrappingZones);
    void replaceZones(pf::Range range, const std::vector<VXWrapZone>& zones, pf::Ref<VXColumnWrappingZones>* wrappingZones);

    pf::Ref<pf::MutableArray> inlines_;
    std::vector<VXWrapableInlineElement*> elements_;   // the same objects, as inline elements
    double columnWidth_;
    double maxInlineExtent_ = 0;
    std::optional<double> columnTopOnPage_;
};
