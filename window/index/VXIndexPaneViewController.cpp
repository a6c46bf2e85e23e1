/*
 * Drives the side pane that lists a document's indexes and the records of the chosen one. The
 * record browser controller holds the state: index list, chosen index, filters, rows, selection
 * and open record. The controls write to it, and its calls back to this class refresh chooser,
 * table, filters and buttons; the table in turn asks this class for heights and cells. A row is
 * plain, open in a record editor, or has its name edited in place. flushChanges() ends such edits
 * before actions like filtering, adding a record or opening a row.
 */
#include "window/index/VXIndexPaneViewController.h"
#include "window/views/VXCommandTable.h"

#include "window/controls/VXSidePaneList.h"
#include "window/fields/VXHooterView.h"
#include "window/index/VXIndexRecordView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/colors/VXColor.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXTagSet.h"
#include "structures/indexes/VXIndex.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "foundation/undo/VXUndoManager.h"
#include "controls/buttons/VXCogwheelPopupButton.h"
#include "controls/markers/VXMarkerFilter.h"
#include "controls/panels/VXModalGetterPanels.h"
#include "window/index/VXIndexAttributesEditor.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Events.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Timer.h"

#include <algorithm>

namespace {

constexpr double kIndexPaneTopBarHeight = 28;
constexpr double kIndexPaneFilterBarHeight = 28;
constexpr double kIndexPaneBottomBarHeight = 22;
constexpr double kIndexPaneBottomButtonWidth = 30;
constexpr double kIndexPaneSmallButton = 28;
constexpr double kIndexPaneMinWidth = 170;
constexpr double kIndexPaneMinWidthWithEditor = 270;
const QString kEnableFlattenIndexMarks = QStringLiteral("enable-flatten-index-marks");

QString indexPaneWithoutEndOfText(QString text)
{
    // Names are stored with U+0003 at their end, which must not show in a menu or a text field.
    // One mark is cut, so "Places" with its mark gives "Places", and a text without it comes back
    // as it is.
    if (text.endsWith(QChar(0x0003)))
        text.chop(1);
    return text;
}

QString indexPaneNameText(const pf::AttributedString* name)
{
    return indexPaneWithoutEndOfText(name ? name->string() : QString());
}

// Top bar (chooser, cogwheel), filter bar (field, tag and marker filters),
// the rows, and the bottom bar; every horizontal place mirrors in a
// right-to-left interface.
class VXIndexPaneRootView : public pf::ui::View {
public:
    explicit VXIndexPaneRootView(const pf::Rect& frame) : View(frame) {}
    // These are plain pointers that loadView() fills in once all the parts exist. frameDidChange()
    // uses them without testing for null, so a new part has to be set there before the root view
    // gets a new frame.
    pf::ui::View* chooser = nullptr;
    pf::ui::View* cogwheel = nullptr;
    pf::ui::View* filterField = nullptr;
    pf::ui::View* tagFilter = nullptr;
    pf::ui::View* markerFilter = nullptr;
    pf::ui::View* browserPane = nullptr;
    pf::ui::View* newRecord = nullptr;
    pf::ui::View* insertMark = nullptr;
    pf::ui::View* middle = nullptr;
    void frameDidChange() override
    {
        const pf::Size size = bounds().size;
        const bool rtl = pf::ui::Appearance::interfaceIsRTL();
        const auto place = [&](pf::ui::View* view, double x, double y, double w, double h) {
            // Callers give left-to-right places. In a right-to-left interface a part at x 4 with
            // width 160 in a pane 200 wide lands at 200 - 4 - 160 = 36. Widths and heights below
            // 0, which a very small pane produces, become 0.
            view->setFrame(pf::makeRect(rtl ? size.width - x - w : x, y, std::max(0.0, w), std::max(0.0, h)));
        };
        // Height is given out from the top: top bar, filter bar, bottom bar, and the list gets the
        // rest. At 200 by 400 the top bar takes 28 (y 372), the filters 28 (y 344), the bottom bar
        // 22, and 322 is left for the list. At height 40 the filters get the remaining 12, and
        // bottom bar and list get 0.
        const double top = std::min(kIndexPaneTopBarHeight, size.height);
        double y = size.height - top;
        place(chooser, 4, y + 3, size.width - 12 - kIndexPaneSmallButton, top - 6);
        place(cogwheel, size.width - 4 - kIndexPaneSmallButton, y + 3, kIndexPaneSmallButton, top - 6);
        const double filters = std::min(kIndexPaneFilterBarHeight, std::max(0.0, y));
        y -= filters;
        place(filterField, 4, y + 3, size.width - 16 - 2 * kIndexPaneSmallButton, filters - 6);
        place(tagFilter, size.width - 8 - 2 * kIndexPaneSmallButton, y + 3, kIndexPaneSmallButton, filters - 6);
        place(markerFilter, size.width - 4 - kIndexPaneSmallButton, y + 3, kIndexPaneSmallButton, filters - 6);
        const double bar = std::min(kIndexPaneBottomBarHeight, std::max(0.0, y));
        browserPane->setFrame(pf::makeRect(0, bar, size.width, std::max(0.0, y - bar)));
        place(newRecord, 0, 0, kIndexPaneBottomButtonWidth, bar);
        place(insertMark, kIndexPaneBottomButtonWidth, 0, kIndexPaneBottomButtonWidth, bar);
        place(middle, 2 * kIndexPaneBottomButtonWidth, 0, size.width - 2 * kIndexPaneBottomButtonWidth, bar);
    }
};

} // namespace


// ---- life

VXIndexPaneViewController::VXIndexPaneViewController() = default;

VXIndexPaneViewController::~VXIndexPaneViewController()
{
    // The editors, the browser and the views call back through plain owner pointers, and the view
    // tree may live longer than this object once releaseView() has given it away. Each is told to
    // forget this object before it goes.
    if (indexRecordEditController_)
        indexRecordEditController_->setOwner(nullptr);
    if (recordNameEditController_)
        recordNameEditController_->setOwner(nullptr);
    recordNameEditController_.reset();
    if (recordsTable_)
        recordsTable_->setDataSource(nullptr);
    for (VXDocumentBottomBarButton* button : {newRecordButton_, insertIndexMarkButton_})
        if (button)
            button->setDelegate(nullptr);
    if (recordTagFilter_)
        recordTagFilter_->setOwner(nullptr);
    if (recordBrowserController_)
        recordBrowserController_->setOwner(nullptr);
}

pf::ui::View* VXIndexPaneViewController::view()
{
    if (!view_)
        loadView();
    return view_;
}

std::unique_ptr<pf::ui::View> VXIndexPaneViewController::releaseView()
{
    view();
    // Ownership passes to the caller, while view_ keeps pointing at the view so that the
    // controller can go on using it. A second call returns null.
    return std::move(ownedView_);
}

