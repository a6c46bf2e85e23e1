/*
 * Places the wrappable objects of one column and keeps the column's wrapping zones in step with
 * them. An added object is sized for the column, then joins the row of the last object, starts
 * below what is there, or stands where its document put it; each placement rewrites the matching
 * auxiliary zones. The list of objects, the parallel list of element pointers and the lowest
 * extent reached change together. Objects from a given text offset on can be pulled again, which
 * needs them in ascending line order. Sections and cross-references are read from the finished
 * placement.
 */
#include "layout/wrap/VXWrappableInlinesContainer.h"

#include "foundation/logging/VXLog.h"
#include "structures/crossrefs/VXXRefMap.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Objects closer than this stand together in one section.
constexpr double VXSectionJoinDistance = 1.0;

enum class RowSide { Left, Right, Centre };

// Where an object of the type stands in its row: "left" keeps the text to
// the object's left, so the object goes to the right edge, and so on. Types
// this system does not know go to the left edge, as when placed alone.
RowSide rowSideOfType(int32_t type)
{
    switch (type) {
    case VXWrapTypeNone:
    case VXWrapTypeLeftAndRight:
    case VXWrapTypeBiggerSide:
    case VXWrapTypeSkipCenter:
        return RowSide::Centre;
    case VXWrapTypeLeft:
    case VXWrapTypeSkipAlignRight:
        return RowSide::Right;
    default:
        return RowSide::Left;
    }
}

VXWrapZone zoneOfElement(const VXWrapableInlineElement* element)
{
    return {element->flippedFrame(), element->wrapAroundExtraSpace(), element->wrapAroundTypeValue()};
}

// An object its document placed itself stands where it was put, alone:
// it neither joins a row nor moves below the objects before it.
bool isPlacedByItsDocument(const VXWrapableInlineElement* element)
{
    return element->columnOffset() || element->offsetBelowLine() > 0 || element->offsetBelowPageTop();
}

pf::Ref<VXColumnWrappingZones>& zonesOrScratch(pf::Ref<VXColumnWrappingZones>* wrappingZones,
                                               pf::Ref<VXColumnWrappingZones>& scratch)
{
    return wrappingZones ? *wrappingZones : scratch;
}

} // namespace

bool floatsEqual(double a, double b)
{
    // Row tops are found again by subtracting the extra space from a stored origin, so rounding
    // can leave tiny differences that == would take for separate rows.
    return std::fabs(a - b) < 1e-5;
}

VXWrappableInlinesContainer::VXWrappableInlinesContainer(double columnWidth) : columnWidth_(columnWidth) {}

VXWrapableInlineElement* VXWrappableInlinesContainer::elementAt(size_t index) const
{
    return elements_[index];
}

void VXWrappableInlinesContainer::appendInline(pf::Object* object)
{
    if (!inlines_)
        inlines_ = pf::MutableArray::create();
    // The array holds the references that keep the objects alive; elements_ has the bare pointers
    // at the same indexes, which saves a cast on each use.
    inlines_->addObject(pf::Ref<pf::Object>(object));
    elements_.push_back(dynamic_cast<VXWrapableInlineElement*>(object));
}

VXWrappableInlinesContainer::Row VXWrappableInlinesContainer::currentRow() const
{
    // Needs at least one element. A row's top is the edge above the extra space, which lets
    // objects with different spaces share it: one at y 30 with space 10 and one at y 25 with space
    // 5 both have top 20.
    const VXWrapableInlineElement* last = elements_.back();
    const double lastTop = last->flippedOrigin().y - last->wrapAroundExtraSpace();
    Row row;
    row.start = elements_.size();
    row.top = lastTop;
    while (row.start > 0) {
        const VXWrapableInlineElement* e = elements_[row.start - 1];
        if (e->lineOffset() != last->lineOffset() || !floatsEqual(e->flippedOrigin().y - e->wrapAroundExtraSpace(), lastTop))
            break;
        --row.start;
        row.width += e->effectiveSize().width;
        // Height runs from the row's top, so it includes the space above an object but not the one
        // below.
        row.height = std::max(row.height, e->effectiveSize().height + e->wrapAroundExtraSpace());
    }
    return row;
}

