/*
 * Fills one list pane with either a story's characters or its locations, type_ deciding the
 * wording, icons and story calls throughout. Edits go to the story or the model; the browser
 * controller, which holds the filtered and sorted items, then calls back through the reload and
 * refresh notices, and those redraw the table, the captions and the sorting popup. Rows are
 * positions in the browser's current items, so they go stale whenever it rebuilds, while an
 * element can be looked up again. At most one row is open as a form, held by editController_, and
 * pending edits are flushed before steps that could rebuild the list or close that form.
 */
#include "window/story/VXStoryElementPaneViewController.h"

#include "window/story/VXStoryBrowserSupport.h"
#include "window/story/VXStoryElementView.h"

#include "document/maps/VXStoryPointMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "controls/markers/VXMarkerFilter.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/Set.h"

namespace {

const QString kElementPaneModeExpandedImage = QStringLiteral("doc_bottom_story_points_mode_expanded_inline");
const QString kElementPaneModeCollapsedImage = QStringLiteral("doc_bottom_story_points_mode_collapsed_inline");
// A name taken from the selected text is cut near this length.
constexpr uint64_t kElementNameFromSelectionLength = 32;

} // namespace

// browser_ stays null until viewDidLoad, which is why the methods that can be called earlier test
// it first.
VXStoryElementPaneViewController::VXStoryElementPaneViewController(int32_t type) : type_(type) {}

VXStoryElementPaneViewController::~VXStoryElementPaneViewController() = default;

VXStory* VXStoryElementPaneViewController::story() const { return browser_ ? browser_->story() : nullptr; }

// The browser comes first because story() and the display calls below read through it. The buttons
// and the sorting menu are made before the story is set, so the display updates find them in
// place.
void VXStoryElementPaneViewController::viewDidLoad()
{
    browser_ = VXStoryElementBrowserController::initWithTypeOwner(type_, this);
    storyPointModeButton_ =
        addBottomBarButton(kElementPaneModeCollapsedImage, VXLocalizedString("Toggle expanding story point inline"));
    addButton_ = addBottomBarButton(QStringLiteral("doc_bottom_plus"), listsCharacters()
                                                                          ? VXLocalizedString("Add New Character")
                                                                          : VXLocalizedString("Add New Location"));
    // The sorting orders without an element order of their own (by
    // character, by location) belong to the story points list only.
    installSortingMenu(kVXSortMarker);
    // Without a document model or text model the browser gets no story; the calls below still run
    // and leave the pane blocked with its "no characters" or "no locations" caption.
    if (VXTarsinDocumentModel* model = documentModel(); model && model->textModel()) {
        browser_->setStory(pf::Ref<VXStory>(model->textModel()->story()));
        browser_->setStoryPointMap(pf::Ref<VXStoryPointMap>(model->storyPointsMap()));
    }
    // These calls set the starting state directly, so the first display does not depend on the
    // browser having sent notices while it was being filled.
    adjustBrowserBlocking();
    reloadSortingTypeDisplayForStoryElementBrowserController(browser_.get());
    adjustExpandStoryPointInlineDisplayForStoryElementBrowserController(browser_.get());
    table()->reloadData();
}

void VXStoryElementPaneViewController::reloadStoryPoints()
{
    // Does nothing before the view has loaded; viewDidLoad hands over the map itself.
    VXTarsinDocumentModel* model = documentModel();
    if (browser_ && model)
        browser_->setStoryPointMap(pf::Ref<VXStoryPointMap>(model->storyPointsMap()));
}

void VXStoryElementPaneViewController::purgeModel()
{
    // The model goes: a name edit under way and the open form go unwritten.
    dropNameEditController();
    // The form holds a reference to its element, so it is released before the browser gives up the
    // model.
    editController_.reset();
    if (browser_)
        browser_->purgeModel();
}

pf::Ref<pf::Object> VXStoryElementPaneViewController::currentSelectionState() const
{
    return browser_ ? pf::Ref<pf::Object>(browser_->currentSelectionState()) : nullptr;
}

void VXStoryElementPaneViewController::applySelectionState(pf::Object* state)
{
    // A null state, or one of another type, fails the cast and leaves the filters and selection as
    // they are.
    if (auto* selection = dynamic_cast<VXStoryElementBrowserControllerSelectionState*>(state); selection && browser_)
        browser_->applySelectionState(pf::Ref<VXStoryElementBrowserControllerSelectionState>(selection));
}