void VXIndexPaneViewController::loadView()
{
    auto root = std::make_unique<VXIndexPaneRootView>(pf::makeRect(0, 0, 200, 400));
    documentIndexesPopup_ = static_cast<pf::ui::PopUpButton*>(
        root->addSubview(std::make_unique<pf::ui::PopUpButton>(pf::makeRect(4, 375, 160, 22))));
    documentIndexesPopup_->action = [this](pf::ui::PopUpButton& popup) {
        pf::ui::MenuItem* item = popup.selectedItem();
        flushChanges();
        if (auto* index = item ? dynamic_cast<VXIndex*>(item->representedObject.get()) : nullptr)
            recordBrowserController_->setCurrentDocumentIndex(index);
    };
    documentIndexOptionsButton_ = static_cast<VXCogwheelPopupButton*>(
        root->addSubview(std::make_unique<VXCogwheelPopupButton>(pf::makeRect(168, 375, 28, 22))));
    documentIndexOptionsButton_->setMenuSupplyBlock([this](VXFlatPopupButton&) { return documentIndexOptionsMenu(); });
    recordFilterField_ = static_cast<pf::ui::TextField*>(
        root->addSubview(std::make_unique<pf::ui::TextField>(pf::makeRect(4, 347, 130, 22))));
    recordFilterField_->textDidChange = [this] {
        // Edits are saved while the row they stand in is still listed, as the new filter may take
        // that row away. The tag and marker filters do the same.
        flushChanges();
        recordBrowserController_->setTextFilter(recordFilterField_->stringValue());
    };
    recordTagFilter_ = static_cast<VXTagFilter*>(root->addSubview(std::make_unique<VXTagFilter>(pf::makeRect(136, 347, 28, 22))));
    recordTagFilter_->setOwner(this);
    recordMarkerFilter_ =
        static_cast<VXMarkerFilter*>(root->addSubview(std::make_unique<VXMarkerFilter>(pf::makeRect(168, 347, 28, 22))));
    recordMarkerFilter_->setAction([this](VXMarkerFilter& filter) {
        flushChanges();
        recordBrowserController_->setMarkerFilter(pf::Ref<pf::Array>(filter.markerSet()));
    });
    recordsTable_ = list_.install(*root, pf::makeRect(0, kIndexPaneBottomBarHeight, 200, 344 - kIndexPaneBottomBarHeight),
                                  [this](VXNewTableView& table) {
                                      // The list's direction is the pane's own setting, isRTL_. It
                                      // is separate from the interface direction that mirrors the
                                      // bars, so the two can differ.
                                      table.setIsRTL(isRTL_);
                                      table.setLeadingCellMargin(8);
                                      table.setIndentLevelWidth(VXIndexRecordView::indentForCollapsedView());
                                      table.setAllowMultipleSelection(true);
                                      table.setDataSource(this);
                                  });

    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto makeButton = [&](const char* image, const char* tip) {
        auto button = std::make_unique<VXDocumentBottomBarButton>(
            pf::makeRect(0, 0, kIndexPaneBottomButtonWidth, kIndexPaneBottomBarHeight));
        button->setType(VXDocumentBottomBarButton::PushButton);
        button->setImageName(QString::fromLatin1(image));
        button->setToolTip(VXLocalizedString(tip));
        button->setDelegate(this);
        return static_cast<VXDocumentBottomBarButton*>(root->addSubview(std::move(button)));
    };
    newRecordButton_ = makeButton("doc_bottom_plus", "Add New Index Record");
    insertIndexMarkButton_ = makeButton("doc_bottom_index_insert_mark", "Insert Index Mark");
    auto middle = std::make_unique<VXDocumentBottomBarButton>(pf::makeRect(0, 0, 100, kIndexPaneBottomBarHeight));
    indexPaneMiddleBackground_ = static_cast<VXDocumentBottomBarButton*>(root->addSubview(std::move(middle)));
    // The edge that meets the next part of the bar is drawn by that part.
    for (VXDocumentBottomBarButton* button : {insertIndexMarkButton_, indexPaneMiddleBackground_})
        rtl ? button->setDrawsLeftEdge(false) : button->setDrawsRightEdge(false);
    newRecordButton_->setDrawsLeftEdge(false);
    newRecordButton_->setDrawsRightEdge(false);

    // The layout works on these pointers. A part left out here would be null in frameDidChange().
    root->chooser = documentIndexesPopup_;
    root->cogwheel = documentIndexOptionsButton_;
    root->filterField = recordFilterField_;
    root->tagFilter = recordTagFilter_;
    root->markerFilter = recordMarkerFilter_;
    root->browserPane = list_.holder();
    root->newRecord = newRecordButton_;
    root->insertMark = insertIndexMarkButton_;
    root->middle = indexPaneMiddleBackground_;
    // Set before the browser is created below. The browser calls back into this object, and a call
    // that reaches view() has to find the view there and not start loading it a second time.
    view_ = root.get();
    ownedView_ = std::move(root);

    // Made after the controls, since its calls back write to the chooser, the filters and the
    // table. Until this line the table has no rows: rowCountInTableView() answers 0 without a
    // browser.
    recordBrowserController_ = VXIndexRecordBrowserController::initWithOwner(this);
    recordBrowserController_->setDocumentIndexes(textModelIndexes());
    pf::Array* indexes = recordBrowserController_->documentIndexes();
    if (indexes && indexes->count() > 0)
        recordBrowserController_->setCurrentDocumentIndex(dynamic_cast<VXIndex*>(indexes->objectAtIndex(0)));
    refreshDocumentIndexesPopup();
    recordsTable_->reloadData();
    adjustBrowserBlocking();
    adjustBottomBarButtons();
}

VXTarsinDocumentModel* VXIndexPaneViewController::documentModel() const
{
    // The owner's method takes a reference that is not const, hence the cast. Without an owner
    // there is no model, and callers have to allow for null.
    return owner_ ? owner_->documentModelForIndexPaneViewController(*const_cast<VXIndexPaneViewController*>(this)) : nullptr;
}

pf::Array* VXIndexPaneViewController::textModelIndexes() const
{
    VXTarsinDocumentModel* model = documentModel();
    // Null when owner, model or text model is missing. The browser is handed that null as its
    // list, and the pane then shows itself as having no indexes.
    return model && model->textModel() ? model->textModel()->documentIndexes() : nullptr;
}

VXPlatformUndoManager* VXIndexPaneViewController::undoManager()
{
    return owner_ ? owner_->undoManagerForIndexPaneViewController(*this) : nullptr;
}

void VXIndexPaneViewController::beep() { pf::ui::Application::beep(); }

void VXIndexPaneViewController::setIsRTL(bool rtl)
{
    // Nothing is done for an unchanged direction. Before the view is loaded the value is only
    // kept, and loadView() and the cells made later read it.
    if (rtl == isRTL_)
        return;
    isRTL_ = rtl;
    if (recordsTable_)
        recordsTable_->setIsRTL(rtl);
}

