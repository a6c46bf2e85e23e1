/*
 * Builds the find-set window from fixed frames and passes events between its views, the list
 * controller that holds their data and the run control. User actions go from the views into lists_
 * or runControl_; these answer through the hooks set in the constructor and through the owner
 * methods, and the views are then refreshed from the controllers' state. The views belong to the
 * view tree and are kept here as plain pointers, so the order of building and of tearing down
 * matters. During a run the window holds a modal session, entered from the run control's start and
 * left from its end.
 */
#include "find-ui/sets/VXFindSetWindow.h"

#include "find-ui/regex-editor/VXTarsinRegexField.h"
#include "find-ui/sets/VXFindSetLogView.h"
#include "find-ui/sets/VXFindSetOptionsPopup.h"
#include "find-ui/sets/VXFindSetWindowActionList.h"

#include "libraries/findsets/VXFindAction.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "controls/buttons/VXToolbarItem.h"
#include "controls/views/VXLabelView.h"

#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The frames below are all computed from these. The two columns take 200 and 280, so the log
// starts at x 480 and has 500 of the 980 left; the set list gets 620 - 38 - 28 = 554 in height.
constexpr double kWidth = 980;
constexpr double kHeight = 620;
constexpr double kToolbarHeight = 38;
constexpr double kBottomBarHeight = 28;
constexpr double kPlayButtonSide = 28;
constexpr double kSetColumnWidth = 200;
constexpr double kActionColumnWidth = 280;
constexpr double kHeaderHeight = 22;
constexpr double kButtonWidth = 32;

// One provider serves every window of this class. A static inside the function exists from its
// first use on, so the provider can be set before any window is made.
VXFindSetWindow::DocumentsProvider& documentsProvider()
{
    static VXFindSetWindow::DocumentsProvider provider;
    return provider;
}

// The window's content, laid out from its top left.
class FlippedView : public pf::ui::View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

// The button passes to the parent view, and the returned pointer is good as long as the parent
// keeps it. An empty image name leaves the button's image alone.
VXDocumentBottomBarButton* addBarButton(pf::ui::View& parent, std::unique_ptr<VXDocumentBottomBarButton> button,
                                        VXDocumentBottomBarButtonDelegate* delegate, const QString& image)
{
    button->setType(VXDocumentBottomBarButton::PushButton);
    button->setDelegate(delegate);
    button->setDrawsLeftEdge(false);
    if (!image.isEmpty())
        button->setImageName(image);
    return static_cast<VXDocumentBottomBarButton*>(parent.addSubview(std::move(button)));
}

} // namespace

void VXFindSetWindow::setOrderedDocumentsProvider(DocumentsProvider provider)
{
    // Controls already on screen are not recomputed here; they follow at the next
    // adjustControlView.
    documentsProvider() = std::move(provider);
}

namespace {

VXFindSetWindow*& sharedFindSetWindow()
{
    // Kept apart from sharedWindow so that sharedWindowIfMade can look without making a window.
    static VXFindSetWindow* shared = nullptr;
    return shared;
}

} // namespace

VXFindSetWindow& VXFindSetWindow::sharedWindow()
{
    // Made once and kept until the program ends.
    if (!sharedFindSetWindow())
        sharedFindSetWindow() = new VXFindSetWindow();
    return *sharedFindSetWindow();
}

// Null until sharedWindow was called once, for callers that must not bring the window into being.
VXFindSetWindow* VXFindSetWindow::sharedWindowIfMade() { return sharedFindSetWindow(); }

