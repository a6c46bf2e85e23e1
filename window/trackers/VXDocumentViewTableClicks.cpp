/*
 * Finds the table cell under a press in the laid-out row group and runs a table tracker for it to
 * the release. The object is also the tracker's owner: the tracker calls back to ask for the cell
 * nearest to a point and to switch between a caret in a cell and a selection of the table. The
 * document part goes to the tracker as extra data and comes back in both callbacks, where it leads
 * to the layout or to the new selection. Nothing about a press is therefore stored in the object
 * itself.
 */
#include "window/trackers/VXDocumentViewTableClicks.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "window/trackers/VXTableCellAtPoint.h"
#include "window/trackers/VXTableTracker.h"
#include "window/trackers/VXWindowTrackingEvents.h"

#include "object-editing/tables/VXTableRowGroupLookup.h"

#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "table-editing/editor/VXTableEditor.h"
#include "multipart-editing/tablecell/VXTableCellEditor.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// Scroll behaviour 1: brought into view, centred, only when needed.
constexpr uint32_t kTableClickScroll = 1;

// An empty range in the plain text of the part, outside the cells. It serves to look up the layout
// around a table and as the base for selecting the table.
pf::Ref<VXDocumentTextRange> plainTableLocation(VXDocumentPart* part, uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        pf::Ref<VXDocumentPart>(part), VXTextLocationRangeMake(VXTextLocationMakePlain(offset), 0));
}

} // namespace

VXDocumentViewTableClicks::VXDocumentViewTableClicks(VXMultipartEditor& editor, VXTableEditor* tableEditor,
                                                     VXRenderingAccessor* renderingAccessor)
    : editor_(editor), tableEditor_(tableEditor), renderingAccessor_(renderingAccessor)
{
}

pf::Ref<VXTextFrameAccessorProvider> VXDocumentViewTableClicks::providerForTableInPart(uint64_t tableOffset,
                                                                                      VXDocumentPart* part) const
{
    // Null here means there is no layout to ask; the click handler then gives the press up.
    if (!renderingAccessor_ || !part)
        return nullptr;
    return renderingAccessor_->textFrameAccessorProviderForLocation(plainTableLocation(part, tableOffset).get());
}

bool VXDocumentViewTableClicks::handleTableCellClick(pf::ui::View& view, const pf::ui::MouseEvent& press,
                                                     const VXDocumentTextRange* location, bool mouseWentUp,
                                                     uint64_t editorModifierFlags)
{
    if (!location || !location->inTableCell())
        return false;
    VXDocumentPart* part = location->documentPart();
    // This is the offset of the row group that holds the cell, which need not be the first of the
    // table. The tracker also gets the range of the whole table, looked up from this offset.
    const uint64_t tableOffset = location->tableOffset();
    pf::Ref<VXTextFrameAccessorProvider> provider = providerForTableInPart(tableOffset, part);
    pf::Ref<VXTextFrameAccessorImp> accessor = provider ? provider->textFrameAccessorAtOffset(tableOffset) : nullptr;
    if (!accessor) {
        qWarning() << "table click: the table at" << tableOffset << "is not laid out";
        return false;
    }
    VXTrackingEvent down = VXWindowTrackingEvents::trackingEventForMouseEvent(view, press);
    // The keys come from the caller in the editor's bits and replace those of the mouse event; the
    // cast keeps the low 32 bits.
    down.modifierFlags = uint32_t(editorModifierFlags);
    const VXTableHitTestResult hit = accessor->hitTestTableAtPointRowGroupOffsetConstrain(
        VXWindowPointInAccessor(accessor.get(), down.locationInWindow), tableOffset, false);
    // The tracker gets this object as its owner and the part as extra data. Both are used while
    // the loop runs, inside this call, so the object must not go away before the release.
    auto tracker = pf::make<VXTableTracker>(
        provider, nullptr, editor_.tableRangeForOffsetDocumentPart(tableOffset, part), tableEditor_,
        editor_.cellEditor(), VXCellSpec::cellSpecWithTableOffsetGridRect(tableOffset, hit.gridRect),
        pf::Ref<pf::Object>(part), this);
    // With the button already up there are no further events to follow, so the tracker settles the
    // press from the down event alone, with no event source and no host.
    if (mouseWentUp) {
        tracker->trackMouseInTableMouseWentUp(down, true, nullptr, nullptr);
        return true;
    }
    VXWindowTrackingEvents events(view);
    tracker->trackMouseInTableMouseWentUp(down, false, &events, &events);
    return true;
}

pf::Ref<VXCellSpec> VXDocumentViewTableClicks::findTableCellAtWindowPointExtraDataTableRange(pf::Point windowPoint,
                                                                                             pf::Object* extraData,
                                                                                             pf::Range tableRange)
{
    auto* part = dynamic_cast<VXDocumentPart*>(extraData);
    // Looked up again on each call instead of being kept from the press, so the answer follows the
    // layout as it is at that moment.
    pf::Ref<VXTextFrameAccessorProvider> provider = providerForTableInPart(tableRange.location, part);
    return VXNearestTableCellAtWindowPoint(provider.get(), tableRange, windowPoint);
}

void VXDocumentViewTableClicks::tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(VXTableTracker*,
                                                                                           bool cellEditor,
                                                                                           uint64_t tableOffset,
                                                                                           uint64_t cellIndex,
                                                                                           pf::Object* extraData)
{
    auto* part = dynamic_cast<VXDocumentPart*>(extraData);
    // Extra data that is not a document part leaves the selection as it was.
    if (!part)
        return;
    if (cellEditor) {
        // Puts an empty range before the first character of the cell, which is a caret there.
        editor_.selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                pf::Ref<VXDocumentPart>(part),
                VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableOffset, cellIndex, 0), 0))
                .get(),
            kTableClickScroll);
        return;
    }
    // The given offset may belong to a later row group, so the start of the table is used: for a
    // table at 20 and an offset of 23, the selection is made at 20.
    const pf::Range table = editor_.tableRangeForOffsetDocumentPart(tableOffset, part);
    editor_.selectDocumentTextRangeScroll(plainTableLocation(part, table.location)->locationByMakingInline(kILT_Table).get(),
                                          kTableClickScroll);
}
