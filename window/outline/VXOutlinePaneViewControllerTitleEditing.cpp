// Renaming a row of the outline pane where it stands: a heading's title (its
// number and fixed text shown around it) or a bookmark's name, edited in a
// field over the row. The result goes to the document model as one undo
// step; an untouched title changes nothing.

#include "window/outline/VXOutlinePaneViewController.h"
#include "window/outline/VXBookmarkEditController.h"
#include "window/views/VXCommandTable.h"

#include "window/fields/VXHooterView.h"
#include "window/outline/VXOutlineItemView.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXOutlineMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXBookmark.h"
#include "text/locations/VXDocumentTextRange.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/ui/Application.h"

namespace {

// The mark that ends the text in the title field: startEditingItemTitleAtRow appends it to a
// bookmark's name, and commitBookmarkName takes it off again.
constexpr char16_t kEndOfText = 0x0003;

// Removes one closing mark at most; text without one comes back as it was.
QString withoutEndOfText(QString text)
{
    if (text.endsWith(QChar(kEndOfText)))
        text.chop(1);
    return text;
}

} // namespace

// The row is looked up from the item at each call, not stored, because a reload can move the item
// to another row.
uint64_t VXOutlinePaneViewController::itemTitleEditRow() const
{
    if (!itemTitleEditController_ || !itemTitleEditItem_)
        return VXOutlineNotFound;
    return browserController_->indexOfOutlineItem(itemTitleEditItem_.get());
}

// Compares by isEqual, so the edited row is still recognised when a reload has made new item
// objects.
bool VXOutlinePaneViewController::isTitleEditedItem(const VXOutlineItem& item) const
{
    return itemTitleEditController_ && itemTitleEditItem_ && item.isEqual(itemTitleEditItem_.get());
}

void VXOutlinePaneViewController::editOutlineItemTitle()
{
    if (itemsTable_ && !itemsTable_->selection().empty())
        startEditingItemTitleAtRow(*itemsTable_->selection().begin());
}