// actionList_ is initialised from lists_, so lists_ has to be declared before it in the class. The
// run control gets this window as its owner while the window is still half built and may only
// store the pointer.
VXFindSetWindow::VXFindSetWindow(VXFindActionManager* actions, VXFindSetManager* sets)
    : window_(std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kWidth, kHeight),
                                               pf::ui::Window::Titled | pf::ui::Window::Closable,
                                               VXLocalizedString("Find Sets"))),
      lists_(std::make_unique<VXFindSetListController>(actions, sets)),
      runControl_(std::make_unique<VXFindSetRunController>(this, actions, sets)),
      actionList_(lists_.get())
{
    window_->setContentView(std::make_unique<FlippedView>(pf::makeRect(0, 0, kWidth, kHeight)));
    lists_->setAlertWindow(window_.get());
    // Set before anything is built, so the list controller can ask from the start whether a run
    // forbids changes.
    lists_->storesMayChange = [this] { return storesMayChange(); };
    buildToolbar();
    buildSetColumn();
    buildActionColumn();
    buildEditor();
    buildLog();
    // These hooks come after the build steps because reloadLists uses the lists, the filter field
    // and the options popup without checking for null.
    lists_->listsChanged = [this] { reloadLists(); };
    lists_->editorChanged = [this] { adjustToSelectedAction(); };
    // The light refresh, for changes that leave the rows as they are: the option controls, then
    // the caption and the run button.
    lists_->controlsChanged = [this] {
        adjustActionOptions();
        runControl_->adjustControlView();
    };
    lists_->editSetNameAtRow = [this](int row) { setList_->editRow(row); };
    lists_->editActionNameAtRow = [this](int row) { actionsList_->editRow(row); };
    lists_->endEditing = [this] {
        setList_->endEditing(true);
        actionsList_->endEditing(true);
    };
    // The set list takes drops on a row as well as between rows, and also file locations; the
    // action list takes only dragged actions.
    setList_->setAcceptsDropsOnRows(true);
    setList_->registerForDraggedTypes({VXFindActionIDsDragItem, pf::ui::PasteboardTypeURL});
    actionsList_->registerForDraggedTypes({VXFindActionIDsDragItem});
    // The first fill is done by hand, as the hooks report only later changes.
    reloadLists();
    adjustToSelectedAction();
    runControl_->adjustControlView();
}

VXFindSetWindow::~VXFindSetWindow()
{
    // The controller goes first: a run still going on stops and calls back
    // no more.
    runControl_.reset();
    // The views live until the members are destroyed, after this body. Their pointers back to this
    // window are cut first, so that none of them asks a window that is partly gone.
    for (VXTarsinRegexField* field : {findField_, replaceField_})
        if (field)
            field->setDelegate(nullptr);
    setList_->setDataSource(nullptr);
    actionsList_->setDataSource(nullptr);
    // The list controller goes after the views have let go of their data source, since every
    // answer they get from this window comes from it.
    lists_.reset();
}

void VXFindSetWindow::showWindow()
{
    // The desktop places the window the first time; later showings reuse it.
    window_->makeKeyAndShow();
}

void VXFindSetWindow::setActionList(VXFindSetWindowActionList* list)
{
    // Replaces only what the run control sees as rows, selection, set and edited action; the views
    // on screen keep showing lists_. Null goes back to the window's own lists.
    actionList_ = list ? list : lists_.get();
    runControl_->adjustControlView();
}

// ---- building ----