// False means the object is not wrappable or does not fit; the lists and the zones are untouched
// then, so the caller can still offer it to another column, which sizes it afresh.
bool VXWrappableInlinesContainer::addWrapableInlineRtlForceFittingHeightTextAdvanceWrappingZones(
    pf::Object* inlineElement, bool rtl, bool force, double fittingHeight, double textAdvance,
    pf::Ref<VXColumnWrappingZones>* wrappingZones)
{
    auto* x = dynamic_cast<VXWrapableInlineElement*>(inlineElement);
    if (!x) {
        VXLog_imp(1, "addWrapableInline: %s is no wrappable inline element",
                  inlineElement ? inlineElement->className() : "(none)");
        return false;
    }
    const pf::Size size = x->calculateAndSetEffectiveSizeWithColumnWidth(columnWidth_);
    const double w = size.width, h = size.height, e = x->wrapAroundExtraSpace();
    // A fitting height of exactly 0 means unlimited, not full.
    const bool noLimit = fittingHeight == 0;
    const double belowText = textAdvance + e;

    if (elements_.empty() || isPlacedByItsDocument(x)) {
        // One its document placed starts where it was put, the distance kept
        // from text being beside and below it.
        const double top = isPlacedByItsDocument(x) ? topPlacedByDocument(x, textAdvance, h, fittingHeight) : belowText;
        if (!(force || noLimit || fittingHeight >= top + h))
            return false;
        addSingleWrappableInlineTopEffectiveSizeWrappingZones(inlineElement, top, size, wrappingZones);
        return true;
    }
    const Row row = currentRow();
    const bool sameLine = x->lineOffset() == elements_.back()->lineOffset() && !isPlacedByItsDocument(elements_.back());
    if (sameLine && row.width + w <= columnWidth_) {
        if (noLimit || fittingHeight >= row.top + e + h) {
            appendInline(inlineElement);
            layOutRowFrom(row, rtl, wrappingZones);
            maxInlineExtent_ = std::max(maxInlineExtent_, row.top + e + h);
            return true;
        }
    } else {
        // On the same line the object opens a new row: with top 20, a tallest member of 100 plus
        // 10 above it and a space of 10, it starts at 140, which leaves 10 below that member.
        // Otherwise it goes below both the earlier objects and the text.
        const double top = sameLine ? row.top + row.height + e : std::max(maxInlineExtent_, belowText);
        if (noLimit || fittingHeight >= top + h) {
            addSingleWrappableInlineTopEffectiveSizeWrappingZones(inlineElement, top, size, wrappingZones);
            return true;
        }
    }
    if (!force)
        return false;
    // Forced despite the lack of room: it goes directly below the text, without regard to the
    // extent of earlier objects.
    addSingleWrappableInlineTopEffectiveSizeWrappingZones(inlineElement, belowText, size, wrappingZones);
    return true;
}

double VXWrappableInlinesContainer::topPlacedByDocument(const VXWrapableInlineElement* element, double textAdvance,
                                                        double height, double fittingHeight) const
{
    // Never above its line: the lines before it are set and would not
    // flow around it.
    const std::optional<double> fromPage = element->offsetBelowPageTop();
    if (!fromPage || !columnTopOnPage_)
        return textAdvance + std::max(0.0, element->offsetBelowLine());
    // At its distance from the page's top, inside the column as far as the
    // column's height allows, since text flows around it only there.
    double top = *fromPage - *columnTopOnPage_;
    // At 300 from the page's top in a column that starts at 100, an object 80 high would stand at
    // 200. A fitting height of 250 draws it up to 170, and text already down to 180 moves it to
    // 180, where the caller's fit test decides.
    if (fittingHeight > 0)
        top = std::min(top, fittingHeight - height);
    return std::max(textAdvance, top);
}

