// Moving headings by dragging their rows. A dragged heading takes its whole
// section (the heading and everything under it up to the next heading of
// its level or above); the drag carries the outline-map range of what was
// dragged as "{location, length}", and a drop asks the editor controller to
// move that text before the heading at the target (one undo step). Drops
// are taken only between the rows of the headings, never inside or just
// after the dragged range, and no drag starts while a filter hides rows.

#include "window/outline/VXOutlinePaneViewController.h"

#include "document/maps/VXOutlineMap.h"
#include "multipart-editing/controller/VXEditorController.h"

#include "pf/Geometry.h"
#include "pf/ui/Pasteboard.h"

#include <QRegularExpression>

VXIndexSet VXOutlinePaneViewController::tableViewFilterDragIndexSet(VXNewTableView&, const VXIndexSet& rows)
{
    if (browserController_->isFiltered())
        return {};
    VXIndexSet grown;
    for (uint64_t row : rows) {
        const pf::Range subtree = browserController_->quantizeIndexToIncludeSubelements(row);
        for (uint64_t r = subtree.location; r < subtree.location + subtree.length; ++r)
            grown.insert(r);
    }
    return grown;
}

void VXOutlinePaneViewController::tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard& pasteboard,
                                                                           const VXIndexSet& rows)
{
    pasteboard.clearContents();
    // Everything between two dragged headings goes along: one range.
    uint64_t start = VXOutlineNotFound;
    uint64_t end = 0;
    for (uint64_t row : rows) {
        pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
        if (!item || item->type == VXOutlineItemSectionHeader || item->indexInOutlineMap >= outlineMap_->count())
            continue;
        const pf::Range subtree = outlineMap_->quantizeMapIndex(item->indexInOutlineMap);
        start = std::min(start, subtree.location);
        end = std::max(end, subtree.location + subtree.length);
    }
    if (start == VXOutlineNotFound || end <= start)
        return;
    pasteboard.setStringForType(pf::stringFromRange(pf::makeRange(start, end - start)), VXOutlineRowsDragType);
}

pf::Range VXOutlinePaneViewController::draggedOutlineRange(const pf::ui::Pasteboard& pasteboard)
{
    static const QRegularExpression form(QStringLiteral("^\\{\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\}$"));
    const QRegularExpressionMatch match = form.match(pasteboard.stringForType(VXOutlineRowsDragType));
    if (!match.hasMatch())
        return {0, 0};
    bool locationOK = false;
    bool lengthOK = false;
    const uint64_t location = match.captured(1).toULongLong(&locationOK);
    const uint64_t length = match.captured(2).toULongLong(&lengthOK);
    if (!locationOK || !lengthOK)
        return {0, 0};
    return pf::makeRange(location, length);
}

uint64_t VXOutlinePaneViewController::targetMapIndexForRowIndex(uint64_t row) const
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    if (!item || item->type == VXOutlineItemSectionHeader || item->indexInOutlineMap >= outlineMap_->count())
        return outlineMap_->count();
    // A bookmark has no autotitle location: the drop lands before the
    // autotitle after it, as the text between them holds the bookmark.
    uint64_t index = item->indexInOutlineMap;
    while (index < outlineMap_->count() && outlineMap_->elements()[index].fElementType == VXOutlineElementBookmark)
        ++index;
    return index;
}

VXNewTableViewDropPosition VXOutlinePaneViewController::validateDropPositionWithDragPasteboard(
    VXNewTableViewDropPosition position, const pf::ui::Pasteboard& pasteboard)
{
    const pf::Range dragged = draggedOutlineRange(pasteboard);
    if (position.relativePosition == 0 || dragged.length == 0 || pf::maxRange(dragged) > outlineMap_->count())
        return VXNewTableViewDropPositionNone;
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(position.row);
    if (!item || item->type == VXOutlineItemSectionHeader || item->type == VXOutlineItemPlainBookmark
        || (item->type == VXOutlineItemTagElement && browserController_->displayTagsSeparately()))
        return VXNewTableViewDropPositionNone;
    position.indentLevel = 0;
    // Onto an open heading or a caption: before it.
    if (position.relativePosition == 2 && (item->isExpanded || item->type == VXOutlineItemTagElement))
        position.relativePosition = 1;
    const uint64_t targetRow = position.relativePosition == 1 ? position.row : position.row + 1;
    const uint64_t target = targetMapIndexForRowIndex(targetRow);
    if (target >= dragged.location && target <= pf::maxRange(dragged))
        return VXNewTableViewDropPositionNone;
    return position;
}

bool VXOutlinePaneViewController::acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position,
                                                                 const pf::ui::Pasteboard& pasteboard)
{
    const VXNewTableViewDropPosition valid = validateDropPositionWithDragPasteboard(position, pasteboard);
    VXEditorController* controller = editorController();
    if (valid.relativePosition == 0 || !controller)
        return false;
    flushChanges();
    const pf::Range dragged = draggedOutlineRange(pasteboard);
    const uint64_t targetRow = valid.relativePosition == 1 ? valid.row : valid.row + 1;
    const uint64_t target = targetMapIndexForRowIndex(targetRow);
    const pf::Range moved = outlineMap_->autotitleMapRangeWithOutlineMapRange(dragged);
    if (moved.length == 0)
        return false;
    controller->moveAutotitleMapRangeToMapLocation(moved, outlineMap_->autotitleMapIndexWithOutlineMapIndex(target));
    return true;
}

bool VXOutlinePaneViewController::wantsSpringLoadedOpenForItemAtRow(uint64_t row)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    return item && !item->isExpanded;
}

void VXOutlinePaneViewController::tableViewSpringLoadOpenAtRow(VXNewTableView&, uint64_t row)
{
    if (pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row))
        expandCollapseItem(item.get(), true, false);
}
