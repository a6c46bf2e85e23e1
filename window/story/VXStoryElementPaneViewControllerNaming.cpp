// Renaming a character or location where its row stands: a field over the
// row's name. The new name goes to the element (a change of the soup, one
// undo step); an untouched name changes nothing.

#include "window/story/VXStoryElementPaneViewController.h"

#include "window/fields/VXHooterView.h"
#include "window/story/VXStoryElementView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "editing/multipart/controller/VXEditorController.h"
#include "model/structures/story/VXStory.h"
#include "ui/controls/tables/VXNewTableViewCellView.h"

#include "pf/AttributedString.h"
#include "pf/ui/Application.h"
#include "pf/ui/Events.h"

namespace {

constexpr char16_t kStoryNameEndOfText = 0x0003;

QString storyNameWithoutEndOfText(QString text)
{
    if (text.endsWith(QChar(kStoryNameEndOfText)))
        text.chop(1);
    return text;
}

} // namespace

bool VXStoryElementPaneViewController::isNameEditedRow(uint64_t row) const
{
    if (!nameEditController_)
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
    editor->setTitle(pf::AttributedString::create(element->name() + QChar(kStoryNameEndOfText)));
    auto view = std::make_unique<VXStoryElementView>();
    view->setFrame(pf::makeRect(0, 0, 200, VXStoryElementView::rowHeightForType(VXStoryElementView::Element)));
    view->type = VXStoryElementView::Element;
    view->rowIndex = row;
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
    if (!editor->setCellContentView(std::move(view)))
        return;
    // An edit under way gives way without being committed.
    if (nameEditController_)
        nameEditController_->setOwner(nullptr);
    nameEditController_ = std::move(editor);
    nameEditKey_ = element->soupKey();
    ++nameEditSerial_;
    table()->reloadData();
    // The row comes into sight first: the list keeps cells for the rows in sight only.
    table()->scrollToShowRowAtIndex(row);
    nameEditController_->startEditing();
}

void VXStoryElementPaneViewController::dropNameEditController()
{
    // The editor goes after the rows no longer show its cell.
    std::unique_ptr<VXNewTableViewCellTitleEditController> editor = std::move(nameEditController_);
    nameEditKey_.clear();
    if (editor)
        editor->setOwner(nullptr);
    if (table())
        table()->reloadData();
}

void VXStoryElementPaneViewController::doFinishEditingForStoryCharacterNameEditController()
{
    if (!nameEditController_ || finishingNameEdit_ > 0)
        return;
    ++finishingNameEdit_;
    pf::Ref<pf::AttributedString> edited = nameEditController_->modifiedTitle();
    VXStory* story = this->story();
    pf::Ref<VXSoupModelObject> object =
        story && story->soup() ? story->soup()->modelObjectForKey(nameEditKey_) : nullptr;
    auto* element = dynamic_cast<VXStoryElement*>(object.get());
    const QString name = edited ? storyNameWithoutEndOfText(edited->string()) : QString();
    if (element && edited && name != element->name())
        element->setName(name);
    dropNameEditController();
    if (table() && !table()->selection().empty())
        table()->scrollToShowRowAtIndex(*table()->selection().begin());
    --finishingNameEdit_;
}

void VXStoryElementPaneViewController::cancelNameEditing()
{
    if (!nameEditController_)
        return;
    ++finishingNameEdit_;
    dropNameEditController();
    if (table())
        table()->makeFirstResponder();
    --finishingNameEdit_;
}

void VXStoryElementPaneViewController::flushChanges() { doFinishEditingForStoryCharacterNameEditController(); }

bool VXStoryElementPaneViewController::eventHitsTitleOfRow(uint64_t row, const pf::ui::MouseEvent& event) const
{
    VXNewTableViewCellView* cell = table() ? table()->cellForRowIndex(row) : nullptr;
    auto* view = cell ? dynamic_cast<VXStoryElementView*>(cell->contentView()) : nullptr;
    return view && view->hitTestTitle(table()->convertPointToView(event.location, view), false);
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
    table()->setSelectionNotify({row}, true);
    startEditingStoryElementNameAtRow(row);
    return true;
}

bool VXStoryElementPaneViewController::doCommandBySelectorForTableView(const QString& selector, VXNewTableView&)
{
    if (selector == QLatin1String("insertNewline:")) {
        if (table()->selection().size() != 1)
            return false;
        startEditingStoryElementNameAtRow(*table()->selection().begin());
        return true;
    }
    if (selector == QLatin1String("cancelOperation:") && nameEditController_) {
        cancelNameEditing();
        return true;
    }
    if (selector == QLatin1String("deleteBackward:") || selector == QLatin1String("deleteForward:")) {
        deleteSelectedElements();
        return true;
    }
    return false;
}

// ---- the name editor's owner ----

VXDocumentStyleEnvironment* VXStoryElementPaneViewController::styleEnvironmentForCellTitleEditController(
    VXNewTableViewCellTitleEditController&)
{
    VXTarsinDocumentModel* model = documentModel();
    return model ? model->styleEnvironment() : nullptr;
}

void VXStoryElementPaneViewController::flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&)
{
    // The field may lose the keyboard while the list lays its rows out: the
    // edit ends once that is over, unless something ended it before.
    pf::ui::Application* application = pf::ui::Application::shared();
    if (!application) {
        doFinishEditingForStoryCharacterNameEditController();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    const uint64_t edit = nameEditSerial_;
    application->performLater([this, alive, edit] {
        if (auto living = alive.lock(); living && *living && nameEditSerial_ == edit)
            doFinishEditingForStoryCharacterNameEditController();
    });
}

VXSnippetExpander* VXStoryElementPaneViewController::snippetExpanderForCellTitleEditController(
    VXNewTableViewCellTitleEditController&)
{
    VXEditorController* controller = owner_ ? owner_->editorControllerForStorySubpane(*this) : nullptr;
    return controller ? controller->snippetExpanderForMultipartEditor(nullptr) : nullptr;
}

bool VXStoryElementPaneViewController::cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController&,
                                                                                 const QString& selector)
{
    if (selector == QLatin1String("insertNewline:")) {
        doFinishEditingForStoryCharacterNameEditController();
        if (table())
            table()->makeFirstResponder();
        return true;
    }
    if (selector == QLatin1String("cancelOperation:")) {
        cancelNameEditing();
        return true;
    }
    return false;
}