void VXFindSetWindow::buildToolbar()
{
    auto toolbar = std::make_unique<VXNormalToolbar>(pf::makeRect(0, 0, kWidth, kToolbarHeight),
                                                     QStringLiteral("find_set_window_toolbar"));
    toolbar->setAllowsUserCustomization(false);
    toolbar->setAutosavesConfiguration(false);
    toolbar->setShowsBaselineSeparator(true);
    toolbar->setSizeMode(VXToolbarSizeMode::Small);
    toolbar_ = static_cast<VXNormalToolbar*>(window_->contentView()->addSubview(std::move(toolbar)));

    // Ownership moves into the toolbar here, while the run control goes on using the display; that
    // is why the destructor drops the run control before the views go.
    std::unique_ptr<VXFindSetProgressDisplay> display = runControl_->takeProgressDisplay();
    // The two items stand in the middle, between two flexible spaces.
    const double used = kPlayButtonSide + display->frame().size.width + 3 * VXNormalToolbar::kItemSpacing;
    // Both sides get the same width. With a display 400 wide and a spacing of 8, used is 28 + 400
    // + 24 = 452 and the space is (980 - 452) / 2 - 8 = 256. A display too wide for the window
    // gives 0, not a negative width.
    const double space = std::max(0.0, (kWidth - used) / 2 - VXNormalToolbar::kItemSpacing);
    for (const QString& identifier : VXFindSetRunController::toolbarDefaultItemIdentifiers()) {
        std::unique_ptr<VXToolbarItem> item;
        if (identifier == VXFindSetWindowPlayButtonIdentifier) {
            auto button = std::make_unique<VXIconButton>(pf::makeRect(0, 0, kPlayButtonSide, kPlayButtonSide));
            button->setAction([this](VXBlockBasedButton&) { runControl_->controlPlayButton(); });
            button->setToolTip(VXFindSetRunController::playButtonLabel());
            // The plain pointer is taken before the button moves into its item; adjustPlayButton
            // and findSetRunControlsChanged need it.
            playButton_ = button.get();
            item = std::make_unique<VXToolbarItem>(identifier, std::move(button));
            item->setLabel(VXFindSetRunController::playButtonLabel());
            item->setToolTip(VXFindSetRunController::playButtonLabel());
        } else if (identifier == VXFindSetWindowProgressDisplayIdentifier) {
            // The display is moved out here, so its identifier may stand only once in the default
            // list.
            item = std::make_unique<VXToolbarItem>(identifier, std::move(display));
            item->setLabel(VXFindSetRunController::progressDisplayPaletteLabel());
        } else {
            // Both spaces share one identifier, so finding it in the toolbar already means this is
            // the second one.
            const bool leading = !toolbar_->toolbarItemWithIdentifier(identifier);
            if (!leading)
                continue;   // the trailing space is what is left
            item = std::make_unique<VXToolbarItem>(identifier,
                                                   std::make_unique<pf::ui::View>(pf::makeRect(0, 0, space, 1)));
        }
        // Asked again at every validate, which findSetRunControlsChanged calls; the identifier is
        // captured by value because the loop's list is gone by then.
        item->setValidation([this, identifier] { return runControl_->validateToolbarItem(identifier); });
        toolbar_->appendItem(std::move(item));
    }
    adjustPlayButton();
}

// Gives a list inside its own scroller, owned by the content view, with this window as data
// source. The callers keep the returned pointer, which is also how the data source methods tell
// the two lists apart.
VXFindSetListView* VXFindSetWindow::embedList(const pf::Rect& frame, bool multiple)
{
    auto scroller = std::make_unique<pf::ui::ScrollView>(frame);
    auto* scroll = static_cast<pf::ui::ScrollView*>(window_->contentView()->addSubview(std::move(scroller)));
    const pf::Size size = scroll->contentSize();
    auto list = std::make_unique<VXFindSetListView>(pf::makeRect(0, 0, size.width, size.height));
    // At least as tall as the visible area, so the empty part below the last row still belongs to
    // the list and can take clicks and drops.
    list->setMinimumHeight(size.height);
    list->setAllowsMultipleSelection(multiple);
    list->setDataSource(this);
    auto* shown = static_cast<VXFindSetListView*>(scroll->setDocumentView(std::move(list)));
    // The scroller owns the list as its document view and so outlives this capture.
    shown->sizeChanged = [scroll] { scroll->documentSizeDidChange(); };
    return shown;
}