// Opens the title field over a row. The editor and its view are built in locals first and stored
// in the pane only when the view has been accepted, so a failure on the way leaves no half-open
// edit.
void VXOutlinePaneViewController::startEditingItemTitleAtRow(uint64_t row)
{
    pf::Ref<VXOutlineItem> item = browserController_->itemAtIndex(row);
    VXTarsinDocumentModel* model = documentModel();
    // Asking again for the row already being edited does nothing, so what has been typed there
    // stays.
    if (!item || item->type == VXOutlineItemSectionHeader || !model || !itemsTable_ || isTitleEditedItem(*item))
        return;
    auto* autotitle = dynamic_cast<VXAutotitle*>(item->object.get());
    auto* bookmark = dynamic_cast<VXBookmark*>(item->object.get());
    // The item's type and its object must agree. After this test a null autotitle means that a
    // bookmark is at hand, and the branches below count on that.
    if (!(item->isAutotitle() && autotitle) && !(item->type == VXOutlineItemPlainBookmark && bookmark))
        return;
    // One title editor at a time: an open one is committed first.
    flushChanges();
    // The commit may have rebuilt the rows.
    row = browserController_->indexOfOutlineItem(item.get());
    // If the item is no longer among the rows after the commit, there is nothing to edit.
    if (row == VXOutlineNotFound)
        return;

    auto editor = std::make_unique<VXNewTableViewCellTitleEditController>();
    editor->setOwner(this);
    if (autotitle) {
        // The outline index counts bookmarks as well, so it is converted before the autotitle map
        // is asked. If the result lies outside that map, the title can still be edited, but
        // without its number and fixed text around it.
        const uint64_t mapIndex = outlineMap_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap);
        VXAutotitleMap* map = model->autotitleMap();
        // A heading its author inserted as a tracked change is edited
        // without new change marks of that author.
        if (map && mapIndex < map->elementsCount()) {
            // The offset is where the heading stands in the main text; the insertion attribute at
            // that place tells whose tracked insertion it is.
            const uint64_t offset = map->elementOffsetAtIndex(mapIndex);
            pf::MutableAttributedString* text = model->mainTextString();
            if (text && offset < text->length())
                if (auto* insertion = dynamic_cast<VXCharacterInsertionDeletion*>(
                        text->attributeAtIndex(kCharacterInsertionKey, offset, nullptr)))
                    editor->setBlockedChangeAuthor(insertion->author());
            // The heading's number and fixed text stand around its title.
            auto surrounding = pf::MutableDictionary::create();
            // The number and fixed text are laid out in the outline's font size, to match the
            // title in the row.
            surrounding->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::systemCharacterStyle()), kCharacterStyleKey);
            surrounding->setObjectForKey(pf::Number::withDouble(outlineFontSize()), kCharacterMainSizeKey);
            // Starting from NotFound lets the test below tell a title range that was never set
            // from a title that begins at 0.
            pf::Range titleRange{pf::NotFound, 0};
            pf::Ref<pf::AttributedString> full =
                map->stringForAutotitleAtMapLocationSurroundingAttributesVariableProviderTitleRange(
                    mapIndex, surrounding.get(), model, &titleRange);
            if (full && titleRange.location != pf::NotFound && pf::maxRange(titleRange) <= full->length()) {
                // Cutting the title out leaves what encloses it, and the offset says where the
                // title goes back in. "1.2 Scope." with the title at {4, 5} leaves "1.2 ." and the
                // offset 4.
                pf::Ref<pf::MutableAttributedString> rest = full->mutableCopy();
                rest->deleteCharactersInRange(titleRange);
                // A heading with neither number nor fixed text gets no enclosing format.
                if (rest->length() > 0) {
                    editor->setEnclosingFormat(rest);
                    editor->setEnclosingFormatOffset(titleRange.location);
                }
            }
        }
        // commitAutotitleTitle later compares the edited text with this title to see whether
        // anything changed.
        editor->setTitle(autotitle->attributedTitle());
    } else {
        editor->setTitle(pf::AttributedString::create(bookmark->xRefTargetID() + QChar(kEndOfText)));
    }

    // The field sits in the same kind of view as the other rows, filled from the item.
    auto view = std::make_unique<VXOutlineItemView>();
    view->setFrame(pf::makeRect(0, 0, 100, 20));
    view->type = item->type;
    view->singleLineTitle = truncateOutlineLines();
    view->rowIndex = row;
    view->editable = true;
    view->fontSize = outlineFontSize();
    view->forcesOutlineFont = forceOutlineFontAndSize();
    // A bookmark's name is a plain string, and commitBookmarkName reads back only the characters,
    // so styling would be lost.
    view->plainTextEditing = item->type == VXOutlineItemPlainBookmark;
    view->title = item->title;
    view->tagIcon = item->tagIcon();
    view->marker = item->marker;
    if (browserController_->showComments())
        view->comment = item->comment();
    view->hasSubnodes = item->hasSubnodes;
    view->isExpanded = item->isExpanded;
    view->setIsRTL(isRTL_);
    // On refusal the local editor is destroyed here, and the pane has no title edit.
    if (!editor->setCellContentView(std::move(view)))
        return;

    // The controller and item are stored before the reload, so that the row can be recognised by
    // isTitleEditedItem and shown with the editor's cell. Editing starts last, when that cell is
    // in the table.
    itemTitleEditController_ = std::move(editor);
    itemTitleEditItem_ = item;
    // A new number for each edit lets a finish put off by an earlier editor see that it is out of
    // date.
    ++titleEditSerial_;
    itemsTable_->reloadData();
    // The reload may have changed the selection; the edited row is selected without setting off
    // the usual refresh.
    ++blockSelectionRefresh_;
    itemsTable_->setSelection({row});
    --blockSelectionRefresh_;
    itemTitleEditController_->startEditing();
}

// Hands the open editor's cell to the table. Call it only while isTitleEditedItem holds for the
// item, as the controller is used without a test.
std::unique_ptr<VXNewTableViewCellView> VXOutlinePaneViewController::titleEditCellForItem(const VXOutlineItem& item)
{
    VXNewTableViewCellTitleEditController& editor = *itemTitleEditController_;
    // Only the state that may have changed is renewed. The title is left alone, since the view
    // holds what is being typed.
    if (auto* view = dynamic_cast<VXOutlineItemView*>(editor.cellContentView())) {
        view->isExpanded = item.isExpanded;
        view->setIsRTL(isRTL_);
    }
    std::unique_ptr<VXNewTableViewCellView> cell = editor.takeCellView();
    if (cell)
        cell->setIsRTL(isRTL_);
    return cell;
}

void VXOutlinePaneViewController::dropItemTitleEditController()
{
    // The editor goes after the rows no longer show its cell.
    std::unique_ptr<VXNewTableViewCellTitleEditController> editor = std::move(itemTitleEditController_);
    // Both members are empty before the reload, so isTitleEditedItem is false and the row gets its
    // ordinary cell back.
    itemTitleEditItem_ = nullptr;
    // Removing the field in the reload can make the editor report that editing ended; without an
    // owner that no longer reaches the pane.
    if (editor)
        editor->setOwner(nullptr);
    if (itemsTable_)
        itemsTable_->reloadData();
}