// The way from a table row to its element. Returns null without a browser or items, for a row past
// the end (with 3 items, row 3), and for an item whose content is not a story element. The pointer
// is borrowed: wrap it in a Ref before doing something that may remove the element.
VXStoryElement* VXStoryElementPaneViewController::elementAtRow(uint64_t row) const
{
    pf::Array* items = browser_ ? browser_->storyElementItems() : nullptr;
    if (!items || row >= items->count())
        return nullptr;
    return dynamic_cast<VXStoryElement*>(static_cast<VXHierarchicalFlatListItem*>(items->objectAtIndex(row))->content());
}

void VXStoryElementPaneViewController::adjustBrowserBlocking()
{
    // One visible row is enough to lift the block. Otherwise the caption depends on the unfiltered
    // list: 5 characters with none matching give "No Filter Results", while 0 characters, or no
    // story, give "No Characters in Story".
    if (browser_ && browser_->storyElementItems() && browser_->storyElementItems()->count() > 0) {
        setBrowserBlockedWithCaption(false, QString());
        return;
    }
    VXStory* story = this->story();
    pf::Ref<pf::Array> listed = story ? (listsCharacters() ? story->characters() : story->locations()) : nullptr;
    QString caption;
    if (listed && listed->count() > 0)
        caption = VXLocalizedString("No Filter Results");
    else
        caption = listsCharacters() ? VXLocalizedString("No Characters in Story") : VXLocalizedString("No Locations in Story");
    setBrowserBlockedWithCaption(true, caption);
}

// Copies the browser's selection to the table. Both the browser and the table must exist, so
// callers check the table first.
void VXStoryElementPaneViewController::showBrowserSelection()
{
    const std::vector<uint64_t> selected = browser_->selectedStoryElementIndexesSet();
    table()->setSelection(VXIndexSet(selected.begin(), selected.end()));
}

// ---- the browser's notices ----

void VXStoryElementPaneViewController::refreshStoryElementDisplayForStoryElementBrowserController(
    VXStoryElementBrowserController*)
{
    // The open element changed (an undo, a drop elsewhere): its form shows
    // it, unless its own fields are being written.
    if (editController_)
        editController_->adjustToStoryElement();
    if (!table())
        return;
    // The selection is set before the reload, so the rows are rebuilt with it, and again
    // afterwards, so the table ends with the browser's selection whatever the reload did to it.
    showBrowserSelection();
    table()->reloadData();
    showBrowserSelection();
}

void VXStoryElementPaneViewController::reloadStoryElementDisplayForStoryElementBrowserController(
    VXStoryElementBrowserController*)
{
    // A change that reorders the list (a name, a picture, an importance)
    // rebuilds it without a refresh: the open form reads its element too.
    if (editController_)
        editController_->adjustToStoryElement();
    if (!table())
        return;
    // Rows may have moved or gone, so the selection is set once the table has the new rows, and
    // the scroll below uses those new positions. The empty test guards the dereference of begin().
    table()->reloadData();
    showBrowserSelection();
    adjustBrowserBlocking();
    if (!table()->selection().empty())
        table()->scrollToShowRowAtIndex(*table()->selection().begin());
}

void VXStoryElementPaneViewController::reloadExpandedItemForStoryElementBrowserController(VXStoryElementBrowserController*)
{
    // The open element left the list: its form goes.
    VXHierarchicalFlatListItem* expanded = browser_ ? browser_->expandedStoryElementItem() : nullptr;
    // The form survives only while the browser's expanded item is the element it edits. No
    // expanded item, or one with different content, closes it.
    if (editController_ && !(expanded && isOpenElement(dynamic_cast<VXStoryElement*>(expanded->content()))))
        editController_.reset();
    if (table())
        table()->reloadData();
}

bool VXStoryElementPaneViewController::isOpenElement(const VXStoryElement* element) const
{
    // Handles of one soup entry are equal, not the same object.
    return editController_ && element && element->isEqual(editController_->storyElement());
}

