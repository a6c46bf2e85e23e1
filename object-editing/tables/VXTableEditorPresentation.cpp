/*
 * Draws and measures the edited table in the text frames that show it, and turns sizes given in
 * view units back into grid changes. The table is a run of text offsets, one for each row group,
 * which the page layout may split over several frames; most methods intersect that run with a
 * frame's own range to find the frame's share. Rectangles start in grid units, move into container
 * coordinates and reach the view through the frame's accessor. Text frames come from the provider
 * callback, which may give none, while mode, selection and table come from the editor. Changes go
 * to the editable table first, then are flushed through the adapter, and the status adjustment is
 * triggered last.
 */
#include "object-editing/tables/VXTableEditorPresentation.h"

#include "object-editing/graphics/VXGraphicObjectRectPart.h"
#include "object-editing/tables/VXTableGridTracker.h"
#include "object-editing/tables/VXTableObjectTracker.h"
#include "object-editing/tables/VXTableRowGroupLookup.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/editor/VXTableEditor.h"
#include "table-editing/grid/VXEditableTable.h"

#include "strikes/base/VXStrikeContainer.h"
#include "strikes/box/VXNewTableCellRendering.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "structures/shared/VXContextualActionItem.h"
#include "structures/tables/VXCellSpec.h"
#include "rendering/page/VXTextShowingPage.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

namespace {

// Where the placeholder of a row group starts in its container.
pf::Point placeholderOrigin(const VXStrikeContainer* container, uint64_t offset)
{
    // Asks for the selection rectangle of the single character at the offset. A missing or empty
    // answer gives the zero point, so the row group is then placed by its grid origin alone.
    std::optional<std::vector<pf::Rect>> rects =
        container->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(offset, 1), false, false);
    return rects && !rects->empty() ? rects->front().origin : pf::ZeroPoint;
}

// Two shifts are added to the grid's own rectangle: the grid's origin within its row group and the
// placeholder's position in the container. A cell at x 30 with grid origin 5 and placeholder at
// 100 ends up at 135.
pf::Rect rowGroupRect(const VXStrikeContainer* container, uint64_t offset, VXNewTableRowGroupRendering* group,
                      VXGridRect gridRect)
{
    const pf::Point p = placeholderOrigin(container, offset);
    const pf::Rect r = group->grid()->rectFromGridRect(gridRect);
    return pf::offsetRect(r, group->gridOrigin().x + p.x, group->gridOrigin().y + p.y);
}

// An all-zero first rectangle means nothing has been gathered yet, so the second is returned as it
// is; a plain union would stretch the result to the coordinate origin. Only the first argument is
// tested, so callers pass the running result there.
pf::Rect unite(pf::Rect a, pf::Rect b)
{
    if (a.size.width == 0 && a.size.height == 0 && a.origin.x == 0 && a.origin.y == 0)
        return b;
    return pf::rectUnion(a, b);
}

} // namespace

void VXTableEditorPresentation::selectionTint(bool dark, double rgba[4])
{
    const double gray = dark ? 1.0 : 0.0;
    rgba[0] = rgba[1] = rgba[2] = gray;
    rgba[3] = dark ? 0.2 : 0.1;
}

// While triggers are nested, no tint, handles or cursor zones are produced and no section info is
// given, so the object frame is missing too.
bool VXTableEditorPresentation::triggersDisabled() const
{
    return editor_->triggerNestingLevel() > 0;
}

// Without a table the range is empty, which makes the loops over it end before their first step.
pf::Range VXTableEditorPresentation::tableFineRange() const
{
    VXDocumentTextRange* range = editor_->tableRange();
    return range ? range->fineRange() : pf::Range{};
}

// The table's last section is the one whose frame reaches the table's end. For a table at 10 to
// 14, a frame covering 0 to 12 gives false and one covering 12 to 20 gives true.
bool VXTableEditorPresentation::isLastSection(pf::Range logicalRange) const
{
    return pf::maxRange(tableFineRange()) <= pf::maxRange(logicalRange);
}

// Also serves as the type check for callers: once it returns true, the object is known to be a
// strike container, and casting it again cannot give null.
bool VXTableEditorPresentation::isRelevantContainer(pf::Object* object) const
{
    auto* container = dynamic_cast<VXStrikeContainer*>(object);
    if (!container || !editor_->tableRange())
        return false;
    pf::Ref<VXTextFrameAccessorProvider> provider = provider_ ? provider_() : nullptr;
    return provider && provider->isRelevantStrikeContainer(container);
}