double VXIndexPaneViewController::minWidthForView() const
{
    // An open record needs room for its editor: 270 while one is open, 170 otherwise.
    // expandIndexRecord() tells the owner to ask again.
    return recordBrowserController_ && recordBrowserController_->expandedRecordItem() ? kIndexPaneMinWidthWithEditor
                                                                                      : kIndexPaneMinWidth;
}

// ---- the document's side

// A list that gains indexes while none is chosen shows its first: the
// chooser shows it chosen either way.
void VXIndexPaneViewController::refresh()
{
    // Loads the view if need be, because the browser used on the next line is created in
    // loadView().
    view();
    recordBrowserController_->setDocumentIndexes(textModelIndexes());
    pf::Array* indexes = recordBrowserController_->documentIndexes();
    if (!recordBrowserController_->currentDocumentIndex() && indexes && indexes->count() > 0)
        recordBrowserController_->setCurrentDocumentIndex(dynamic_cast<VXIndex*>(indexes->objectAtIndex(0)));
}

void VXIndexPaneViewController::purgeModel()
{
    view();
    // Both editors are dropped, not flushed, so text still being typed is lost. They go before the
    // browser lets go of the model, as they hold records that belong to it.
    dropRecordNameEditController();
    dropIndexRecordEditController();
    recordBrowserController_->purgeModel();
    refresh();
}

void VXIndexPaneViewController::flushChanges()
{
    // The name edit is ended and its row becomes plain again, while the open record's editor only
    // writes its changes and stays open.
    doFinishEditingForRecordNameEditController();
    if (indexRecordEditController_)
        indexRecordEditController_->flushEditing();
}

QString VXIndexPaneViewController::selectedDocumentIndexID() const
{
    VXIndex* index = selectedDocumentIndex();
    return index ? index->soupKey() : QString();
}

void VXIndexPaneViewController::setSelectedDocumentIndexID(const QString& soupKey)
{
    // An ID that no index has leaves the current choice alone, and before the view is loaded
    // nothing happens. The first index with the ID wins.
    pf::Array* indexes = recordBrowserController_ ? recordBrowserController_->documentIndexes() : nullptr;
    for (size_t i = 0; indexes && i < indexes->count(); ++i)
        if (auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i)); index && index->soupKey() == soupKey) {
            recordBrowserController_->setCurrentDocumentIndex(index);
            return;
        }
}

VXIndexRecord* VXIndexPaneViewController::selectedRecord() const
{
    // Of several selected rows the first one counts. allSelectedRecords() gives them all.
    pf::Array* selected = recordBrowserController_ ? recordBrowserController_->selectedRecordItems() : nullptr;
    return selected && selected->count() > 0 ? VXIndexRecordBrowserController::recordOfItem(selected->objectAtIndex(0))
                                             : nullptr;
}

pf::Ref<pf::Array> VXIndexPaneViewController::allSelectedRecords() const
{
    // The array is created first and so is never null; without a browser or a selection it is
    // empty. Callers need to test only the count.
    auto records = pf::MutableArray::create();
    pf::Array* selected = recordBrowserController_ ? recordBrowserController_->selectedRecordItems() : nullptr;
    for (size_t i = 0; selected && i < selected->count(); ++i)
        if (VXIndexRecord* record = VXIndexRecordBrowserController::recordOfItem(selected->objectAtIndex(i)))
            records->addObject(pf::Ref<pf::Object>(record));
    return records;
}

// ---- the chooser and the menu

void VXIndexPaneViewController::refreshDocumentIndexesPopup()
{
    if (!documentIndexesPopup_)
        return;
    documentIndexesPopup_->removeAllItems();
    pf::Array* indexes = recordBrowserController_->documentIndexes();
    if (!indexes || indexes->count() == 0) {
        // A disabled entry stands in for the empty list, so the chooser has something to show, and
        // it carries no index.
        pf::ui::MenuItem* item = documentIndexesPopup_->menu().addItemWithTitle(VXLocalizedString("<No Index>"));
        item->enabled = false;
    } else {
        for (size_t i = 0; i < indexes->count(); ++i) {
            auto* index = dynamic_cast<VXIndex*>(indexes->objectAtIndex(i));
            // Each index gets one entry, even if its name is missing, so that an entry's place
            // equals the index's place in the list. The selection below relies on that.
            pf::ui::MenuItem* item =
                documentIndexesPopup_->menu().addItemWithTitle(indexPaneNameText(index ? index->name().get() : nullptr));
            item->representedObject = pf::Ref<pf::Object>(index);
        }
    }
    VXIndex* current = recordBrowserController_->currentDocumentIndex();
    const uint64_t position = current && indexes ? indexes->indexOfObject(current) : pf::NotFound;
    // With no current index, or one that is not in the list, the first entry is shown. In an empty
    // list that is the "<No Index>" entry.
    documentIndexesPopup_->selectItemAtIndex(position == pf::NotFound ? 0 : int(position));
    documentIndexesPopup_->setNeedsDisplay();
}

std::unique_ptr<pf::ui::Menu> VXIndexPaneViewController::documentIndexOptionsMenu()
{
    // Titles and enabled states are worked out from the state at this call. Without a chosen index
    // the titles use the word "index" and the commands that need one are disabled.
    VXIndex* current = selectedDocumentIndex();
    const QString name = current ? indexPaneNameText(current->name().get()) : VXLocalizedString("index");
    auto menu = std::make_unique<pf::ui::Menu>();
    // The pull-down button's own title item.
    menu->addItemWithTitle(QString());
    const auto add = [&](const QString& title, const char* action) {
        const QString selector = QString::fromLatin1(action);
        // The action name is captured as a QString by value, since the menu is used after this
        // function has returned. performAction() validates it again when it is chosen, as the
        // state may have changed meanwhile.
        pf::ui::MenuItem* item = menu->addItemWithTitle(title, [this, selector](pf::ui::MenuItem&) { performAction(selector); });
        item->enabled = validateAction(selector);
    };
    add(VXLocalizedString("New Index..."), "newDocumentIndexAction:");
    menu->addSeparator();
    add(VXLocalizedStringWithFormat("Rename \"%@\"", name), "renameDocumentIndex:");
    add(VXLocalizedStringWithFormat("Delete \"%@\"", name), "deleteDocumentIndex:");
    add(VXLocalizedStringWithFormat("Export \"%@\" Index Records", name), "exportIndexRecords:");
    add(VXLocalizedString("Import Index Records"), "importIndexRecords:");
    menu->addSeparator();
    add(VXLocalizedString("Edit Index Attributes"), "configureDocumentIndex:");
    add(VXLocalizedStringWithFormat("Insert Index for \"%@\"", name), "insertIndexForDocumentIndex:");
    // The preference only decides whether the entry is in the menu. validateAction() does not look
    // at it and accepts the command either way.
    if (pf::UserDefaults::standard()->boolForKey(kEnableFlattenIndexMarks)) {
        menu->addSeparator();
        add(VXLocalizedString("Flatten Index Marks"), "flattenIndexMarksInDocument:");
    }
    return menu;
}