// Opens the row's element as a form, replacing one already open. The order matters: pending edits
// are committed while the old form still exists, the new form is made before the browser is told,
// and the keyboard moves last, when the table has been rebuilt around the form.
void VXStoryElementPaneViewController::expandStoryElementAtRow(uint64_t row)
{
    VXStoryElement* element = elementAtRow(row);
    if (!element || !browser_)
        return;
    flushChanges();
    dropNameEditController();
    // The form exists before the expanded item is set, so if that call leads to
    // reloadExpandedItemForStoryElementBrowserController, the two already match and the form is
    // kept. The item is looked up from the element, not the row, because the flush may have
    // rebuilt the items.
    editController_ = std::make_unique<VXStoryElementEditCellController>(this, pf::Ref<VXStoryElement>(element),
                                                                         listsCharacters());
    browser_->setExpandedStoryElementItem(pf::Ref<VXHierarchicalFlatListItem>(browser_->storyElementItemForStoryElement(element)));
    if (!table())
        return;
    table()->reloadData();
    // minWidthForView answers with the wider editing minimum once editController_ is set, so the
    // owner is told to ask again.
    if (owner_)
        owner_->minWidthChangedForStorySubpane(*this);
    table()->scrollToShowRowAtIndex(row);
    editController_->editName();
}

// Destroys the form's controller. The form can reach this itself through
// storyElementEditControllerCollapse, so it must not touch its own members after that call
// returns.
void VXStoryElementPaneViewController::collapseCurrentStoryElement()
{
    if (!editController_)
        return;
    // Committed before the reset, since nothing is left to write from once the form is gone.
    flushChanges();
    editController_.reset();
    if (browser_)
        browser_->setExpandedStoryElementItem(nullptr);
    if (table()) {
        table()->reloadData();
        // The field that had the keyboard went with the form, so the list takes the focus.
        table()->makeFirstResponder();
    }
}

void VXStoryElementPaneViewController::doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&)
{
    VXStoryElement* element = elementAtRow(row);
    if (!element)
        return;
    // A double click toggles: on the open element it closes the form, on another it opens that one
    // instead.
    if (isOpenElement(element))
        collapseCurrentStoryElement();
    else
        expandStoryElementAtRow(row);
}

void VXStoryElementPaneViewController::reloadTagRepertoireDisplayForStoryElementBrowserController(
    VXStoryElementBrowserController*)
{
    if (tagFilter())
        tagFilter()->reloadRepertoire();
}

void VXStoryElementPaneViewController::reloadFilterDisplayForStoryElementBrowserController(VXStoryElementBrowserController*)
{
    showFilters(browser_->textFilter(), browser_->tagFilter(), browser_->markerFilter());
}

void VXStoryElementPaneViewController::reloadSortingTypeDisplayForStoryElementBrowserController(
    VXStoryElementBrowserController*)
{
    VXStory* story = this->story();
    updateSortingPopup(!story ? nullptr : listsCharacters() ? story->charactersSortingType() : story->locationsSortingType());
}

void VXStoryElementPaneViewController::adjustExpandStoryPointInlineDisplayForStoryElementBrowserController(
    VXStoryElementBrowserController*)
{
    VXStory* story = this->story();
    if (storyPointModeButton_)
        storyPointModeButton_->setImageName(story && story->expandStoryPointsInline() ? kElementPaneModeExpandedImage
                                                                                     : kElementPaneModeCollapsedImage);
}

// Unwraps the platform undo manager from the document's own; null when the model or its manager is
// absent.
VXPlatformUndoManager* VXStoryElementPaneViewController::undoManager()
{
    VXTarsinDocumentModel* model = documentModel();
    return model && model->undoManager() ? model->undoManager()->undoManager() : nullptr;
}

// ---- rows ----

uint64_t VXStoryElementPaneViewController::rowCountInTableView(VXNewTableView&)
{
    return browser_ && browser_->storyElementItems() ? browser_->storyElementItems()->count() : 0;
}

double VXStoryElementPaneViewController::rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width,
                                                                                    VXNewTableView& table)
{
    // The tests run in the same order as in cellViewForRowIndexTableView, form before name edit,
    // so the height belongs to the cell that will be shown. Keep the two in step. A row without an
    // element is not the open one, as isOpenElement is false for null.
    if (isOpenElement(elementAtRow(row)))
        return editController_->rowHeightForWidth(width);
    // The name editor is measured without the leading margin: a 300 wide list with a margin of 20
    // gives it 280. The form takes the full width.
    if (isNameEditedRow(row))
        return nameEditController()->rowHeightForWidth(width - table.leadingCellMargin());
    return VXStoryElementView::rowHeightForType(VXStoryElementView::Element);
}

