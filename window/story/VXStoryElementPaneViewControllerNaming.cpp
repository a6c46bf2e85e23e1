// Renaming a character or location where its row stands: a field over the
// row's name. The new name goes to the element (a change of the soup, one
// undo step); an untouched name changes nothing.

#include "window/story/VXStoryElementPaneViewController.h"
#include "window/views/VXCommandTable.h"

#include "window/story/VXStoryElementView.h"

#include "structures/story/VXStory.h"

#include "pf/AttributedString.h"
#include "pf/ui/Events.h"

// Carries a rename from click or key to the stored element. Each way in ends in one start method,
// which fills a separate row view from the element, hands it to an edit controller and keeps the
// element's soup key. The commit finds the element again by that key, not by row number, so rows
// may move during the edit. The key counts only while a name edit controller exists. The table's
// arrow, delete and cancel commands are answered here too.
bool VXStoryElementPaneViewController::isNameEditedRow(uint64_t row) const
{
    if (!nameEditController())
        return false;
    VXStoryElement* element = elementAtRow(row);
    return element && element->soupKey() == nameEditKey_;
}

void VXStoryElementPaneViewController::startEditingStoryElementNameAtRow(uint64_t row)
{
    if (!table() || isNameEditedRow(row))
        return;
    pf::Ref<VXStoryElement> element(elementAtRow(row));
    if (!element)
        return;
    auto editor = std::make_unique<VXNewTableViewCellTitleEditController>();
    editor->setOwner(this);
    editor->setTitle(pf::AttributedString::create(element->name() + QChar(0x0003)));
    auto view = std::make_unique<VXStoryElementView>();
    view->setFrame(pf::makeRect(0, 0, 200, VXStoryElementView::rowHeightForType(VXStoryElementView::Element)));
    view->type = VXStoryElementView::Element;
    view->rowIndex = row;
    // editField() makes a field only for an editable row, so this is set before the controller
    // gets the view.
    view->editable = true;
    view->title = element->name();
    view->tagIcon = listsCharacters() ? VXStoryCharacterIcon(element.get()) : VXStoryLocationIcon(element.get());
    view->marker = pf::Ref<VXMarkerType>(element->marker());
    if (pf::Ref<VXImageData> image = element->image())
        view->thumbnail = image->image();
    view->thumbnailFallbackImageName =
        listsCharacters() ? QStringLiteral("story_thumbnail_character") : QStringLiteral("story_thumbnail_location");
    view->importance = element->importance();
    if (pf::Ref<VXMetadataComment> comment = element->comment())
        view->comment = comment->content();
    // On refusal the method leaves before nameEditKey_ is touched, so the old key stays.
    if (!editor->setCellContentView(std::move(view)))
        return;
    nameEditKey_ = element->soupKey();
    beginNameEditing(std::move(editor), row);
}

void VXStoryElementPaneViewController::commitEditedName(const QString& name)
{
    VXStory* story = this->story();
    // Without a story or soup the object is null, the cast below gives null, and nothing is
    // written.
    pf::Ref<VXSoupModelObject> object =
        story && story->soup() ? story->soup()->modelObjectForKey(nameEditKey_) : nullptr;
    auto* element = dynamic_cast<VXStoryElement*>(object.get());
    if (element && name != element->name())
        element->setName(name);
}

void VXStoryElementPaneViewController::flushChanges()
{
    finishNameEditing();
    if (editController_)
        editController_->flushEditing();
}

bool VXStoryElementPaneViewController::handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event)
{
    if (!eventHitsTitleOfRow(row, event))
        return false;
    startEditingStoryElementNameAtRow(row);
    return true;
}

bool VXStoryElementPaneViewController::handleClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event)
{
    if (!(event.modifiers & pf::ui::ModifierOption) || !elementAtRow(row))
        return false;
    // The row becomes the whole selection before the edit starts. Here a click anywhere on the row
    // will do, not just on its title.
    table()->setSelectionNotify({row}, true);
    startEditingStoryElementNameAtRow(row);
    return true;
}

bool VXStoryElementPaneViewController::doCommandForTableView(VXCommand command, VXNewTableView&)
{
    // The arrow towards the trailing edge opens the one selected element,
    // the other closes the open one.
    const bool right = command == VXCommand::MoveRight || command == VXCommand::OpenSelectedItem;
    const bool left = command == VXCommand::MoveLeft || command == VXCommand::CloseSelectedItem;
    if (right || left) {
        // In a right-to-left interface MoveLeft opens (false != true) and MoveRight closes (true
        // != true fails). The last test is needed there, because CloseSelectedItem also has right
        // false and would otherwise open.
        const bool open = command == VXCommand::OpenSelectedItem || (right != isRTL_ && command != VXCommand::CloseSelectedItem);
        if (open && table()->selection().size() == 1)
            expandStoryElementAtRow(*table()->selection().begin());
        else if (!open)
            collapseCurrentStoryElement();
        // Claimed even when nothing was opened, as with an opening arrow and two rows selected.
        return true;
    }
    if (command == VXCommand::InsertNewline) {
        if (table()->selection().size() != 1)
            return false;
        startEditingStoryElementNameAtRow(*table()->selection().begin());
        return true;
    }
    // Without a name edit under way the command falls through to false.
    if (command == VXCommand::CancelOperation && nameEditController()) {
        cancelNameEditing();
        return true;
    }
    if (command == VXCommand::DeleteBackward || command == VXCommand::DeleteForward) {
        deleteSelectedElements();
        return true;
    }
    return false;
}