bool VXIndexPaneViewController::validateAction(const QString& action) const
{
    // A name that stands for no command gives an empty optional. That equals none of the commands
    // below, so the answer is false.
    const std::optional<VXCommand> command = VXCommandNamed(action);
    const bool hasCurrent = selectedDocumentIndex() != nullptr;
    if (command == VXCommand::RenameDocumentIndex || command == VXCommand::DeleteDocumentIndex
        || command == VXCommand::ConfigureDocumentIndex || command == VXCommand::ExportIndexRecords
        || command == VXCommand::ImportIndexRecords)
        return hasCurrent;
    // This asks for an index in the list, not for a chosen one as the commands above do.
    if (command == VXCommand::InsertIndexForDocumentIndex) {
        pf::Array* indexes = recordBrowserController_->documentIndexes();
        return indexes && indexes->count() > 0;
    }
    if (command == VXCommand::NewDocumentIndex || command == VXCommand::FlattenIndexMarksInDocument)
        return true;
    return false;
}

bool VXIndexPaneViewController::performAction(const QString& action)
{
    const std::optional<VXCommand> command = VXCommandNamed(action);
    // False means the action was not valid in the present state. Past this test the answer is
    // true, also when the user cancels in a panel.
    if (!validateAction(action))
        return false;
    if (command == VXCommand::NewDocumentIndex)
        newDocumentIndex(true);
    else if (command == VXCommand::RenameDocumentIndex)
        renameDocumentIndex();
    else if (command == VXCommand::DeleteDocumentIndex)
        deleteDocumentIndex();
    else if (command == VXCommand::ConfigureDocumentIndex && documentModel()) {
        flushChanges();
        // The null direction makes the sheet use left to right. The call returns after the modal
        // sheet has closed, and refresh() then shows the list as it stands.
        VXEditIndexAttributes(selectedDocumentIndex(), documentModel()->styleSet(), nullptr, view() ? view()->window() : nullptr);
        refresh();
    }
    else if (command == VXCommand::InsertIndexForDocumentIndex && owner_)
        owner_->insertIndexForIndexPaneViewController(*this);
    else if (command == VXCommand::ExportIndexRecords && owner_) {
        flushChanges();
        owner_->exportIndexRecordsForIndexPaneViewController(*this, selectedDocumentIndex());
    } else if (command == VXCommand::ImportIndexRecords && owner_) {
        flushChanges();
        owner_->importIndexRecordsForIndexPaneViewController(*this, selectedDocumentIndex());
    }
    else if (command == VXCommand::FlattenIndexMarksInDocument && documentModel())
        documentModel()->flattenIndexMarksInDocument();
    return true;
}

pf::Ref<VXIndex> VXIndexPaneViewController::newDocumentIndex(bool ask)
{
    flushChanges();
    VXTarsinDocumentModel* model = documentModel();
    if (!model || !model->textModel())
        return nullptr;
    QString name = VXLocalizedString("untitled index");
    // Without asking, the index is called "untitled index"; createRecordWithName() uses this when
    // the document has no index yet. Cancelling the panel returns null and adds nothing, and the
    // chooser is set back to the current index.
    if (ask) {
        std::optional<QString> entered = VXModalStringGetterPanel::getNameInitialStringPanelTitleParentWindow(
            name, VXLocalizedString("New Index"), nullptr);
        if (!entered) {
            refreshDocumentIndexesPopup();
            return nullptr;
        }
        name = *entered;
    }
    auto attributes = pf::MutableDictionary::create();
    VXStyleSet* styleSet = model->styleSet();
    // The new index starts with the set's default index style if there is one. Without a style set
    // its attributes are empty.
    if (VXStyle* style = styleSet && styleSet->indexStylesArray() ? styleSet->indexStylesArray()->defaultStyle() : nullptr)
        attributes->setObjectForKey(pf::Ref<pf::Object>(style), QStringLiteral("index-style"));
    pf::Ref<VXIndex> index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
        model->textModel()->soup(), pf::AttributedString::create(name + QChar(0x0003)).get(), attributes.get());
    // The document tells the pane of the new list before this returns.
    model->textModel()->addDocumentIndex(index);
    // The browser has to get the list with the new index before the index can be chosen. refresh()
    // picks an index by itself only when none is current, so the explicit choice on the next line
    // is still needed.
    refresh();
    recordBrowserController_->setCurrentDocumentIndex(index.get());
    refreshDocumentIndexesPopup();
    return index;
}

void VXIndexPaneViewController::chooseDocumentIndex(const VXIndex* index)
{
    flushChanges();
    recordBrowserController_->setCurrentDocumentIndex(index);
}

void VXIndexPaneViewController::renameDocumentIndex()
{
    VXIndex* index = selectedDocumentIndex();
    if (!index)
        return;
    std::optional<QString> entered = VXModalStringGetterPanel::getNameInitialStringPanelTitleParentWindow(
        indexPaneNameText(index->name().get()), VXLocalizedString("Rename Index"), nullptr);
    // A cancelled panel leaves the name alone. The text from the panel gets its U+0003 back, which
    // indexPaneNameText() took off for the panel.
    if (entered)
        index->setName(pf::AttributedString::create(*entered + QChar(0x0003)).get());
}

// The index that takes the deleted one's place is chosen, or the one before
// when the last went.
void VXIndexPaneViewController::deleteDocumentIndex()
{
    VXIndex* index = selectedDocumentIndex();
    VXTarsinDocumentModel* model = documentModel();
    pf::Array* indexes = recordBrowserController_->documentIndexes();
    if (!index || !model || !model->textModel() || !indexes)
        return;
    flushChanges();
    // The place is noted while the index is still in the list, because the choice afterwards
    // depends on it.
    uint64_t position = indexes->indexOfObject(index);
    // Holds the index alive through the deletion, as the list may have been what kept it.
    pf::Ref<VXIndex> kept(index);
    model->textModel()->deleteDocumentIndex(kept.get());
    model->garbageCollectDocumentIndexes();
    refresh();
    indexes = recordBrowserController_->documentIndexes();
    const uint64_t count = indexes ? indexes->count() : 0;
    // Of three indexes, deleting the one at 2 leaves two; 2 >= 2, so 1 is chosen. Deleting the one
    // at 0 keeps 0, which is now the next one. Place 0 is not lowered, since the number is
    // unsigned and would wrap round.
    if (position != 0 && position >= count)
        --position;
    // refresh() may have chosen the first index already, and this choice replaces it. When the
    // list is empty the test fails for place 0 as well, so null is passed and the list is not
    // read.
    recordBrowserController_->setCurrentDocumentIndex(
        position < count ? dynamic_cast<VXIndex*>(indexes->objectAtIndex(position)) : nullptr);
}

// ---- records