pf::Rect VXTableEditorPresentation::tableSectionRectInContainer(const VXStrikeContainer* container) const
{
    if (!container)
        return pf::ZeroRect;
    const pf::Range shown = pf::intersectionRange(container->logicalRange(), tableFineRange());
    pf::Rect result = pf::ZeroRect;
    // Each offset of the share is looked up as a row group of its own. Offsets without a group or
    // grid are passed over, so the result covers whatever could be found.
    for (uint64_t o = shown.location; o < pf::maxRange(shown); ++o) {
        VXNewTableRowGroupRendering* group = VXTableRowGroupRenderingAtOffset(container, o);
        if (!group || !group->grid())
            continue;
        // The grid size counts columns and rows, so this rectangle spans the whole row group.
        const VXGridSize size = group->grid()->gridSize();
        result = unite(result, rowGroupRect(container, o, group, VXGridRectMake(0, 0, size.width, size.height)));
    }
    return result;
}

void VXTableEditorPresentation::drawBackgroundForObjectContextRenderOptionsDocumentTextRange(
    pf::Object* object, pf::GraphicsContext* context, uint32_t renderOptions, const VXDocumentTextRange* location)
{
    // Cell tinting belongs to cell mode on screen; object mode is left to the foreground method,
    // and other render targets get neither.
    if (!(renderOptions & VXRenderOptionOnScreen) || editor_->objectMode() || !editor_->isWorking() ||
        triggersDisabled() || !editor_->hasSelection() || !location || !editor_->tableRange() ||
        !editor_->tableRange()->containsLocation(location))
        return;
    // The methods that only read the table ask for its representation with false; those about to
    // alter the grid pass true.
    auto* cell = dynamic_cast<VXNewTableCellRendering*>(object);
    VXEditableTable* table = editor_->tableRepresentation(false);
    if (!cell || !table)
        return;
    // Locations count from the start of the text, the table's cells from its first row group: with
    // the table at 40, offset 42 is row group 2. The numbers are unsigned, so an earlier offset
    // must be turned away before the subtraction.
    const uint64_t first = editor_->tableRange()->fineOffset();
    if (location->tableOffset() < first)
        return;
    const VXGridRect cellRect = table->cellGridForTableCellLocation(
        VXTableCellLocation{location->tableOffset() - first, location->cellIndex()});
    if (!VXGridRectInRect(cellRect, editor_->selectionGridRect()))
        return;
    double rgba[4];
    selectionTint(renderOptions & VXRenderOptionDarkAppearance, rgba);
    // The saved state keeps the tint's fill colour from reaching what is drawn next. The rectangle
    // starts at zero, so the context must already be set to the cell's own coordinates.
    context->saveGState();
    context->setFillColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    context->fillRect(pf::makeRect(0, 0, cell->getBounds().width, cell->getBounds().height));
    context->restoreGState();
}

void VXTableEditorPresentation::drawForegroundForObjectContextRenderOptionsDocumentTextRange(
    pf::Object* object, pf::GraphicsContext* context, uint32_t renderOptions, const VXDocumentTextRange*)
{
    if (!(renderOptions & VXRenderOptionOnScreen) || !editor_->isWorking() || !isRelevantContainer(object) ||
        triggersDisabled() || !editor_->objectMode())
        return;
    auto* container = dynamic_cast<VXStrikeContainer*>(object);
    const pf::Rect rect = tableSectionRectInContainer(container);
    // Written as a negated comparison so that a NaN width is refused along with the zero rectangle
    // of a container that shows nothing of the table.
    if (!(rect.size.width > 0))
        return;
    const pf::Range logical = container->logicalRange();
    // False when the table began in an earlier frame: a table at 10 is not in its first section in
    // a frame that starts at 12.
    const bool first = tableFineRange().location >= logical.location;
    const bool last = isLastSection(logical);
    pf::Ref<VXTextFrameAccessorProvider> provider = provider_();
    pf::Ref<VXTextFrameAccessorImp> accessor = provider->textFrameAccessorAtOffset(logical.location);
    // The larger of the two starts is the first offset that belongs to both frame and table. Its
    // group supplies the writing direction; without a group, left to right is assumed.
    VXNewTableRowGroupRendering* group = VXTableRowGroupRenderingAtOffset(container, std::max(logical.location, tableFineRange().location));
    VXTableObjectTracker::drawTableObjectHandlesInContextRectIsRTLIsFirstSectionIsLastSectionCtmRenderOptions(
        context, rect, group && group->grid()->isRTL(), first, last,
        accessor ? accessor->transform() : VXAffineTransform{}, renderOptions);
}