void VXWrappableInlinesContainer::addSingleWrappableInlineTopEffectiveSizeWrappingZones(
    pf::Object* inlineElement, double top, pf::Size effectiveSize, pf::Ref<VXColumnWrappingZones>* wrappingZones)
{
    auto* x = dynamic_cast<VXWrapableInlineElement*>(inlineElement);
    if (!x) {
        VXLog_imp(1, "addSingleWrappableInline: %s is no wrappable inline element",
                  inlineElement ? inlineElement->className() : "(none)");
        return;
    }
    appendInline(inlineElement);
    const double w = effectiveSize.width;
    double left = 0;
    switch (rowSideOfType(x->wrapAroundTypeValue())) {
    case RowSide::Centre:
        left = (columnWidth_ - w) / 2;
        break;
    case RowSide::Right:
        left = columnWidth_ - w;
        break;
    case RowSide::Left:
        break;
    }
    // A column offset overrides the side from the wrap type but is held inside the column: an
    // object 80 wide at offset 150 in a column of 200 moves to 120. The inner max keeps the upper
    // bound from falling below 0, as std::clamp requires.
    if (const std::optional<double> offset = x->columnOffset(); offset && std::isfinite(*offset))
        left = std::clamp(*offset, 0.0, std::max(0.0, columnWidth_ - w));
    x->setFlippedOrigin(pf::makePoint(left, top));
    const VXWrapZone zone{pf::makeRect(left, top, w, effectiveSize.height), x->wrapAroundExtraSpace(),
                          x->wrapAroundTypeValue()};
    // A range of length 0 at the last index inserts the zone without replacing one.
    replaceZones(pf::makeRange(elements_.size() - 1, 0), {zone}, wrappingZones);
    maxInlineExtent_ = std::max(maxInlineExtent_, top + effectiveSize.height);
}

void VXWrappableInlinesContainer::layOutRowFrom(const Row& row, bool rtl, pf::Ref<VXColumnWrappingZones>* wrappingZones)
{
    double leftCursor = 0, rightCursor = columnWidth_;
    std::vector<VXWrapZone> zones;
    std::vector<VXWrapableInlineElement*> centred;
    auto place = [&](VXWrapableInlineElement* element, double left) {
        element->setFlippedOrigin(pf::makePoint(left, row.top + element->wrapAroundExtraSpace()));
        zones.push_back(zoneOfElement(element));
    };
    // Runs past the measured row to the object just appended. Side objects are stacked inwards
    // from the edges at once; centred ones wait until the room left between the cursors is known.
    for (size_t i = row.start; i < elements_.size(); ++i) {
        VXWrapableInlineElement* element = elements_[i];
        const double w = element->effectiveSize().width;
        switch (rowSideOfType(element->wrapAroundTypeValue())) {
        case RowSide::Left:
            place(element, leftCursor);
            leftCursor += w;
            break;
        case RowSide::Right:
            rightCursor -= w;
            place(element, rightCursor);
            break;
        case RowSide::Centre:
            centred.push_back(element);
            break;
        }
    }
    double total = 0;
    for (const VXWrapableInlineElement* element : centred)
        total += element->effectiveSize().width;
    // Side by side in the reading order of the line, centred in what is left.
    const double middle = (leftCursor + rightCursor) / 2;
    // With the left cursor at 60 and the right at 300 the middle is 180. Centred objects 40 and 60
    // wide start at 130 and 170 from left to right; from right to left the cursor begins at 230
    // and they start at 190 and 130.
    double cursor = rtl ? middle + total / 2 : middle - total / 2;
    for (VXWrapableInlineElement* element : centred) {
        const double w = element->effectiveSize().width;
        if (rtl)
            cursor -= w;
        place(element, cursor);
        if (!rtl)
            cursor += w;
    }
    // The new object had no zone yet: the row's old zones are one fewer.
    replaceZones(pf::makeRange(row.start, elements_.size() - 1 - row.start), zones, wrappingZones);
}

// Swaps the auxiliary zones in the range for the given ones; an empty list just removes them. A
// missing set is created for the purpose, and one left empty is handed back as none, so callers
// need test only the pointer.
void VXWrappableInlinesContainer::replaceZones(pf::Range range, const std::vector<VXWrapZone>& zones,
                                               pf::Ref<VXColumnWrappingZones>* wrappingZones)
{
    pf::Ref<VXColumnWrappingZones> scratch;
    pf::Ref<VXColumnWrappingZones>& target = zonesOrScratch(wrappingZones, scratch);
    if (!target)
        target = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(nullptr, 0, columnWidth_);
    // The aux zones follow the inlines one to one; a zone set changed behind
    // the container's back must not make the replacement fail.
    const uint64_t auxCount = target->auxZoneCountLogical();
    if (pf::maxRange(range) > auxCount) {
        VXLog_imp(1, "VXWrappableInlinesContainer: aux zones (%lu) out of step with inlines (%lu)",
                  static_cast<unsigned long>(auxCount), static_cast<unsigned long>(elements_.size()));
        range.location = std::min<uint64_t>(range.location, auxCount);
        range.length = auxCount - range.location;
    }
    target->replaceAuxWrappingZonesInRangeWithZonesCount(range, zones.data(), zones.size());
    if (target->isEmpty())
        target = nullptr;
}