void VXFindSetWindow::buildSetColumn()
{
    pf::ui::View& content = *window_->contentView();
    const double listHeight = kHeight - kToolbarHeight - kBottomBarHeight;
    setList_ = embedList(pf::makeRect(0, kToolbarHeight, kSetColumnWidth, listHeight), false);
    // The content view is flipped, so y grows downwards and the bottom bar starts at 620 - 28 =
    // 592.
    const double y = kHeight - kBottomBarHeight;
    setAddButton_ = addBarButton(content, std::make_unique<VXDocumentBottomBarButton>(
                                              pf::makeRect(0, y, kButtonWidth, kBottomBarHeight)),
                                 this, QStringLiteral("doc_bottom_plus"));
    setAddButton_->setDrawsRightEdge(false);
    // Starts where the add button ends, at 32, and is 8 wider than a plain button: it ends at 72.
    auto options = std::make_unique<VXFindSetOptionsPopup>(pf::makeRect(kButtonWidth, y, kButtonWidth + 8, kBottomBarHeight));
    options->setDelegate(this);
    options->setDrawsLeftEdge(false);
    options->setDrawsRightEdge(false);
    setOptionsPopup_ = static_cast<VXFindSetOptionsPopup*>(content.addSubview(std::move(options)));
}

void VXFindSetWindow::buildActionColumn()
{
    pf::ui::View& content = *window_->contentView();
    const double x = kSetColumnWidth;
    headerText_ = static_cast<VXLabelView*>(content.addSubview(std::make_unique<VXLabelView>(
        pf::makeRect(x + 6, kToolbarHeight + 4, kActionColumnWidth - 12, kHeaderHeight - 6), QString(), 11, false)));
    // The header line sits between toolbar and list: the list starts at 38 + 22 = 60 and is 620 -
    // 60 - 28 = 532 tall.
    const double listTop = kToolbarHeight + kHeaderHeight;
    actionsList_ = embedList(pf::makeRect(x, listTop, kActionColumnWidth, kHeight - listTop - kBottomBarHeight), true);
    const double y = kHeight - kBottomBarHeight;
    actionsAddButton_ = addBarButton(content, std::make_unique<VXDocumentBottomBarButton>(
                                                  pf::makeRect(x, y, kButtonWidth, kBottomBarHeight)),
                                     this, QStringLiteral("doc_bottom_plus"));
    actionsAddButton_->setDrawsRightEdge(false);
    actionsDuplicateButton_ = addBarButton(content, std::make_unique<VXDocumentBottomBarButton>(
                                                        pf::makeRect(x + kButtonWidth, y, kButtonWidth, kBottomBarHeight)),
                                           this, QStringLiteral("find_set_duplicate_set"));
    actionsDuplicateButton_->setDrawsRightEdge(false);
    // Past the two buttons with a gap of 4: 200 + 64 + 4 = 268. The width of 280 - 64 - 8 = 208
    // ends it at 476, 4 short of the column's edge.
    const double filterX = x + 2 * kButtonWidth + 4;
    auto filter = std::make_unique<pf::ui::TextField>(
        pf::makeRect(filterX, y + 3, kActionColumnWidth - 2 * kButtonWidth - 8, kBottomBarHeight - 6));
    filterField_ = static_cast<pf::ui::TextField*>(content.addSubview(std::move(filter)));
    // When the list controller refuses the new text, the field is put back to the filter still in
    // force, so that field and rows agree.
    filterField_->textDidChange = [this] {
        if (!lists_->filterFieldChanged(filterField_->stringValue()))
            filterField_->setStringValue(lists_->actionFilter());
    };
}