pf::Ref<VXIndexRecord> VXIndexPaneViewController::createRecordWithName(const QString& name)
{
    // May be called before the pane has been shown, and the browser exists only once the view is
    // loaded.
    view();
    pf::Array* indexes = recordBrowserController_->documentIndexes();
    // A record needs an index to go into. In a document without any, one is made with the default
    // name, and newDocumentIndex() also chooses it, so the lookup below finds it.
    if (!indexes || indexes->count() == 0)
        newDocumentIndex(false);
    VXIndex* index = selectedDocumentIndex();
    if (!index)
        return nullptr;
    flushChanges();
    return addNewRecordToParent(index, pf::AttributedString::create(name + QChar(0x0003)).get());
}

pf::Ref<VXIndexRecord> VXIndexPaneViewController::addNewRecordToParent(VXIndexRecordContainer* parent,
                                                                      const pf::AttributedString* name)
{
    VXTarsinDocumentModel* model = documentModel();
    if (!parent || !model || !model->textModel())
        return nullptr;
    pf::Ref<VXIndexRecord> record = VXIndexRecord::indexRecordWithSoup(model->textModel()->soup());
    // A length of 1 is the U+0003 alone, an empty name. The record then keeps the name it was made
    // with.
    if (name && name->length() > 1)
        record->setName(name);
    // The new record must be listed.
    recordBrowserController_->setTextFilter(QString());
    parent->addRecord(record.get());
    // Without a row the record is still added and returned; it is just not selected or opened.
    if (VXHierarchicalFlatListItem* row = recordBrowserController_->recordItemForRecord(record.get())) {
        recordBrowserController_->setSelectedRecordItems(pf::Array::withObjects({pf::Ref<pf::Object>(row)}).get());
        // Its name takes the keyboard, where it stands.
        const uint64_t position = recordBrowserController_->recordItems()->indexOfObject(row);
        recordsTable_->setSelection({position});
        // The completion may run after the pane is gone. The weak pointer tells, and the editor is
        // tested too because it may have been closed or never made by then.
        std::weak_ptr<bool> alive = alive_;
        expandIndexRecord(record.get(), [this, alive] {
            if (alive.lock() && indexRecordEditController_)
                indexRecordEditController_->editName();
        });
    }
    return record;
}

void VXIndexPaneViewController::newRecordButtonAction()
{
    // The owner may suggest a name. Without an owner or a suggestion the record is called
    // "untitled record".
    QString name = owner_ ? owner_->suggestedRecordNameForIndexPaneController(*this) : QString();
    if (name.isEmpty())
        name = VXLocalizedString("untitled record");
    createRecordWithName(name);
}

void VXIndexPaneViewController::insertMarkForSelectedRecord()
{
    // Names being typed are saved before the records are handed on, so the owner gets them as the
    // user sees them.
    flushChanges();
    pf::Ref<pf::Array> records = allSelectedRecords();
    if (records->count() == 0) {
        beep();
        return;
    }
    if (owner_)
        owner_->insertIndexMarkForIndexRecords(records.get());
}

void VXIndexPaneViewController::bottomBarButtonAction(VXDocumentBottomBarButton& button)
{
    if (&button == newRecordButton_)
        newRecordButtonAction();
    else if (&button == insertIndexMarkButton_)
        insertMarkForSelectedRecord();
}

void VXIndexPaneViewController::tagFilterChanged(VXTagFilter& filter)
{
    // Comes before the filter changes, for the same reason as in the text filter: the row being
    // edited may drop out of the list.
    flushChanges();
    recordBrowserController_->setTagFilter(pf::Ref<VXTagSet>(filter.tagSet()));
}

// ---- the browser's calls

void VXIndexPaneViewController::refreshDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    refreshDocumentIndexesPopup();
    adjustBrowserBlocking();
}

void VXIndexPaneViewController::refreshRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    if (!recordsTable_)
        return;
    // The browser's selection is the one that counts, and the table copies it. Here the rows are
    // refreshed in place, and an open record's editor is told to read its record again.
    const std::vector<uint64_t> rows = recordBrowserController_->selectedRecordIndexesSet();
    recordsTable_->setSelection(VXIndexSet(rows.begin(), rows.end()));
    recordsTable_->reloadData();
    if (indexRecordEditController_)
        indexRecordEditController_->adjustToRecord();
    adjustBottomBarButtons();
}

void VXIndexPaneViewController::reloadDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    refreshDocumentIndexesPopup();
    adjustBrowserBlocking();
    adjustBottomBarButtons();
}

void VXIndexPaneViewController::reloadRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    if (!recordsTable_)
        return;
    // The table is reloaded before the selection is set, because the numbers belong to the new
    // rows and the table may still hold the old count.
    recordsTable_->reloadData();
    const std::vector<uint64_t> rows = recordBrowserController_->selectedRecordIndexesSet();
    recordsTable_->setSelection(VXIndexSet(rows.begin(), rows.end()));
    adjustBrowserBlocking();
    adjustBottomBarButtons();
    scrollToShowRowOfInterest();
}

void VXIndexPaneViewController::reloadFilterDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    adjustRecordFilter();
}

void VXIndexPaneViewController::reloadExpandedItemForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    // expandIndexRecord() and collapseIndexRecord() raise this counter while they set the open
    // item, because they reload just the rows concerned. Without it their own change would come
    // back here and reload the whole table.
    if (blockReloadExpandedItem_ > 0)
        return;
    dropIndexRecordEditController();
    if (recordsTable_)
        recordsTable_->reloadData();
}

void VXIndexPaneViewController::reloadTagRepertoireDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*)
{
    if (recordTagFilter_)
        recordTagFilter_->reloadRepertoire();
}

// ---- what the pane shows

QString VXIndexPaneViewController::browserBlockingCaption() const { return list_.blockingCaption(); }

void VXIndexPaneViewController::adjustBrowserBlocking()
{
    if (!recordsTable_ || !recordBrowserController_)
        return;
    pf::Array* rows = recordBrowserController_->recordItems();
    // The rows are what is left after filtering. If there are any the list is free, and the
    // caption does not matter.
    if (rows && rows->count() > 0) {
        setRecordBrowserBlocked(false);
        return;
    }
    pf::Array* indexes = recordBrowserController_->documentIndexes();
    VXIndex* current = recordBrowserController_->currentDocumentIndex();
    pf::Ref<pf::Array> records = current ? current->records() : nullptr;
    // The cases go from the widest cause to the narrowest: no index at all, then an index whose
    // records are all filtered out, then an index that has none. With 5 records and a filter that
    // matches none, the caption is "No Filter Results".
    if (!indexes || indexes->count() == 0)
        list_.setCaption(VXLocalizedString("No Indexes"));
    else if (records && records->count() > 0)
        list_.setCaption(VXLocalizedString("No Filter Results"));
    else
        list_.setCaption(VXLocalizedString("No Records in Index"));
    setRecordBrowserBlocked(true);
}

void VXIndexPaneViewController::setRecordBrowserBlocked(bool blocked) { list_.setBlocked(blocked); }