void VXWrappableInlinesContainer::removeAllInlines(pf::Ref<VXColumnWrappingZones>* wrappingZones)
{
    const size_t count = elements_.size();
    inlines_ = nullptr;
    elements_.clear();
    maxInlineExtent_ = 0;
    if (wrappingZones && *wrappingZones)
        replaceZones(pf::makeRange(0, count), {}, wrappingZones);
}

void VXWrappableInlinesContainer::pullWrappableInlinesAfterWrappingZones(uint64_t offset,
                                                                        pf::Ref<VXColumnWrappingZones>* wrappingZones)
{
    size_t keep = elements_.size();
    // Stops at the first object from the end that lies before the offset: line offsets 10, 10, 50
    // and 80 with offset 50 keep two objects.
    while (keep > 0 && elements_[keep - 1]->lineOffset() >= offset)
        --keep;
    const size_t pulled = elements_.size() - keep;
    if (pulled > 0) {
        elements_.resize(keep);
        inlines_->removeObjectsInRange(keep, pulled);
        if (keep == 0)
            inlines_ = nullptr;
        if (wrappingZones && *wrappingZones) {
            const uint64_t auxCount = (*wrappingZones)->auxZoneCountLogical();
            const uint64_t removed = std::min<uint64_t>(pulled, auxCount);
            replaceZones(pf::makeRange(auxCount - removed, removed), {}, wrappingZones);
        }
    }
    recalcMaxWrappableInlineExtent();
}

void VXWrappableInlinesContainer::recalcMaxWrappableInlineExtent()
{
    // Taking objects away cannot lower a running maximum, so it is rebuilt from the frames that
    // remain.
    maxInlineExtent_ = 0;
    for (const VXWrapableInlineElement* element : elements_)
        maxInlineExtent_ = std::max(maxInlineExtent_, pf::maxY(element->flippedFrame()));
}

// Cuts the column into bands from top to bottom, each given by its bottom edge: objects at 50 to
// 150 and 150.5 to 200 in a height of 400 give a plain section to 50, one to 200 with both objects
// and a plain one to 400. The objects are taken in stored order, not sorted. Without objects the
// array is empty.
pf::Ref<pf::Array> VXWrappableInlinesContainer::wrappingSectionsWithHeight(double height) const
{
    auto sections = pf::MutableArray::create();
    auto bottomOnly = [](double bottom) {
        return pf::Dictionary::withStringKeys({{VXWSSectionBottom, pf::Number::withFloat(float(bottom))}});
    };
    double previousBottom = 0;
    size_t i = 0;
    while (i < elements_.size()) {
        const pf::Rect first = elements_[i]->flippedFrame();
        const double groupTop = pf::minY(first);
        double groupBottom = pf::maxY(first);
        auto group = pf::MutableArray::create();
        group->addObject(inlines_->objects()[i]);
        for (++i; i < elements_.size(); ++i) {
            const pf::Rect next = elements_[i]->flippedFrame();
            if (pf::minY(next) > groupBottom + VXSectionJoinDistance)
                break;
            groupBottom = std::max(groupBottom, pf::maxY(next));
            group->addObject(inlines_->objects()[i]);
        }
        if (groupTop > previousBottom + VXSectionJoinDistance)
            sections->addObject(bottomOnly(groupTop));
        sections->addObject(pf::Dictionary::withStringKeys(
            {{VXWSSectionBottom, pf::Number::withFloat(float(groupBottom))}, {VXWSSectionInlines, group}}));
        previousBottom = groupBottom;
    }
    if (!elements_.empty() && previousBottom < height)
        sections->addObject(bottomOnly(height));
    return sections;
}

void VXWrappableInlinesContainer::kambeaWithXRefMap(VXXRefMap* xrefMap) const
{
    if (!xrefMap)
        return;
    for (VXWrapableInlineElement* element : elements_) {
        VXXRefTargetRendering* target = element->xrefTarget();
        // Text boxes offer no target, and an image without an ID cannot be referred to, so neither
        // is recorded.
        if (!target || target->xRefTargetID().isEmpty())
            continue;
        xrefMap->kambeaWrappableInlineAtOffset(dynamic_cast<pf::Object*>(target),
                                               element->lineOffset() + element->offsetInLine());
    }
}