void VXFindSetWindow::buildLog()
{
    const double x = kSetColumnWidth + kActionColumnWidth;
    // Reads the editor's frame, so buildEditor has to run first; the log takes the height between
    // the editor and the bottom bar. Without an editor it starts right under the toolbar.
    const double top = editorContainer_ ? pf::maxY(editorContainer_->frame()) : kToolbarHeight;
    const double logHeight = kHeight - top - kBottomBarHeight;
    auto scroller = std::make_unique<pf::ui::ScrollView>(pf::makeRect(x, top, kWidth - x, logHeight));
    logScroller_ = static_cast<pf::ui::ScrollView*>(window_->contentView()->addSubview(std::move(scroller)));
    auto log = std::make_unique<VXFindSetLogView>(pf::makeRect(0, 0, logScroller_->contentSize().width, logHeight));
    // The log view reads its rows from the run control; the window only tells it when to reload.
    log->setRunController(runControl_.get());
    logDisplay_ = static_cast<VXFindSetLogView*>(logScroller_->setDocumentView(std::move(log)));

    auto clear = std::make_unique<VXRolloverTextButton>(pf::makeRect(x + 8, kHeight - kBottomBarHeight + 4, 60, 20));
    clear->setTitle(VXLocalizedString("Clear Log"));
    clear->sizeToFit();
    clear->setAction([this](VXRolloverButton&) { runControl_->logClearButton(); });
    logClearButton_ = static_cast<VXRolloverTextButton*>(window_->contentView()->addSubview(std::move(clear)));
}

void VXFindSetWindow::adjustPlayButton()
{
    // The play button exists once buildToolbar has made its item; earlier calls have nothing to
    // draw.
    if (!playButton_)
        return;
    playButton_->setImageName(runControl_->playButtonImageName());
    playButton_->setNeedsDisplay();
}

// ---- the lists ----

void VXFindSetWindow::reloadLists()
{
    // Each list is reloaded before its selection is set, because the selected rows are numbers
    // into the new content.
    setList_->reloadData();
    setList_->setSelectedRows({lists_->selectedSetRow()});
    actionsList_->reloadData();
    actionsList_->setSelectedRows(lists_->selectedActionRows());
    // A field that already shows the filter is left alone, as the reload may come from the very
    // text being typed there.
    if (filterField_->stringValue() != lists_->actionFilter())
        filterField_->setStringValue(lists_->actionFilter());
    // The popup's commands work on a set, so they are off while the library is selected.
    setOptionsPopup_->setActionsEnabled(lists_->currentFindSetID().has_value());
    runControl_->adjustControlView();
}

int VXFindSetWindow::numberOfRowsInListView(VXFindSetListView& list)
{
    if (&list == setList_)
        return int(lists_->setListItems().size());
    return lists_->numberOfActionRows();
}

QString VXFindSetWindow::listViewTitleForRow(VXFindSetListView& list, int row)
{
    if (&list == setList_) {
        const auto& items = lists_->setListItems();
        // The cast also covers a negative row: -1 becomes a huge number, fails the test and gives
        // an empty title.
        return size_t(row) < items.size() ? items[size_t(row)].name : QString();
    }
    const QStringList& items = lists_->actionsListItems();
    return row < items.size() ? lists_->findActionNameForFindActionID(items[row]) : QString();
}

QString VXFindSetWindow::listViewImageNameForRow(VXFindSetListView& list, int row)
{
    if (&list == setList_)
        return row == VXFindSetListController::kLibraryRow ? QStringLiteral("find_set_all_folder")
                                                            : QStringLiteral("find_set_set_folder");
    return lists_->actionRowIsMissing(row) ? QStringLiteral("find_set_action_missing_icon")
                                           : QStringLiteral("find_set_action_icon");
}

bool VXFindSetWindow::listViewRowIsHeading(VXFindSetListView& list, int row)
{
    if (&list != setList_)
        return false;
    const auto& items = lists_->setListItems();
    return size_t(row) < items.size() && items[size_t(row)].isHeading();
}

bool VXFindSetWindow::listViewRowIsDimmed(VXFindSetListView& list, int row)
{
    return &list == actionsList_ && lists_->actionRowIsMissing(row);
}

void VXFindSetWindow::listViewProposeSelection(VXFindSetListView& list, const std::vector<int>& rows)
{
    // The set list always has one row selected: an empty proposal changes nothing. The view is
    // then set to the row the controller really holds, which need not be the proposed one.
    if (&list == setList_) {
        if (!rows.empty())
            lists_->selectSetRow(rows.front());
        setList_->setSelectedRows({lists_->selectedSetRow()});
        return;
    }
    lists_->selectActionRows(rows);
    actionsList_->setSelectedRows(lists_->selectedActionRows());
}