void VXIndexPaneViewController::adjustBottomBarButtons()
{
    // Adding needs a chosen index, and inserting a mark needs at least one selected row. The state
    // depends on both, so this runs after changes of index, rows or selection.
    if (newRecordButton_)
        newRecordButton_->setEnabled(selectedDocumentIndex() != nullptr);
    pf::Array* selected = recordBrowserController_ ? recordBrowserController_->selectedRecordItems() : nullptr;
    if (insertIndexMarkButton_)
        insertIndexMarkButton_->setEnabled(selected && selected->count() > 0);
}

void VXIndexPaneViewController::adjustRecordFilter()
{
    // Typing in the field sets the browser's filter, which can lead back here. The field is
    // written only when its text differs, so text the user has just typed is left alone.
    if (recordFilterField_ && recordFilterField_->stringValue() != recordBrowserController_->textFilter())
        recordFilterField_->setStringValue(recordBrowserController_->textFilter());
    if (recordTagFilter_)
        recordTagFilter_->setTagSet(pf::Ref<VXTagSet>(recordBrowserController_->tagFilter()));
    if (recordMarkerFilter_)
        recordMarkerFilter_->setMarkerSet(pf::Ref<pf::Array>(recordBrowserController_->markerFilter()));
}

void VXIndexPaneViewController::scrollToShowRowOfInterest()
{
    if (!recordsTable_)
        return;
    // The open record comes first, then the one being renamed, then the first selected row. If 7
    // is open and 2 and 4 are selected, the list scrolls to 7.
    uint64_t row = pf::NotFound;
    if (VXHierarchicalFlatListItem* open = recordBrowserController_->expandedRecordItem())
        row = recordBrowserController_->recordItems()->indexOfObject(open);
    if (row == pf::NotFound)
        row = recordNameEditRow();
    if (row == pf::NotFound) {
        const std::vector<uint64_t> selected = recordBrowserController_->selectedRecordIndexesSet();
        row = selected.empty() ? pf::NotFound : selected.front();
    }
    // The place comes from the browser and the table may not have reloaded yet, so it is checked
    // against the table's own count.
    if (row != pf::NotFound && row < recordsTable_->rowCount())
        recordsTable_->scrollToShowRowAtIndex(row);
}

// ---- rows

uint64_t VXIndexPaneViewController::rowCountInTableView(VXNewTableView&)
{
    // The table can ask before the browser exists, because loadView() gives it its data source
    // first. The answer is then no rows.
    pf::Array* rows = recordBrowserController_ ? recordBrowserController_->recordItems() : nullptr;
    return rows ? rows->count() : 0;
}

uint64_t VXIndexPaneViewController::indentLevelForRowTableView(uint64_t row, VXNewTableView&)
{
    pf::Array* rows = recordBrowserController_->recordItems();
    return rows && row < rows->count() ? static_cast<VXHierarchicalFlatListItem*>(rows->objectAtIndex(row))->indentLevel() : 0;
}

double VXIndexPaneViewController::rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table)
{
    // The height of an open record comes from a static method, so the table can ask for it before
    // the editor exists. The editor is made only when the cell is needed.
    if (VXIndexRecord* open = expandedRecord(); open && recordAtRow(row) == open)
        return VXIndexRecordEditController::rowHeightForIndexRecord(open, width);
    // The name wraps in the width left after the indent and the leading margin. At level 2 that is
    // the table's width less two indent steps and the margin of 8 set in loadView().
    if (row == recordNameEditRow() && recordNameEditController_)
        return recordNameEditController_->rowHeightForWidth(
            width - (double(indentLevelForRowTableView(row, table)) * VXIndexRecordView::indentForCollapsedView()
                     + table.leadingCellMargin()));
    return VXIndexRecordView::rowHeightForCollapsedView();
}

std::unique_ptr<VXNewTableViewCellView> VXIndexPaneViewController::cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table)
{
    pf::Array* rows = recordBrowserController_->recordItems();
    VXIndexRecord* record = rows && row < rows->count() ? VXIndexRecordBrowserController::recordOfItem(rows->objectAtIndex(row)) : nullptr;
    // An open record is tested before a name edit, in the same order as in the height method. The
    // two must agree, or a cell would get the height of another kind of row.
    if (record && record == expandedRecord()) {
        // The editor is made here on demand and kept while the same record stays open, so
        // reloading the table does not throw away its state. When dropIndexRecordEditController()
        // has removed it, the next request makes a new one.
        if (!indexRecordEditController_ || indexRecordEditController_->indexRecord() != record) {
            dropIndexRecordEditController();
            indexRecordEditController_ = VXIndexRecordEditController::initWithOwnerIndexRecord(this, pf::Ref<VXIndexRecord>(record));
        }
        const double content = table.fittingWidth()
                               - (double(indentLevelForRowTableView(row, table)) * VXIndexRecordView::indentForCollapsedView()
                                  + table.leadingCellMargin())
                               - 44;
        std::unique_ptr<VXNewTableViewCellView> cell = indexRecordEditController_->cellView(content);
        if (VXIndexRecordView* view = indexRecordEditController_->indexRecordView())
            view->rowIndex = row;
        cell->setIsRTL(isRTL_);
        return cell;
    }
    // The edit controller may have no cell to give. The row is then drawn as a plain one below.
    if (record && row == recordNameEditRow() && recordNameEditController_)
        if (std::unique_ptr<VXNewTableViewCellView> cell = recordNameEditController_->takeCellView()) {
            cell->setIsRTL(isRTL_);
            return cell;
        }
    auto view = std::make_unique<VXIndexRecordView>();
    view->setRecord(record);
    view->rowIndex = row;
    // Presses on the row are the table's: they select it.
    view->setIgnoresMouseEvents(true);
    auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, 30));
    cell->setMinContentWidth(60);
    cell->setIsRTL(isRTL_);
    cell->setContentView(std::move(view));
    return cell;
}

void VXIndexPaneViewController::tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&, const VXIndexSet& to)
{
    pf::Array* rows = recordBrowserController_->recordItems();
    // Turns row numbers into the browser's items, as the browser keeps its selection by item.
    // Numbers past the end of its list are left out.
    auto selection = pf::MutableArray::create();
    for (uint64_t row : to)
        if (rows && row < rows->count())
            selection->addObject(pf::Ref<pf::Object>(rows->objectAtIndex(row)));
    recordBrowserController_->setSelectedRecordItems(selection.get());
}

// A double click opens the row into its editor, or closes the open one;
// with the option key it puts the record's mark at the caret.
void VXIndexPaneViewController::doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent& event, VXNewTableView&)
{
    VXIndexRecord* record = recordAtRow(row);
    if (!record)
        return;
    if (event.modifiers & pf::ui::ModifierOption) {
        if (owner_)
            owner_->insertIndexMarkForIndexRecords(pf::Array::withObjects({pf::Ref<pf::Object>(record)}).get());
        return;
    }
    if (record == expandedRecord())
        collapseIndexRecord();
    else
        expandIndexRecord(record);
}