std::unique_ptr<VXNewTableViewCellView> VXStoryElementPaneViewController::cellViewForRowIndexTableView(uint64_t row,
                                                                                                     VXNewTableView&)
{
    // Tries the open form, then the name editor, then builds a plain row. If either of the first
    // two gives no cell, the row falls through to the next choice.
    VXStoryElement* element = elementAtRow(row);
    if (isOpenElement(element))
        if (std::unique_ptr<VXNewTableViewCellView> form = editController_->takeCellView(isRTL_))
            return form;
    if (isNameEditedRow(row))
        if (std::unique_ptr<VXNewTableViewCellView> edited = nameEditCell())
            return edited;
    auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, 30));
    cell->setIsRTL(isRTL_);
    // A row with no element still yields an empty cell, not null.
    if (!element)
        return cell;
    auto view = std::make_unique<VXStoryElementView>();
    view->type = VXStoryElementView::Element;
    view->rowIndex = row;
    view->title = element->name();
    view->tagIcon = listsCharacters() ? VXStoryCharacterIcon(element) : VXStoryLocationIcon(element);
    // The list shows the picture whatever the element's own choice.
    if (pf::Ref<VXImageData> image = element->image())
        view->thumbnail = image->image();
    view->thumbnailFallbackImageName =
        listsCharacters() ? QStringLiteral("story_thumbnail_character") : QStringLiteral("story_thumbnail_location");
    if (pf::Ref<VXMetadataComment> comment = element->comment())
        view->comment = comment->content();
    view->importance = element->importance();
    view->marker = pf::Ref<VXMarkerType>(element->marker());
    // Presses on the row are the list's: they select it.
    view->setIgnoresMouseEvents(true);
    cell->setContentView(std::move(view));
    return cell;
}

void VXStoryElementPaneViewController::tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&,
                                                                       const VXIndexSet& to)
{
    // Turns table rows into the browser's items, skipping rows past the end of the current list.
    // An empty selection is passed as null, not as an empty array.
    pf::Array* items = browser_ ? browser_->storyElementItems() : nullptr;
    auto selected = pf::MutableArray::create();
    for (uint64_t row : to)
        if (items && row < items->count())
            selected->addObject(pf::Ref<pf::Object>(items->objectAtIndex(row)));
    if (browser_)
        browser_->setSelectedStoryElementItems(selected->count() ? selected.get() : nullptr);
}

// ---- adding and deleting ----

void VXStoryElementPaneViewController::addNewElement()
{
    VXTarsinDocumentModel* model = documentModel();
    VXStory* story = this->story();
    if (!model || !story || !model->textModel())
        return;
    // Flushed first, so an edit under way is committed before the list changes and before the
    // editor's selection is read for the name.
    flushChanges();
    QString name;
    VXMultipartEditor* editor = owner_ ? owner_->editorForStorySubpane(*this) : nullptr;
    // The selected text counts only while the editor has the focus; otherwise, or when the trimmed
    // text is empty, the "untitled" name is used.
    if (editor && editor->currentEditor() && editor->currentEditor()->isFocused())
        name = editor->selectionAsFlattenedStringTrimWhitespaceFlattenParagraphs(kElementNameFromSelectionLength, true, true);
    if (name.isEmpty())
        name = listsCharacters() ? VXLocalizedString("untitled character") : VXLocalizedString("untitled location");
    VXSoup* soup = model->textModel()->soup();
    pf::Ref<VXStoryElement> element;
    if (listsCharacters())
        element = VXStoryCharacter::storyCharacterWithSoup(soup);
    else
        element = VXStoryLocation::storyLocationWithSoup(soup);
    // Named before it joins the story, so the list takes it in under this name. The text filter is
    // cleared first because it could hide an element whose name does not match.
    element->setName(name);
    browser_->setTextFilter(QString());
    if (listsCharacters())
        story->addCharacter(element.get());
    else
        story->addLocation(element.get());
    // A tag or marker filter may hide the new element: then nothing is selected.
    if (VXHierarchicalFlatListItem* item = browser_->storyElementItemForStoryElement(element.get())) {
        auto selection = pf::MutableArray::create();
        selection->addObject(pf::Ref<pf::Object>(item));
        browser_->setSelectedStoryElementItems(selection.get());
        // The keyboard goes to the new element's name.
        const std::vector<uint64_t> rows = browser_->selectedStoryElementIndexesSet();
        // The row is read back from the browser because sorting decides where the element lands;
        // it need not be the last row.
        if (!rows.empty())
            startEditingStoryElementNameAtRow(rows.front());
    }
}

void VXStoryElementPaneViewController::deleteSelectedElements()
{
    VXTarsinDocumentModel* model = documentModel();
    auto elements = pf::MutableArray::create();
    // Elements are collected before the flush: a committed name can re-sort the list, after which
    // the same row numbers may stand for other elements. The array holds them through the removal.
    for (uint64_t row : table() ? table()->selection() : VXIndexSet())
        if (VXStoryElement* element = elementAtRow(row))
            elements->addObject(pf::Ref<pf::Object>(element));
    if (elements->count() == 0 || !model) {
        beep();
        return;
    }
    flushChanges();
    model->removeStoryElementsAreCharacters(elements.get(), listsCharacters());
}