// Uses the same section rectangle and direction as the handle drawing, so zones and handles stay
// together; the translation is added here because the rectangle is in container coordinates.
void VXTableEditorPresentation::addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones,
                                                                            pf::Object* object, pf::Point translation)
{
    if (!editor_->isWorking() || !editor_->objectMode() || !isRelevantContainer(object) || triggersDisabled())
        return;
    auto* container = dynamic_cast<VXStrikeContainer*>(object);
    const pf::Rect rect = tableSectionRectInContainer(container);
    if (!(rect.size.width > 0))
        return;
    VXNewTableRowGroupRendering* group =
        VXTableRowGroupRenderingAtOffset(container, std::max(container->logicalRange().location, tableFineRange().location));
    VXTableObjectTracker::addViewFeatureZonesForTableSectionInRectIsRTLIsLastSection(
        zones, pf::offsetRect(rect, translation.x, translation.y), group && group->grid()->isRTL(),
        isLastSection(container->logicalRange()));
}

// Walks the table frame by frame rather than by row group, so a frame showing several groups is
// refreshed once. If a frame can't be found the walk stops there, with the earlier frames already
// refreshed.
void VXTableEditorPresentation::doRefreshSelection()
{
    pf::Ref<VXTextFrameAccessorProvider> provider = provider_ ? provider_() : nullptr;
    if (!provider || !editor_->tableRange())
        return;
    const pf::Range table = tableFineRange();
    uint64_t offset = table.location;
    while (offset < pf::maxRange(table)) {
        pf::Ref<VXTextFrameAccessorImp> accessor = provider->textFrameAccessorAtOffset(offset);
        if (!accessor) {
            VXLog_imp(1, "%s unexpected nil returned from textFrameAccessorProvider",
                      "-[VXTableEditorImp doRefreshSelection]");
            return;
        }
        const pf::Range logical = accessor->logicalRange();
        const pf::Range share = pf::intersectionRange(logical, table);
        // Object mode repaints the area around the section, while cell mode has the share rendered
        // again so that the cell tints follow the selection.
        if (editor_->objectMode()) {
            std::optional<std::vector<pf::Rect>> rects =
                accessor->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(share, false, false);
            pf::Rect united = pf::ZeroRect;
            for (const pf::Rect& r : rects.value_or(std::vector<pf::Rect>{}))
                united = unite(united, r);
            // A negative inset enlarges the rectangle by 10 on each side. It is applied after the
            // conversion, so the margin is in view units whatever the zoom.
            if (VXEditorView* view = accessor->view())
                view->setNeedsDisplayInRect(pf::insetRect(accessor->transRectToView(united, nullptr), -10, -10));
        } else {
            accessor->refreshRenderingOfEdgedRange(VXEdgedRange{share.location, share.length, 1});
        }
        // Never stand still: a frame that shows nothing of the table ends it.
        if (pf::maxRange(logical) <= offset)
            return;
        // Jumps to the frame's end. With a table at 10 to 14 and frames ending at 12 and 20, the
        // offsets visited are 10 and 12, and 20 ends the loop.
        offset = pf::maxRange(logical);
    }
}

pf::Rect VXTableEditorPresentation::selectionBoundsInView(const VXEditorView* view) const
{
    pf::Rect result = pf::ZeroRect;
    pf::Ref<VXTextFrameAccessorProvider> provider = provider_ ? provider_() : nullptr;
    if (!provider)
        return result;
    // Accessor, group and origin are kept between specs and looked up again only when the table
    // offset changes. The not-found value makes the first spec load them.
    uint64_t previous = pf::NotFound;
    pf::Ref<VXTextFrameAccessorImp> accessor;
    VXNewTableRowGroupRendering* group = nullptr;
    pf::Point origin{};
    for (const pf::Ref<VXCellSpec>& spec : editor_->selectionAsAbsoluteSpecs()) {
        if (spec->tableOffset() != previous) {
            previous = spec->tableOffset();
            accessor = provider->textFrameAccessorAtOffset(previous);
            group = accessor ? VXTableRowGroupRenderingAtOffset(accessor->strikeContainer(), previous) : nullptr;
            // A row group that can't be found ends the search, and the bounds gathered so far are
            // returned.
            if (!group) {
                VXLog_imp(1, "%s not a table at offst %lu", "-[VXTableEditorImp selectionBoundsInView:]",
                          static_cast<unsigned long>(previous));
                return result;
            }
            origin = placeholderOrigin(accessor->strikeContainer(), previous);
        }
        pf::Rect r = group->grid()->rectFromGridRect(spec->gridRect());
        r = pf::offsetRect(r, group->gridOrigin().x + origin.x, group->gridOrigin().y + origin.y);
        // Converted before uniting, because specs may lie in different frames whose own
        // coordinates can't be compared.
        r = accessor->transRectToView(r, view);
        result = unite(result, r);
    }
    return result;
}