// Null for a row past the end, so callers can pass a number from the table as it is.
VXIndexRecord* VXIndexPaneViewController::recordAtRow(uint64_t row) const
{
    pf::Array* rows = recordBrowserController_ ? recordBrowserController_->recordItems() : nullptr;
    return rows && row < rows->count() ? VXIndexRecordBrowserController::recordOfItem(rows->objectAtIndex(row)) : nullptr;
}

// ---- the open record

VXIndexRecord* VXIndexPaneViewController::expandedRecord() const
{
    VXHierarchicalFlatListItem* item = recordBrowserController_ ? recordBrowserController_->expandedRecordItem() : nullptr;
    return item ? VXIndexRecordBrowserController::recordOfItem(item) : nullptr;
}

void VXIndexPaneViewController::dropIndexRecordEditController()
{
    // Moved out first, so anything that asks during the rest of this method finds no editor.
    // Clearing the owner stops late calls from an editor that is still alive.
    pf::Ref<VXIndexRecordEditController> editor = std::move(indexRecordEditController_);
    if (editor)
        editor->setOwner(nullptr);
    // The cell it made may still be in the list for the rest of this event.
    if (editor)
        if (pf::ui::Application* application = pf::ui::Application::shared())
            application->performLater([editor] {});
}

void VXIndexPaneViewController::expandIndexRecord(VXIndexRecord* record, std::function<void()> completion)
{
    if (!recordsTable_ || !record)
        return;
    // What was typed in the old editor is saved before that editor is dropped. The name edit is
    // dropped as well, so the list has one editor at a time.
    flushChanges();
    dropRecordNameEditController();
    // Only two rows change height: the one that closes and the one that opens. The closing row is
    // looked up before the open item is replaced, as the browser would no longer tell afterwards.
    VXIndexSet rows;
    pf::Array* items = recordBrowserController_->recordItems();
    if (VXHierarchicalFlatListItem* open = recordBrowserController_->expandedRecordItem())
        if (const uint64_t row = items->indexOfObject(open); row != pf::NotFound)
            rows.insert(row);
    // Null when the record is not listed, for example because a filter hides it. The open record
    // then closes and no other opens.
    VXHierarchicalFlatListItem* item = recordBrowserController_->recordItemForRecord(record);
    ++blockReloadExpandedItem_;
    recordBrowserController_->setExpandedRecordItem(pf::Ref<VXHierarchicalFlatListItem>(item));
    --blockReloadExpandedItem_;
    uint64_t openRow = pf::NotFound;
    if (item) {
        openRow = recordBrowserController_->recordItems()->indexOfObject(item);
        rows.insert(openRow);
    }
    // The editor belongs to the record that was open. It has to be gone before the rows reload, so
    // that the cell method makes one for the new record.
    dropIndexRecordEditController();
    std::weak_ptr<bool> alive = alive_;
    // The work that needs the new layout, scrolling and the caller's completion, waits for this
    // callback. The pane may be gone by then, so the weak pointer is tested before any member is
    // used.
    recordsTable_->reloadRows(rows, [this, alive, openRow, completion] {
        if (!alive.lock())
            return;
        if (openRow != pf::NotFound && recordsTable_ && openRow < recordsTable_->rowCount())
            recordsTable_->scrollToShowRowAtIndex(openRow);
        // The least width has gone from 170 to 270 if no record was open before, and the owner has
        // to make room.
        if (owner_)
            owner_->minWidthChangedForIndexPaneController(*this);
        if (completion)
            completion();
    });
}

void VXIndexPaneViewController::collapseIndexRecord()
{
    VXHierarchicalFlatListItem* open = recordBrowserController_ ? recordBrowserController_->expandedRecordItem() : nullptr;
    if (!open || !recordsTable_)
        return;
    flushChanges();
    const uint64_t row = recordBrowserController_->recordItems()->indexOfObject(open);
    ++blockReloadExpandedItem_;
    recordBrowserController_->setExpandedRecordItem(nullptr);
    --blockReloadExpandedItem_;
    dropIndexRecordEditController();
    // The keyboard may have been in the editor that has just been dropped. It goes to the list, so
    // that arrow keys and Return keep working there.
    recordsTable_->makeFirstResponder();
    std::weak_ptr<bool> alive = alive_;
    recordsTable_->reloadRows(row == pf::NotFound ? VXIndexSet{} : VXIndexSet{row}, [this, alive, row] {
        if (alive.lock() && row != pf::NotFound && recordsTable_ && row < recordsTable_->rowCount())
            recordsTable_->scrollToShowRowAtIndex(row);
    });
}

VXSoup* VXIndexPaneViewController::soupForRecordEditController(VXIndexRecordEditController&)
{
    VXTarsinDocumentModel* model = documentModel();
    return model && model->textModel() ? model->textModel()->soup() : nullptr;
}

pf::Ref<pf::Array> VXIndexPaneViewController::documentIndexesForRecordEditController(VXIndexRecordEditController&)
{
    return pf::Ref<pf::Array>(recordBrowserController_->documentIndexes());
}

VXIndex* VXIndexPaneViewController::currentDocumentIndexForRecordEditController(VXIndexRecordEditController&)
{
    return recordBrowserController_->currentDocumentIndex();
}

VXDocumentStyleEnvironment* VXIndexPaneViewController::styleEnvironmentForRecordEditController(VXIndexRecordEditController&)
{
    VXTarsinDocumentModel* model = documentModel();
    return model ? model->styleEnvironment() : nullptr;
}

bool VXIndexPaneViewController::handleClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event)
{
    // Without the option key the answer is false, and the row is not taken for renaming here.
    if (!(event.modifiers & pf::ui::ModifierOption) || !recordsTable_)
        return false;
    // The row is selected with notice given, so the browser's selection follows before the name
    // edit starts.
    recordsTable_->setSelectionNotify({row}, true);
    startEditingRecordNameAtRow(row);
    return true;
}

bool VXIndexPaneViewController::handleSoftClickOnRowEvent(uint64_t row, const pf::ui::MouseEvent& event)
{
    VXNewTableViewCellView* cell = recordsTable_ ? recordsTable_->cellForRowIndex(row) : nullptr;
    // The content is a VXIndexRecordView for a plain row. With any other content the cast gives
    // null and no rename starts.
    auto* view = cell ? dynamic_cast<VXIndexRecordView*>(cell->contentView()) : nullptr;
    // The point is converted from the table to the row's view, because the title is tested in the
    // view's own coordinates. A click beside the title returns false.
    if (!view || !view->hitTestTitle(recordsTable_->convertPointToView(event.location, view)))
        return false;
    startEditingRecordNameAtRow(row);
    return true;
}