void VXFindSetWindow::listViewClicked(VXFindSetListView& list)
{
    if (&list == setList_)
        lists_->setListClicked();
}

bool VXFindSetWindow::listViewCanEditRow(VXFindSetListView& list, int row)
{
    // No name can be edited while a run goes on, since committing it would change the stores.
    if (!storesMayChange())
        return false;
    // The conditional binds weakest, so the test for a missing action belongs to the action list
    // alone.
    return &list == setList_ ? lists_->canEditSetRow(row) : lists_->canEditActionRow(row) && !lists_->actionRowIsMissing(row);
}

void VXFindSetWindow::listViewCommitNameForRow(VXFindSetListView& list, int row, const QString& name)
{
    if (&list == setList_)
        lists_->setNameForSetRow(row, name);
    else
        lists_->setNameForActionRow(row, name);
}

bool VXFindSetWindow::listViewDeleteKey(VXFindSetListView& list)
{
    return &list == setList_ ? lists_->setListDeleteKey() : lists_->actionListDeleteKey();
}

bool VXFindSetWindow::listViewWriteRowsToPasteboard(VXFindSetListView& list, const std::vector<int>& rows,
                                                    pf::ui::Pasteboard& pasteboard)
{
    if (&list == actionsList_)
        return lists_->writeActionRowsToPasteboard(rows, pasteboard);
    // The set's own drag data goes in first. If the temporary folder or the file cannot be made,
    // the drag still goes ahead with that data.
    if (!lists_->writeSetRowsToPasteboard(rows, pasteboard))
        return false;
    // The desktop takes a dragged file by its location, so the set is
    // written before the drag starts; a set with no actions gives none.
    dragFolder_ = std::make_unique<QTemporaryDir>();
    if (!dragFolder_->isValid())
        return true;
    const QStringList names = lists_->namesOfPromisedFilesDroppedAtDestination(dragFolder_->path(), rows);
    // Only the first file is offered, as the pasteboard holds one location.
    if (!names.isEmpty())
        pasteboard.setStringForType(QUrl::fromLocalFile(QDir(dragFolder_->path()).filePath(names.front())).toString(),
                                    pf::ui::PasteboardTypeURL);
    return true;
}

pf::ui::DragOperation VXFindSetWindow::listViewValidateDrop(VXFindSetListView& list, const pf::ui::Pasteboard& pasteboard,
                                                            int row, bool onRow)
{
    // The two calls take opposite flags: the set list is told whether the drop is on a row, the
    // action list whether it is between rows.
    return &list == setList_ ? lists_->validateSetListDrop(pasteboard, row, onRow)
                             : lists_->validateActionListDrop(pasteboard, row, !onRow);
}

bool VXFindSetWindow::listViewAcceptDrop(VXFindSetListView& list, const pf::ui::Pasteboard& pasteboard, int row, bool onRow)
{
    // Passes the flags as listViewValidateDrop does; the two have to match, or a drop would land
    // elsewhere than was shown.
    return &list == setList_ ? lists_->acceptSetListDrop(pasteboard, row, onRow)
                             : lists_->acceptActionListDrop(pasteboard, row, !onRow);
}

void VXFindSetWindow::bottomBarButtonAction(VXDocumentBottomBarButton& button)
{
    // One delegate serves all the bar's buttons, so the sender is told by its address; a button
    // not named here does nothing.
    if (&button == setAddButton_)
        lists_->setAddButton();
    else if (&button == actionsAddButton_)
        lists_->actionsAddButton();
    else if (&button == actionsDuplicateButton_)
        lists_->actionsDuplicateButton();
    else if (&button == setOptionsPopup_)
        lists_->setOptionsPopup(setOptionsPopup_->lastActionType());
}

// ---- the run control's owner ----

int VXFindSetWindow::numberOfActionRows() { return actionList_->numberOfActionRows(); }