// Commits the open title edit and closes it, unless the commit says that the editor should stay.
// Without an open edit it does nothing, so callers need not ask first.
void VXOutlinePaneViewController::doFinishEditingForOutlineItemEditController()
{
    // A commit reloads rows and moves the keyboard, which can lead back here; the counter keeps
    // the same edit from being committed twice.
    if (!itemTitleEditController_ || finishingTitleEdit_ > 0)
        return;
    ++finishingTitleEdit_;
    // This reference keeps the item alive through the commit, as dropping the editor clears the
    // pane's own.
    pf::Ref<VXOutlineItem> item = itemTitleEditItem_;
    // A heading's editor closes even when its commit returned early. Only commitBookmarkName can
    // ask for it not to be closed here.
    bool close = true;
    if (item && item->isAutotitle())
        commitAutotitleTitle(*itemTitleEditController_, *item);
    else if (item && item->type == VXOutlineItemPlainBookmark)
        close = commitBookmarkName(*itemTitleEditController_, *item);
    if (close)
        dropItemTitleEditController();
    --finishingTitleEdit_;
}

void VXOutlinePaneViewController::commitAutotitleTitle(VXNewTableViewCellTitleEditController& editor,
                                                       const VXOutlineItem& item)
{
    auto* autotitle = dynamic_cast<VXAutotitle*>(item.object.get());
    VXTarsinDocumentModel* model = documentModel();
    if (!autotitle || !model || !model->autotitleMap() || !model->autotitleConfiguration())
        return;
    pf::Ref<pf::AttributedString> edited = editor.modifiedTitle();
    // The comparison covers attributes as well as characters, so a change of styling alone is also
    // written.
    if (!edited || VXAttributedStringsDeeplyEqual(edited.get(), editor.title(), false))
        return;
    const VXAutotitleStream* stream = model->autotitleConfiguration()->streamWithIdentification(autotitle->streamIdentification());
    if (!stream || !stream->mainFormat())
        return;
    const uint64_t mapIndex = outlineMap_->autotitleMapIndexWithOutlineMapIndex(item.indexInOutlineMap);
    if (mapIndex >= model->autotitleMap()->elementsCount())
        return;
    // The stream's main format works out how long the title is in the document's text, and the new
    // heading carries that length. This is why a stream without a main format ends the commit
    // above.
    pf::Ref<VXAutotitle> renamed = autotitle->autotitleByReplacingAttributedTitleModelStringLength(
        edited.get(), stream->mainFormat()->modelStringLengthWithTitle(edited.get()));
    // The autotitle map gives the heading's offset in the text, which is then made into an inline
    // autotitle location for the model.
    const uint64_t offset = model->autotitleMap()->elementOffsetAtIndex(mapIndex);
    // Replacing the heading reloads the rows; the block keeps that from refreshing the selection.
    // The item's marker is handed back as it was.
    ++blockSelectionRefresh_;
    model->replaceAutotitleAtLocationWithAutotitleMarker(
        VXDocumentTextRange::plainLocation(offset)->locationByMakingInline(kILT_Autotitle).get(), renamed.get(),
        item.marker.get());
    --blockSelectionRefresh_;
    // The text shows the renamed heading's place.
    if (VXEditorController* controller = editorController(); controller && controller->editor())
        controller->editor()->scrollToShowSelection(1);
}

// Returns true when the caller should close the editor. False means either that the name was empty
// and the editor stays, or that the name was taken and the editor has already been dropped here.
bool VXOutlinePaneViewController::commitBookmarkName(VXNewTableViewCellTitleEditController& editor,
                                                     const VXOutlineItem& item)
{
    auto* bookmark = dynamic_cast<VXBookmark*>(item.object.get());
    VXTarsinDocumentModel* model = documentModel();
    if (!bookmark || !model)
        return true;
    pf::Ref<pf::AttributedString> edited = editor.modifiedTitle();
    // A missing edited title counts as an empty name.
    const QString name = withoutEndOfText(edited ? edited->string() : QString());
    if (name.isEmpty()) {
        // A bookmark needs a name: the editor stays for another one.
        beep();
        return false;
    }
    const QString old = bookmark->xRefTargetID();
    // An unchanged name closes the editor without a uniqueness check or an undo step.
    if (name == old)
        return true;
    // Without a cross-reference map there is no check, and the name is taken as typed.
    if (model->xrefMap() && !model->xrefMap()->verifyNewTargetIDUniqunessOriginalTargetID(name, old)) {
        // The field is gone before the alert shows, and the bookmark keeps its old name. This call
        // destroys the editor passed in, so it must not be used from here on.
        dropItemTitleEditController();
        VXBookmarkEditController::showUniquenessWarningAlert(name);
        return false;
    }
    // The model expects the index in the bookmark map, not the one in the outline map.
    const uint64_t index = outlineMap_->bookmarkMapIndexWithOutlineMapIndex(item.indexInOutlineMap);
    model->replaceBookmarkAtMapIndexWithBookmarkMarker(index, bookmark->bookmarkWithNewXrefTargetID(name).get(),
                                                       item.marker.get());
    return true;
}