pf::Ref<VXTableSectionInfo> VXTableEditorPresentation::infoForTableSectionInTextFrameAccessor(
    const VXTextFrameAccessor* accessor) const
{
    if (!accessor || triggersDisabled() || !isRelevantContainer(dynamic_cast<pf::Object*>(accessor->strikeContainer())))
        return nullptr;
    const pf::Range share = pf::intersectionRange(accessor->logicalRange(), tableFineRange());
    VXEditableTable* table = editor_->tableRepresentation(false);
    if (share.length == 0 || !table)
        return nullptr;
    // The widest the table may get is the frame's width less the leading space and trailing bleed:
    // 500 with 20 and 10 leaves 470.
    const double w = accessor->textFrameSize().width - table->grid()->leadingSpace() - table->effectiveTrailingBleed();
    // Two frame units, expressed in view units, are the smallest width and also the smallest
    // section height. If the view enlarges by 1.5, the minimum is 3 and a maximum of 470 becomes
    // 705.
    const double minimum = accessor->transRectToView(pf::makeRect(0, 0, 2, 1), nullptr).size.width;
    const double maximum = accessor->transRectToView(pf::makeRect(0, 0, w, 1), nullptr).size.width;
    const pf::Rect rect = accessor->transRectToView(tableSectionRectInContainer(accessor->strikeContainer()), nullptr);
    return VXTableSectionInfo::
        initWithViewRectIsRTLRangeInContainerIsLastSectionMinTableWidthMaxTableWidthMinTableSectionHeight(
            accessor->view(), rect, table->grid()->isRTL(), share, isLastSection(accessor->logicalRange()), minimum,
            maximum, minimum);
}

// Converts the size without its sign, as the width of a rectangle, and puts the sign back
// afterwards. Zero stands for a missing info or accessor, which the width change takes as nothing
// to do.
double VXTableEditorPresentation::translateDimentionForSectionInfo(double length, const VXTableSectionInfo* info) const
{
    pf::Ref<VXTextFrameAccessorProvider> provider = provider_ ? provider_() : nullptr;
    pf::Ref<VXTextFrameAccessorImp> accessor =
        provider && info ? provider->textFrameAccessorAtOffset(info->rangeInContainer().location) : nullptr;
    if (!accessor)
        return 0;
    const double converted =
        accessor->transRectFromView(pf::makeRect(0, 0, std::fabs(length), 1), info->view()).size.width;
    return length < 0 ? -converted : converted;
}

// Appends the rows of each group in text order, so an index in the result is a row index of the
// whole table; the resizing code relies on that. One missing group voids the whole list, since a
// gap would shift the later indexes.
std::optional<std::vector<double>> VXTableEditorPresentation::effectiveRowHeights() const
{
    pf::Ref<VXTextFrameAccessorProvider> provider = provider_ ? provider_() : nullptr;
    if (!provider)
        return std::nullopt;
    std::vector<double> heights;
    const pf::Range table = tableFineRange();
    for (uint64_t o = table.location; o < pf::maxRange(table); ++o) {
        pf::Ref<VXTextFrameAccessorImp> accessor = provider->textFrameAccessorAtOffset(o);
        VXNewTableRowGroupRendering* group = accessor ? VXTableRowGroupRenderingAtOffset(accessor->strikeContainer(), o) : nullptr;
        if (!group) {
            VXLog_imp(1, "%s unexpected glypher %s at %lu", "-[VXTableEditorImp effectiveRowHeights]", "(none)",
                      static_cast<unsigned long>(o));
            return std::nullopt;
        }
        heights.insert(heights.end(), group->grid()->rows().begin(), group->grid()->rows().end());
    }
    return heights;
}