bool VXIndexPaneViewController::doCommandForTableView(VXCommand command, VXNewTableView&)
{
    if (command == VXCommand::InsertNewline) {
        // Return renames only when exactly one row is selected, as with none or several it is
        // unclear which one is meant.
        if (recordsTable_->selection().size() != 1)
            return false;
        startEditingRecordNameAtRow(*recordsTable_->selection().begin());
        return true;
    }
    // Escape is taken only while a name is being edited. Otherwise the command falls through and
    // the method returns false.
    if (command == VXCommand::CancelOperation && recordNameEditController_) {
        cancelRecordNameEditing();
        return true;
    }
    // The delete key deletes the selected records (one undo step).
    if ((command == VXCommand::DeleteForward || command == VXCommand::DeleteBackward) && !recordNameEditController_
        && recordsTable_) {
        deleteSelectedRows(*recordsTable_);
        return true;
    }
    return false;
}

// ---- renaming a record where it stands

uint64_t VXIndexPaneViewController::recordNameEditRow() const
{
    if (!recordNameEditController_ || !recordNameEditRecord_)
        return pf::NotFound;
    // The row is looked up from the record at each call and not remembered, because filtering,
    // adding or deleting records moves rows while the edit is open.
    VXHierarchicalFlatListItem* row = recordBrowserController_->recordItemForRecord(recordNameEditRecord_.get());
    return row ? recordBrowserController_->recordItems()->indexOfObject(row) : pf::NotFound;
}

void VXIndexPaneViewController::startEditingRecordNameAtRow(uint64_t row)
{
    pf::Array* rows = recordBrowserController_->recordItems();
    // The record is taken from the row and held before flushChanges() runs, as ending another edit
    // may rename a record and change the list. Starting again on the record already being edited
    // does nothing, so its typed text stays.
    pf::Ref<VXIndexRecord> record(rows && row < rows->count() ? VXIndexRecordBrowserController::recordOfItem(rows->objectAtIndex(row)) : nullptr);
    if (!record || !recordsTable_ || (recordNameEditController_ && pf::isEqual(recordNameEditRecord_.get(), record.get())))
        return;
    flushChanges();
    auto editor = std::make_unique<VXNewTableViewCellTitleEditController>();
    editor->setOwner(this);
    editor->setTitle(pf::AttributedString::create(record->name() ? record->name()->string() : QString(QChar(0x0003))));
    auto view = std::make_unique<VXIndexRecordView>();
    view->setRecord(record.get());
    view->rowIndex = row;
    view->editable = true;
    // On failure no member has been set yet, and the pane goes on as if no edit had been asked
    // for.
    if (!editor->setCellContentView(std::move(view)))
        return;
    // Both must be set before the table reloads: the height and cell methods look at them to give
    // this row its editing cell. The edit itself starts after the reload, when the cell is in the
    // list.
    recordNameEditController_ = std::move(editor);
    recordNameEditRecord_ = record;
    // Gives each edit its own number, by which a delayed end of an earlier edit is told from this
    // one.
    ++nameEditSerial_;
    recordsTable_->reloadData();
    recordNameEditController_->startEditing();
}

void VXIndexPaneViewController::dropRecordNameEditController()
{
    // The members are cleared before the reload, so that the row comes back plain. The local
    // pointer keeps the controller alive until the table has let go of its cell.
    std::unique_ptr<VXNewTableViewCellTitleEditController> editor = std::move(recordNameEditController_);
    recordNameEditRecord_ = nullptr;
    if (editor)
        editor->setOwner(nullptr);
    if (recordsTable_ && editor)
        recordsTable_->reloadData();
}

// An edited name replaces the record's, in the attributes of the old name's
// first character; an untouched one changes nothing.
void VXIndexPaneViewController::doFinishEditingForRecordNameEditController()
{
    // Saving the name and reloading the table can lead back here, for instance when the field
    // loses the keyboard. The counter makes such an inner call return at once, so the name is set
    // once.
    if (!recordNameEditController_ || finishingNameEdit_ > 0)
        return;
    ++finishingNameEdit_;
    pf::Ref<VXIndexRecord> record = recordNameEditRecord_;
    pf::Ref<pf::AttributedString> edited = recordNameEditController_->modifiedTitle();
    pf::Ref<pf::AttributedString> old = record ? record->name() : nullptr;
    QString text = edited ? edited->string() : QString();
    // Both sides must end in U+0003 to be compared. If the old name is "Apple" with its mark and
    // the edit gives plain "Apple", the mark is added, the two are equal and the record is not
    // touched.
    if (!text.endsWith(QChar(0x0003)))
        text += QChar(0x0003);
    if (record && old && text != old->string()) {
        // Held by a reference of its own, since setName() replaces the string the attributes come
        // from.
        pf::Ref<pf::Dictionary> attributes(old->length() > 0 ? old->attributesAtIndex(0, nullptr) : nullptr);
        record->setName(pf::AttributedString::create(text, attributes).get());
    }
    dropRecordNameEditController();
    scrollToShowRowOfInterest();
    --finishingNameEdit_;
}

void VXIndexPaneViewController::cancelRecordNameEditing()
{
    if (!recordNameEditController_)
        return;
    // The counter is up while the edit is dropped and the keyboard moves to the list, so a call
    // that wants to end the edit meanwhile cannot save the text being cancelled.
    ++finishingNameEdit_;
    dropRecordNameEditController();
    if (recordsTable_)
        recordsTable_->makeFirstResponder();
    --finishingNameEdit_;
}

VXDocumentStyleEnvironment* VXIndexPaneViewController::styleEnvironmentForCellTitleEditController(
    VXNewTableViewCellTitleEditController&)
{
    VXTarsinDocumentModel* model = documentModel();
    return model ? model->styleEnvironment() : nullptr;
}

void VXIndexPaneViewController::flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&)
{
    // The field may lose the keyboard while the list lays its rows out: the
    // edit ends once that is over, unless something ended it before.
    pf::ui::Application* application = pf::ui::Application::shared();
    // With no application there is nothing to queue on, so the edit ends here and now.
    if (!application) {
        doFinishEditingForRecordNameEditController();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // If edit 4 loses the keyboard and edit 5 starts before the queued call runs, the numbers
    // differ and edit 5 is left open. If edit 4 has ended and none followed, the numbers match but
    // there is no controller left, and the call does nothing.
    const uint64_t edit = nameEditSerial_;
    application->performLater([this, alive, edit] {
        if (alive.lock() && nameEditSerial_ == edit)
            doFinishEditingForRecordNameEditController();
    });
}

VXSnippetExpander* VXIndexPaneViewController::snippetExpanderForCellTitleEditController(VXNewTableViewCellTitleEditController&)
{
    return owner_ ? owner_->snippetExpanderForIndexPaneController(*this) : nullptr;
}

bool VXIndexPaneViewController::cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController&,
                                                                          const QString& selector)
{
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    // Return ends the edit and keeps the name, then gives the keyboard back to the list. Escape
    // below gives the name up. For other commands the answer is false, and the edit goes on.
    if (command == VXCommand::InsertNewline) {
        doFinishEditingForRecordNameEditController();
        if (recordsTable_)
            recordsTable_->makeFirstResponder();
        return true;
    }
    if (command == VXCommand::CancelOperation) {
        cancelRecordNameEditing();
        return true;
    }
    return false;
}