void VXOutlinePaneViewController::cancelItemTitleEditing()
{
    if (!itemTitleEditController_)
        return;
    // Raised so that a loss of the keyboard while the field goes away cannot commit the text being
    // discarded.
    ++finishingTitleEdit_;
    dropItemTitleEditController();
    focusOnItemsTable();
    --finishingTitleEdit_;
}

// False when the row has no cell or its content is not an outline item view. The event's point is
// taken in the table's coordinates and converted to the view's.
bool VXOutlinePaneViewController::eventHitsTitleOfRow(uint64_t row, const pf::ui::MouseEvent& event) const
{
    VXNewTableViewCellView* cell = itemsTable_ ? itemsTable_->cellForRowIndex(row) : nullptr;
    auto* view = cell ? dynamic_cast<VXOutlineItemView*>(cell->contentView()) : nullptr;
    return view && view->hitTestTitle(itemsTable_->convertPointToView(event.location, view), false);
}

// ---- the title editor's owner ----

VXDocumentStyleEnvironment* VXOutlinePaneViewController::styleEnvironmentForCellTitleEditController(
    VXNewTableViewCellTitleEditController&)
{
    VXTarsinDocumentModel* model = documentModel();
    return model ? model->styleEnvironment() : nullptr;
}

void VXOutlinePaneViewController::flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&)
{
    // The field may lose the keyboard while the list lays its rows out (the
    // edited row scrolled away): the edit ends once that is over, unless
    // something ended it before.
    pf::ui::Application* application = pf::ui::Application::shared();
    // With no application object there is nothing to run the call later, so the edit ends at once.
    if (!application) {
        doFinishEditingForOutlineItemEditController();
        return;
    }
    // The pane may be destroyed before the delayed call runs. The weak pointer is tested first
    // there, so no member is read through a dead pane.
    std::weak_ptr<bool> alive = alive_;
    // If this edit is number 3 and another row's title is opened meanwhile, the count is 4 and the
    // late call leaves the new edit alone. If the edit has merely ended, the finish finds no
    // controller and returns.
    const uint64_t edit = titleEditSerial_;
    application->performLater([this, alive, edit] {
        if (alive.lock() && titleEditSerial_ == edit)
            doFinishEditingForOutlineItemEditController();
    });
}

void VXOutlinePaneViewController::adjustHeightForCellTitleEditController(VXNewTableViewCellTitleEditController&)
{
    // New heights, the rows' views kept: the field goes on being typed in.
    if (!itemsTable_)
        return;
    itemsTable_->sizeToFit();
    itemsTable_->refreshLayout();
}

VXSnippetExpander* VXOutlinePaneViewController::snippetExpanderForCellTitleEditController(VXNewTableViewCellTitleEditController&)
{
    VXEditorController* controller = editorController();
    return controller ? controller->snippetExpanderForMultipartEditor(nullptr) : nullptr;
}

// True means that the command has been dealt with here; false leaves it to the field, as for
// ordinary typing and deleting.
bool VXOutlinePaneViewController::cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController& editor,
                                                                            const QString& selector)
{
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    if (command == VXCommand::InsertNewline) {
        doFinishEditingForOutlineItemEditController();
        // The keyboard goes back to the table only if the editor closed. After an empty bookmark
        // name it stays open, and typing goes on in the field.
        if (!itemTitleEditController_)
            focusOnItemsTable();
        return true;
    }
    if (command == VXCommand::CancelOperation) {
        cancelItemTitleEditing();
        return true;
    }
    if (command == VXCommand::DeleteBackward) {
        VXHooterView* field = editor.editField();
        // An empty title has nothing to delete.
        if (field && field->text() && field->text()->length() <= 1) {
            beep();
            return true;
        }
    }
    return false;
}

bool VXOutlinePaneViewController::cellTitleEditControllerPerformKeyEquivalent(VXNewTableViewCellTitleEditController&,
                                                                             const pf::ui::KeyEvent& event)
{
    // Either the key code or a carriage return as the typed character counts as Return. Only the
    // Command bit is tested, so further modifiers held with it do not matter.
    const bool commandReturn = (event.modifiers & pf::ui::ModifierCommand)
                               && (event.key == pf::ui::Key::Return || event.characters == QStringLiteral("\r"));
    if (!commandReturn)
        return false;
    doFinishEditingForOutlineItemEditController();
    focusOnItemsTable();
    return true;
}