void VXStoryElementPaneViewController::deleteElementAtRow(uint64_t row)
{
    VXStory* story = this->story();
    // Held by reference and looked up before the flush, for the same reason: the row may mean
    // another element once a name has been committed.
    pf::Ref<VXStoryElement> element(elementAtRow(row));
    if (!story || !element)
        return;
    flushChanges();
    auto one = pf::MutableArray::create();
    one->addObject(pf::Ref<pf::Object>(element));
    if (listsCharacters())
        story->removeCharacters(one.get());
    else
        story->removeLocations(one.get());
}

// The open row offers to close and other rows to open; an empty row gets no menu. The actions keep
// the row number, not the element, and look the element up when chosen.
std::unique_ptr<pf::ui::Menu> VXStoryElementPaneViewController::menuForRowTableView(uint64_t row, VXNewTableView&)
{
    if (!elementAtRow(row))
        return nullptr;
    auto menu = std::make_unique<pf::ui::Menu>();
    if (isOpenElement(elementAtRow(row)))
        menu->addItemWithTitle(listsCharacters() ? VXLocalizedString("Close Character") : VXLocalizedString("Close Location"),
                               [this](pf::ui::MenuItem&) { collapseCurrentStoryElement(); });
    else
        menu->addItemWithTitle(listsCharacters() ? VXLocalizedString("Open Character") : VXLocalizedString("Open Location"),
                               [this, row](pf::ui::MenuItem&) { expandStoryElementAtRow(row); });
    menu->addSeparator();
    menu->addItemWithTitle(listsCharacters() ? VXLocalizedString("Edit Character Name") : VXLocalizedString("Edit Location Name"),
                           [this, row](pf::ui::MenuItem&) { startEditingStoryElementNameAtRow(row); });
    menu->addSeparator();
    menu->addItemWithTitle(listsCharacters() ? VXLocalizedString("Delete Character") : VXLocalizedString("Delete Location"),
                           [this, row](pf::ui::MenuItem&) { deleteElementAtRow(row); });
    menu->addSeparator();
    return menu;
}

// ---- filters, sorting, buttons ----

pf::Ref<VXTagSet> VXStoryElementPaneViewController::tagReprtoireForTagFilter(VXTagFilter&)
{
    return browser_ ? browser_->tagRepertoire() : nullptr;
}

void VXStoryElementPaneViewController::textFilterChanged(const QString& text)
{
    // Pending edits are committed before the filter changes, since the row being edited may drop
    // out of the list.
    flushChanges();
    browser_->setTextFilter(text);
}

void VXStoryElementPaneViewController::tagFilterChanged(VXTagFilter& filter)
{
    browser_->setTagFilter(pf::Ref<VXTagSet>(filter.tagSet()));
}

void VXStoryElementPaneViewController::markerFilterChanged(VXMarkerFilter& filter)
{
    // An empty marker set is passed on as null, so clearing the last marker reads as no filter and
    // not as a set that nothing matches.
    browser_->setMarkerFilter(filter.markerSet() && filter.markerSet()->count() ? pf::Set::withArray(filter.markerSet())
                                                                               : nullptr);
}

void VXStoryElementPaneViewController::sortingTypeChosen(VXStorySortingType* type)
{
    // A name still being typed is committed first, so the new order can take it into account. The
    // story keeps separate orders for characters and locations; the popup is updated in
    // reloadSortingTypeDisplayForStoryElementBrowserController, not here.
    flushChanges();
    VXStory* story = this->story();
    if (!story)
        return;
    if (listsCharacters())
        story->setCharactersSortingType(type);
    else
        story->setLocationsSortingType(type);
}

void VXStoryElementPaneViewController::bottomBarButtonAction(VXDocumentBottomBarButton& button)
{
    // Buttons are told apart by address. The mode button flips the story's setting and leaves its
    // own image to adjustExpandStoryPointInlineDisplayForStoryElementBrowserController, which
    // reads the setting back from the story.
    if (&button == addButton_) {
        addNewElement();
    } else if (&button == storyPointModeButton_) {
        if (VXStory* story = this->story())
            story->setExpandStoryPointsInline(!story->expandStoryPointsInline());
    }
}
