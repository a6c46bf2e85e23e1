/*
 * Joins a run controller to the window that shows its state. Button presses go to the controller,
 * which calls back through the owner methods for the actions, the documents, the modal session and
 * the refreshing of controls and log. The view tree owns the toolbar, the log and the buttons, and
 * the pointers kept here are only borrowed.
 */
#include "ui/find/sets/VXFindSetWindow.h"

#include "ui/find/sets/VXFindSetLogView.h"
#include "ui/find/sets/VXFindSetWindowActionList.h"

#include "libraries/findsets/VXFindAction.h"
#include "model/attributes/interface/VXLocalization.h"
#include "ui/controls/buttons/VXIconButton.h"
#include "ui/controls/buttons/VXNormalToolbar.h"
#include "ui/controls/buttons/VXRolloverTextButton.h"
#include "ui/controls/buttons/VXToolbarItem.h"

#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"

namespace {

constexpr double kWidth = 520;
constexpr double kHeight = 320;
constexpr double kToolbarHeight = 38;
constexpr double kBottomBarHeight = 28;
constexpr double kPlayButtonSide = 28;

VXFindSetWindow::DocumentsProvider& documentsProvider()
{
    // A static inside the function is made on first use, so the provider can be installed at any
    // point of the start-up. All windows share it.
    static VXFindSetWindow::DocumentsProvider provider;
    return provider;
}

// The window's content: the toolbar at the top, the log under it.
class FlippedView : public pf::ui::View {
public:
    using View::View;
    // With y growing downwards, the toolbar stands at 0 and the log begins at 38.
    bool isFlipped() const override { return true; }
};

} // namespace

void VXFindSetWindow::setOrderedDocumentsProvider(DocumentsProvider provider)
{
    documentsProvider() = std::move(provider);
}

VXFindSetWindow::VXFindSetWindow(VXFindActionManager* actions, VXFindSetManager* sets)
    : window_(std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kWidth, kHeight),
                                               pf::ui::Window::Titled | pf::ui::Window::Closable,
                                               VXLocalizedString("Find Sets"))),
      runControl_(std::make_unique<VXFindSetRunController>(this, actions, sets))
{
    // The content view has to be there before the two build steps, which add subviews to it. The
    // controller is needed by both as well: the toolbar takes its progress display and the log is
    // given a pointer to it.
    window_->setContentView(std::make_unique<FlippedView>(pf::makeRect(0, 0, kWidth, kHeight)));
    buildToolbar();
    buildLog();
    runControl_->adjustControlView();
}

VXFindSetWindow::~VXFindSetWindow()
{
    // The controller goes first: a run still going on stops and calls back
    // no more.
    runControl_.reset();
}

void VXFindSetWindow::setActionList(VXFindSetWindowActionList* list)
{
    // The list is borrowed and may be null; the owner methods then answer with no rows, no
    // selection, no set and no action.
    actionList_ = list;
    runControl_->adjustControlView();
}

void VXFindSetWindow::buildToolbar()
{
    auto toolbar = std::make_unique<VXNormalToolbar>(pf::makeRect(0, 0, kWidth, kToolbarHeight),
                                                     QStringLiteral("find_set_window_toolbar"));
    toolbar->setAllowsUserCustomization(false);
    toolbar->setAutosavesConfiguration(false);
    toolbar->setShowsBaselineSeparator(true);
    toolbar->setSizeMode(VXToolbarSizeMode::Small);
    toolbar_ = static_cast<VXNormalToolbar*>(window_->contentView()->addSubview(std::move(toolbar)));

    // Taken before the loop because its width enters the spacing below; the loop then moves it
    // into its item, so its identifier may occur only once.
    std::unique_ptr<VXFindSetProgressDisplay> display = runControl_->takeProgressDisplay();
    // The two items stand in the middle, between two flexible spaces.
    const double used = kPlayButtonSide + display->frame().size.width + 3 * VXNormalToolbar::kItemSpacing;
    // With a display 300 wide and an item spacing of 8, for example, used is 28 + 300 + 24 = 352
    // and the leading space (520 - 352) / 2 - 8 = 76. The lower bound of 0 keeps a very wide
    // display from giving a negative width.
    const double space = std::max(0.0, (kWidth - used) / 2 - VXNormalToolbar::kItemSpacing);
    for (const QString& identifier : VXFindSetRunController::toolbarDefaultItemIdentifiers()) {
        std::unique_ptr<VXToolbarItem> item;
        if (identifier == VXFindSetWindowPlayButtonIdentifier) {
            auto button = std::make_unique<VXIconButton>(pf::makeRect(0, 0, kPlayButtonSide, kPlayButtonSide));
            button->setAction([this](VXBlockBasedButton&) { runControl_->controlPlayButton(); });
            button->setToolTip(VXFindSetRunController::playButtonLabel());
            playButton_ = button.get();
            item = std::make_unique<VXToolbarItem>(identifier, std::move(button));
            item->setLabel(VXFindSetRunController::playButtonLabel());
            item->setToolTip(VXFindSetRunController::playButtonLabel());
        } else if (identifier == VXFindSetWindowProgressDisplayIdentifier) {
            item = std::make_unique<VXToolbarItem>(identifier, std::move(display));
            item->setLabel(VXFindSetRunController::progressDisplayPaletteLabel());
        } else {
            // Both spaces come under one identifier. The first is not in the toolbar yet and
            // becomes a view of fixed width; a later one is found there and skipped.
            const bool leading = !toolbar_->toolbarItemWithIdentifier(identifier);
            if (!leading)
                continue;   // the trailing space is what is left
            item = std::make_unique<VXToolbarItem>(identifier,
                                                   std::make_unique<pf::ui::View>(pf::makeRect(0, 0, space, 1)));
        }
        // The identifier is captured by copy, since the callback is used long after the loop's
        // reference has ended.
        item->setValidation([this, identifier] { return runControl_->validateToolbarItem(identifier); });
        toolbar_->appendItem(std::move(item));
    }
    adjustPlayButton();
}