QStringList VXFindSetWindow::selectedActionIDs() { return actionList_->selectedActionIDs(); }

std::optional<QString> VXFindSetWindow::currentFindSetID() { return actionList_->currentFindSetID(); }

pf::Ref<VXFindAction> VXFindSetWindow::pullFindActionFromModel() { return actionList_->pullFindActionFromModel(); }

std::vector<VXFindSetWindowClient*> VXFindSetWindow::orderedDocuments()
{
    // Without a provider there is no front document, so the run button stays off.
    return documentsProvider() ? documentsProvider()() : std::vector<VXFindSetWindowClient*>();
}

void VXFindSetWindow::runModalSession()
{
    pf::ui::Application* application = pf::ui::Application::shared();
    // A second call during a session is ignored, so modal runs do not nest. Without an application
    // the call returns at once and the run goes on unheld.
    if (!application || modalSessionRunning_)
        return;
    modalSessionRunning_ = true;
    // The modal run hides the window it ran when it ends; this one was on
    // screen before its run and stays, with the run's log.
    const bool shown = window_->isVisible();
    // Blocks until stopModal, called from the end of the run while this loop serves the main
    // queue. The flag is set before it, because stopModalSession acts only when it is set.
    application->runModalForWindow(*window_);
    modalSessionRunning_ = false;
    if (shown)
        window_->makeKeyAndShow();
}

void VXFindSetWindow::stopModalSession()
{
    // Safe to call at the end of every run, also of one that never entered a session; stopping
    // then could end a modal run of some other window.
    if (modalSessionRunning_)
        pf::ui::Application::shared()->stopModal();
}

void VXFindSetWindow::findSetRunControlsChanged()
{
    // The run control can call before the window is complete, hence the checks here and on the
    // views below.
    if (!toolbar_)
        return;
    for (const auto& item : toolbar_->items())
        item->validate();
    // validate asks the run control and leaves the answer in the item; it is copied to the button
    // itself, which is the view that takes the click.
    if (VXToolbarItem* play = toolbar_->toolbarItemWithIdentifier(VXFindSetWindowPlayButtonIdentifier))
        playButton_->setEnabled(play->isEnabled());
    adjustPlayButton();
    if (headerText_)
        headerText_->setText(runControl_->actionListHeaderText());
    // The commands that change the stores wait for a run's end.
    const bool idle = storesMayChange();
    for (VXDocumentBottomBarButton* button : {setAddButton_, actionsAddButton_})
        if (button)
            button->setEnabled(idle);
    if (actionsDuplicateButton_)
        actionsDuplicateButton_->setEnabled(idle && lists_->duplicateEnabled());
}

void VXFindSetWindow::findSetRunLogChanged()
{
    if (!logDisplay_)
        return;
    // The log is as wide as the scroller leaves beside its vertical bar once
    // the rows need one: made as wide as the bare scroller, it kept its
    // count column under the bar and out of sight, behind a sideways bar.
    const pf::Size frame = logScroller_->frame().size;
    // The size with no scroll bars at all, against which the log's own height is compared below.
    const pf::Size bare = logScroller_->contentSizeForFrameSize(frame, false, false);
    // Reloaded before the frame is read, because the number of rows decides the height. The
    // minimum keeps a short log filling the scroller.
    logDisplay_->reloadDataWithMinimumHeight(bare.height);
    pf::Rect rect = logDisplay_->frame();
    // With a visible height of 300, rows needing 340 call for the vertical bar and the log becomes
    // narrower by it; at exactly 300 it keeps the full width.
    rect.size.width = logScroller_->contentSizeForFrameSize(frame, rect.size.height > bare.height, false).width;
    logDisplay_->setFrame(rect);
    logScroller_->documentSizeDidChange();
    // Comes last, since the scroller has to know the new size before it can reach the line just
    // added.
    logScroller_->scrollRectToVisible(logDisplay_->lastRowRect());
}