void VXTableEditorPresentation::setTableSizeInViewForSectionInfo(pf::Size size, const VXTableSectionInfo* info)
{
    if (!info || !editor_->adapter())
        return;
    bool changed = false;
    // A dimension that is zero, negative or not finite is left unchanged, so a caller can resize
    // in one direction only.
    if (size.width > 0 && std::isfinite(size.width)) {
        const double t = translateDimentionForSectionInfo(size.width, info);
        if (t != 0) {
            if (VXEditableTable* table = editor_->tableRepresentation(true)) {
                table->grid()->setTotalWidth(t);
                changed = true;
            }
        }
    }
    if (size.height > 0 && std::isfinite(size.height)) {
        // The given height is that of one section, while the table may have more. Only its
        // difference from the section's present height is used, and it is spread over all the
        // table's rows.
        const double delta = translateDimentionForSectionInfo(size.height - info->rect().size.height, info);
        std::optional<std::vector<double>> heights = effectiveRowHeights();
        if (heights) {
            double sum = 0;
            for (double h : *heights)
                sum += h;
            // Without rows, or with a sum that is not positive, no table is fetched and the
            // division by the sum below is never reached.
            VXEditableTable* table = heights->empty() || !(sum > 0) ? nullptr : editor_->tableRepresentation(true);
            if (table) {
                // Rows keep their proportions: 20, 30 and 50 with a delta of 50 become 30, 45 and
                // 75. No row goes below 2, so a strong reduction can leave the table taller than
                // asked.
                for (size_t i = 0; i < heights->size(); ++i)
                    table->grid()->setRowToHeight(i, std::max(2.0, (*heights)[i] / sum * (sum + delta)));
            }
            // This flush also carries a width set above, and the return prevents a second one.
            // When the row heights are unavailable, the width alone is flushed at the end.
            editor_->adapter()->flushChangesInEditableTable();
            editor_->triggerStatusAdjust();
            return;
        }
    }
    if (changed) {
        editor_->adapter()->flushChangesInEditableTable();
        editor_->triggerStatusAdjust();
    }
}

// The focus hint counts only while it lies inside the table; a stale one falls back to the table's
// start. When null is returned the caller's frame has not been written.
VXEditorView* VXTableEditorPresentation::getObjectFrameAndView(pf::Rect* frame) const
{
    pf::Ref<VXTextFrameAccessorProvider> provider = provider_ ? provider_() : nullptr;
    if (!provider || !editor_->tableRange())
        return nullptr;
    const pf::Range table = tableFineRange();
    const uint64_t hint = editor_->focusedSectionHint();
    const uint64_t offset = pf::locationInRange(hint, table) ? hint : table.location;
    pf::Ref<VXTableSectionInfo> info = infoForTableSectionInTextFrameAccessor(provider->textFrameAccessorAtOffset(offset).get());
    if (!info)
        return nullptr;
    if (frame)
        *frame = info->rect();
    return info->view();
}

pf::Ref<pf::Array> VXTableEditorPresentation::overlayContextActions()
{
    // The editor behind the interface is an object that takes the commands.
    auto* target = dynamic_cast<pf::Object*>(editor_);
    auto items = pf::MutableArray::create();
    items->addObject(VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
        QStringLiteral("delete"), QStringLiteral("graphic_object_overlay_delete"), target, VXCommand::DeleteElement,
        nullptr));
    items->addObject(VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
        QStringLiteral("edit"), QStringLiteral("graphic_object_overlay_edit"), target, VXCommand::EditElement,
        nullptr));
    return items;
}

// Picks the section by the same rule as the object frame, so the page and the rectangle belong
// together.
uint64_t VXTableEditorPresentation::elementPageIndex()
{
    pf::Ref<VXTextFrameAccessorProvider> provider = provider_ ? provider_() : nullptr;
    if (!provider || !editor_->tableRange())
        return 0;
    const pf::Range table = tableFineRange();
    const uint64_t hint = editor_->focusedSectionHint();
    pf::Ref<VXTextFrameAccessorImp> accessor =
        provider->textFrameAccessorAtOffset(pf::locationInRange(hint, table) ? hint : table.location);
    VXTextShowingPage* page = accessor ? accessor->enclosingRenderedPage() : nullptr;
    return page ? page->textPageIndex() : 0;
}

void VXTableEditorPresentation::applyTableEdgeTracker(const VXTableEdgeTracker* tracker)
{
    if (!tracker || !tracker->innerTracker() || !editor_->adapter())
        return;
    const double value = tracker->value();
    // The index is signed here and is cast to unsigned for the grid call, so negative values must
    // be refused first.
    const int64_t index = tracker->index();
    if (!std::isfinite(value) || index < 0)
        return;
    VXEditableTable* table = editor_->tableRepresentation(true);
    if (!table)
        return;
    const VXGridSize size = table->grid()->gridSize();
    if (index > (tracker->horizontal() ? size.height : size.width))
        return;
    table->grid()->resizeComponentAtIndexHorizontalValueResizeModeMaxTableWidth(
        static_cast<uint64_t>(index), tracker->horizontal(), value, tracker->resizeMode(), tracker->maxTableWidth());
    // Flushed after the grid has taken the new size, and only then is the status adjusted; the
    // earlier returns skip both.
    editor_->adapter()->flushChangesInEditableTable();
    editor_->triggerStatusAdjust();
}