void VXFindSetWindow::buildLog()
{
    // 320 - 38 - 28 leaves 254 for the log, which ends at 292, where the bar with the Clear button
    // begins.
    const double logHeight = kHeight - kToolbarHeight - kBottomBarHeight;
    auto scroller = std::make_unique<pf::ui::ScrollView>(pf::makeRect(0, kToolbarHeight, kWidth, logHeight));
    logScroller_ = static_cast<pf::ui::ScrollView*>(window_->contentView()->addSubview(std::move(scroller)));
    auto log = std::make_unique<VXFindSetLogView>(pf::makeRect(0, 0, logScroller_->contentSize().width, logHeight));
    log->setRunController(runControl_.get());
    logDisplay_ = static_cast<VXFindSetLogView*>(logScroller_->setDocumentView(std::move(log)));

    auto clear = std::make_unique<VXRolloverTextButton>(pf::makeRect(8, kHeight - kBottomBarHeight + 4, 60, 20));
    clear->setTitle(VXLocalizedString("Clear"));
    clear->sizeToFit();
    clear->setAction([this](VXRolloverButton&) { runControl_->logClearButton(); });
    logClearButton_ = static_cast<VXRolloverTextButton*>(window_->contentView()->addSubview(std::move(clear)));
}

void VXFindSetWindow::adjustPlayButton()
{
    // The button is null until buildToolbar has made it, and there is nothing to adjust before
    // that.
    if (!playButton_)
        return;
    playButton_->setImageName(runControl_->playButtonImageName());
    playButton_->setNeedsDisplay();
}

// ---- the run control's owner ----

int VXFindSetWindow::numberOfActionRows() { return actionList_ ? actionList_->numberOfActionRows() : 0; }

QStringList VXFindSetWindow::selectedActionIDs() { return actionList_ ? actionList_->selectedActionIDs() : QStringList(); }

std::optional<QString> VXFindSetWindow::currentFindSetID()
{
    return actionList_ ? actionList_->currentFindSetID() : std::nullopt;
}

pf::Ref<VXFindAction> VXFindSetWindow::pullFindActionFromModel()
{
    return actionList_ ? actionList_->pullFindActionFromModel() : nullptr;
}

std::vector<VXFindSetWindowClient*> VXFindSetWindow::orderedDocuments()
{
    // Calling an empty std::function throws, so a provider that was not installed has to be tested
    // for and gives an empty list.
    return documentsProvider() ? documentsProvider()() : std::vector<VXFindSetWindowClient*>();
}

void VXFindSetWindow::runModalSession()
{
    pf::ui::Application* application = pf::ui::Application::shared();
    // A second call during a session returns at once. The flag stays set while runModalForWindow
    // blocks, so stopModalSession, called from within the session, can see it.
    if (!application || modalSessionRunning_)
        return;
    modalSessionRunning_ = true;
    application->runModalForWindow(*window_);
    modalSessionRunning_ = false;
}

void VXFindSetWindow::stopModalSession()
{
    // Without this test, a stop while no session of this window runs could end the modal session
    // of another one. The flag also implies that the shared application exists.
    if (modalSessionRunning_)
        pf::ui::Application::shared()->stopModal();
}

void VXFindSetWindow::findSetRunControlsChanged()
{
    if (!toolbar_)
        return;
    // Validation comes first, because the play button then copies its enabled state from its
    // toolbar item.
    for (const auto& item : toolbar_->items())
        item->validate();
    if (VXToolbarItem* play = toolbar_->toolbarItemWithIdentifier(VXFindSetWindowPlayButtonIdentifier))
        playButton_->setEnabled(play->isEnabled());
    adjustPlayButton();
}

void VXFindSetWindow::findSetRunLogChanged()
{
    if (!logDisplay_)
        return;
    // The order matters: the log takes its new size, the scroller learns of it, and only then can
    // the last row be scrolled into view. The minimum height makes a short log still fill the
    // visible area.
    logDisplay_->reloadDataWithMinimumHeight(logScroller_->contentSize().height);
    logScroller_->documentSizeDidChange();
    logScroller_->scrollRectToVisible(logDisplay_->lastRowRect());
}
