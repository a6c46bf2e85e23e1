// Renaming a story point where its row stands: a field over the row's name.
// Story points are values, so a new name makes a new story point with every
// other field of the old one (its runtime identification too, so that the
// list keeps its row), put in the text in place of the old one: one undo
// step. An untouched name changes nothing.

#include "window/story/VXStoryPointsPaneViewController.h"
#include "window/views/VXCommandTable.h"

#include "window/story/VXStoryElementView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/story/VXStoryPoint.h"

#include "pf/AttributedString.h"
#include "pf/ui/Events.h"

// The row's item is matched by isEqual with the one the edit began on, so a row number that has
// shifted since then does not matter. Without an edit under way the answer is false.
bool VXStoryPointsPaneViewController::isNameEditedRow(uint64_t row) const
{
    const VXStoryPointBrowserItem* item = nameEditController() && nameEditItem_ ? itemAtRow(row) : nullptr;
    return item && item->isEqual(nameEditItem_.get());
}

void VXStoryPointsPaneViewController::startEditingStoryPointNameAtRow(uint64_t row)
{
    pf::Ref<VXStoryPointBrowserItem> item(itemAtRow(row));
    // A row already being edited is left alone, since beginNameEditing would replace its editor
    // and lose what was typed so far.
    if (!table() || !item || item->type() != VXStoryPointBrowserItem::kStoryPointItem || isNameEditedRow(row))
        return;
    VXStoryPoint* point = item->storyPoint();
    auto editor = std::make_unique<VXNewTableViewCellTitleEditController>();
    editor->setOwner(this);
    // The trailing U+0003 is not part of the name; finishNameEditing cuts it off before the name
    // is committed.
    editor->setTitle(pf::AttributedString::create(point->name() + QChar(0x0003)));
    auto view = std::make_unique<VXStoryElementView>();
    view->setFrame(pf::makeRect(0, 0, 200, VXStoryElementView::rowHeightForType(VXStoryElementView::Compact)));
    view->type = VXStoryElementView::Compact;
    view->rowIndex = row;
    view->editable = true;
    view->title = point->name();
    view->tagIcon = VXStoryPointIcon(point);
    view->marker = pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(item->marker()));
    if (!editor->setCellContentView(std::move(view)))
        return;
    // This has to be in place before beginNameEditing, which reloads the list: isNameEditedRow
    // needs both the item and the controller to recognise the row.
    nameEditItem_ = item;
    beginNameEditing(std::move(editor), row);
}

void VXStoryPointsPaneViewController::commitEditedName(const QString& name)
{
    // Runs from finishNameEditing while nameEditItem_ is still set; nameEditingDidEnd clears it
    // afterwards.
    VXTarsinDocumentModel* model = documentModel();
    const VXStoryPointBrowserItem* item = nameEditItem_.get();
    VXStoryPoint* old = item ? item->storyPoint() : nullptr;
    if (!model || !old || name == old->name())
        return;
    // Every field other than the name is taken from the old story point; a field added to Values
    // has to be copied here too, or renaming would drop it.
    VXStoryPoint::Values values;
    values.name = name;
    values.storyCharacters = pf::Ref<pf::Array>(old->storyCharacters());
    values.storyLocations = pf::Ref<pf::Array>(old->storyLocations());
    values.time = old->time();
    values.importance = old->importance();
    values.comment = pf::Ref<VXMetadataComment>(old->comment());
    values.tags = pf::Ref<VXTagSet>(old->tags());
    pf::Ref<VXStoryPoint> renamed =
        VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), old->runtimeIdentification());
    // The marker belongs to the list item and is not among the values above, so it is passed along
    // separately to keep it through the replacement.
    model->replaceStoryPointAtIndexWithStoryPointMarker(item->indexInStoryPointMap(), renamed.get(),
                                                        VXMarkerType::markerTypeWithValue(item->marker()));
}

bool VXStoryPointsPaneViewController::handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event)
{
    VXStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->type() != VXStoryPointBrowserItem::kStoryPointItem)
        return false;
    // A click on the name starts the edit and leaves the text selection where it is; a click
    // elsewhere in the row moves the selection to the story point's placeholder.
    if (eventHitsTitleOfRow(row, event)) {
        startEditingStoryPointNameAtRow(row);
        return true;
    }
    moveDocumentSelectionToItem(*item);
    return false;
}

bool VXStoryPointsPaneViewController::handleClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event)
{
    VXStoryPointBrowserItem* item = itemAtRow(row);
    // Without the Option key, or on a row that is not a story point, the click is declined and
    // nothing changes.
    if (!(event.modifiers & pf::ui::ModifierOption) || !item || item->type() != VXStoryPointBrowserItem::kStoryPointItem)
        return false;
    // The row is selected before the edit starts, so that finishNameEditing, which scrolls to the
    // first selected row, comes back to this one.
    table()->setSelectionNotify({row}, true);
    startEditingStoryPointNameAtRow(row);
    return true;
}

bool VXStoryPointsPaneViewController::doCommandForTableView(VXCommand command, VXNewTableView&)
{
    // The arrow towards the trailing edge opens the one selected story
    // point, the other closes the open one.
    const bool right = command == VXCommand::MoveRight || command == VXCommand::OpenSelectedItem;
    const bool left = command == VXCommand::MoveLeft || command == VXCommand::CloseSelectedItem;
    if (right || left) {
        // The arrows depend on the writing direction, the two named commands do not. Left to
        // right, MoveRight gives true != false and opens; right to left it gives true != true and
        // closes. MoveLeft is the mirror of that, while OpenSelectedItem opens and
        // CloseSelectedItem closes in both directions.
        const bool open = command == VXCommand::OpenSelectedItem || (right != isRTL_ && command != VXCommand::CloseSelectedItem);
        if (open && table()->selection().size() == 1)
            expandStoryPointAtRow(*table()->selection().begin());
        else if (!open && editController_)
            collapseCurrentStoryPoint();
        // The command counts as handled even when nothing was opened or closed, for instance with
        // two rows selected.
        return true;
    }
    if (command == VXCommand::InsertNewline) {
        // A name can be edited in one row at a time, so with no selection or several rows the key
        // is left to others.
        if (table()->selection().size() != 1)
            return false;
        startEditingStoryPointNameAtRow(*table()->selection().begin());
        return true;
    }
    // Cancel is taken here just while a name edit is under way; otherwise it falls through and is
    // reported as not handled.
    if (command == VXCommand::CancelOperation && nameEditController()) {
        cancelNameEditing();
        return true;
    }
    if (command == VXCommand::DeleteBackward || command == VXCommand::DeleteForward) {
        deleteSelectedStoryPoints();
        return true;
    }
    return false;
}
