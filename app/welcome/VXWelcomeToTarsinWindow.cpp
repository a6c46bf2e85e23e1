/*
 * Builds the welcome window on first use, fills its table from a cached list of recent paths and
 * passes what the person chooses to the document controller. show() makes the window, drops the
 * cache and then lets either the table or the empty pane appear. The table calls back here for its
 * row count and cells, which come from that same cache. New, open and double click work is put off
 * through performLater, while closing acts at once.
 */
#include "app/welcome/VXWelcomeToTarsinWindow.h"
#include "window/views/VXCommandTable.h"

#include "app/controller/VXRecentDocuments.h"
#include "app/controller/VXTarsinDocumentController.h"
#include "app/support/VXTarsinVersion.h"
#include "app/welcome/VXRecentDocumentView.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/additions/VXScreenAdditions.h"
#include "controls/views/VXLabelView.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"

#include "pf/TextLabel.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"

namespace {

const QString kNoRecentDocuments = QStringLiteral("No Recent Documents");

} // namespace

VXWelcomeToTarsinWindow::VXWelcomeToTarsinWindow(VXTarsinDocumentController& controller) : controller_(controller) {}

VXWelcomeToTarsinWindow::~VXWelcomeToTarsinWindow()
{
    // table_ is a bare pointer into the views that window_ owns. This body runs before the members
    // are destroyed, so the table can still be told to stop calling this object.
    if (table_)
        table_->setDataSource(nullptr);
}

pf::ui::Window* VXWelcomeToTarsinWindow::window() const { return window_ ? &window_->window() : nullptr; }

bool VXWelcomeToTarsinWindow::isVisible() const { return window_ && window_->window().isVisible(); }

void VXWelcomeToTarsinWindow::show()
{
    // Must come first, since the lines below use window_ without a test.
    makeWindow();
    clearRecentPaths();
    VXCenterOnVisibleFrameMinusPalettes(window_->window());
    window_->window().makeKeyAndShow();
    if (table_)
        table_->makeFirstResponder();
}

void VXWelcomeToTarsinWindow::orderOut()
{
    if (window_)
        window_->window().orderOut();
}

QStringList VXWelcomeToTarsinWindow::recentPaths()
{
    // An empty list still counts as read, so having no recent documents does not cause a new
    // lookup at each call.
    if (!recentPaths_)
        recentPaths_ = VXRecentDocuments::paths();
    return *recentPaths_;
}

void VXWelcomeToTarsinWindow::clearRecentPaths()
{
    // The reset has to precede adjustBlocking(), which fills the cache again through
    // recentPaths().
    recentPaths_.reset();
    adjustBlocking();
}

void VXWelcomeToTarsinWindow::adjustBlocking()
{
    // scroll_ stands for all three views: makeWindow() sets it together with table_ and blocker_
    // before it calls this method.
    if (!scroll_)
        return;
    // Exactly one of the list and the pane is shown. The table is reloaded just when it is the
    // visible one.
    blocked_ = recentPaths().isEmpty();
    scroll_->setHidden(blocked_);
    blocker_->setHidden(!blocked_);
    if (!blocked_)
        table_->reloadData();
}

void VXWelcomeToTarsinWindow::makeWindow()
{
    if (window_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces. The New Document button, at x 100 and 200
    // wide, moves to 720 - 100 - 200 = 420.
    const auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kWidth - x - w : x, y, w, h);
    };
    window_ = std::make_unique<VXTarsinBorderlessWindow>(pf::makeRect(0, 0, kWidth, kHeight));
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, kWidth, kHeight));
    pf::ui::View* view = window_->setContentView(std::move(content));
    window_->frameView()->setBackgroundColorType(11);

    // The leading side: the name, the two buttons, the version.
    view->addSubview(std::make_unique<VXLabelView>(place(40, 330, 320, 40), QStringLiteral("Welcome to Tarsin"), 24, true));
    // The callback holds a bare this, so this object has to be alive when the postponed work runs.
    view->addSubview(VXMakePanelButton(place(100, 200, 200, 30), QStringLiteral("New Document"), true,
                                       [this] { pf::ui::Application::shared()->performLater([this] { newDocument(); }); }));
    view->addSubview(VXMakePanelButton(place(100, 156, 200, 30), QStringLiteral("Open Another Document…"), false, [this] {
        pf::ui::Application::shared()->performLater([this] { openAnotherDocument(); });
    }));
    view->addSubview(std::make_unique<VXLabelView>(place(40, 20, 320, 18),
                                                   QStringLiteral("Version %1").arg(VXTarsinVersionString), 12, false));
    view->addSubview(VXMakePanelButton(place(10, kHeight - 30, 22, 20), QStringLiteral("×"), false,
                                       [this] { closeByPerson(); }));

    // The other side: the recent documents, or a word that there are none.
    auto pane = std::make_unique<VXSimpleColorView>(place(kSideWidth, 0, kWidth - kSideWidth, kHeight));
    pane->setBackgroundColorType(4);
    pane_ = view->addSubview(std::move(pane));
    // Children are laid out in the pane's own bounds and not through place(), because the pane
    // itself has already been mirrored: its x is 400 left to right and 0 right to left.
    const pf::Rect paneBounds = pane_->bounds();
    scroll_ = static_cast<pf::ui::ScrollView*>(pane_->addSubview(std::make_unique<pf::ui::ScrollView>(paneBounds)));
    table_ = static_cast<VXNewTableView*>(
        scroll_->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, paneBounds.size.width, 10))));
    table_->setDataSource(this);
    table_->setAllowMultipleSelection(true);
    table_->setIsRTL(rtl);
    table_->viewDidMoveToSuperview();
    auto blocker = std::make_unique<VXSimpleColorView>(paneBounds);
    // The pane's text is drawn by this object, in drawSimpleColorViewInContextRect().
    blocker->setDelegate(this);
    blocker_ = static_cast<VXSimpleColorView*>(pane_->addSubview(std::move(blocker)));

    // Return is the marked New Document button's, Escape the close button's.
    VXAnswerReturnAndEscape(
        window_->window(), [this] { pf::ui::Application::shared()->performLater([this] { newDocument(); }); },
        [this] { closeByPerson(); });
    // Last, because it needs the scroll view, the table and the blocker in place.
    adjustBlocking();
}

double VXWelcomeToTarsinWindow::rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&)
{
    return VXRecentDocumentView::kRowHeight;
}

std::unique_ptr<VXNewTableViewCellView> VXWelcomeToTarsinWindow::cellViewForRowIndexTableView(uint64_t row,
                                                                                              VXNewTableView& table)
{
    const QStringList paths = recentPaths();
    // A row past the end of the list gets a cell with an empty path instead of an index out of
    // range.
    const QString path = row < uint64_t(paths.size()) ? paths[qsizetype(row)] : QString();
    auto content = std::make_unique<VXRecentDocumentView>(
        pf::makeRect(0, 0, table.frame().size.width, VXRecentDocumentView::kRowHeight), path);
    content->setRightToLeft(pf::ui::Appearance::interfaceIsRTL());
    return VXNewTableViewCellView::viewWithContentView(std::move(content));
}

void VXWelcomeToTarsinWindow::doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&,
                                                           VXNewTableView&)
{
    // The row pressed twice opens with the others selected, or alone when
    // the selection has not reached it yet.
    if (!table_->selection().count(row))
        table_->setSelection({row});
    // The selection is read when the postponed call runs, so it has to be set before this.
    pf::ui::Application::shared()->performLater([this] { openSelectedRows(); });
}

bool VXWelcomeToTarsinWindow::doCommandForTableView(VXCommand command, VXNewTableView&)
{
    if (command == VXCommand::InsertNewline) {
        // With no recent document chosen, Return is the marked button's.
        if (table_->selection().empty())
            pf::ui::Application::shared()->performLater([this] { newDocument(); });
        else
            pf::ui::Application::shared()->performLater([this] { openSelectedRows(); });
        return true;
    }
    if (command == VXCommand::CancelOperation) {
        closeByPerson();
        return true;
    }
    return false;
}

void VXWelcomeToTarsinWindow::openSelectedRows()
{
    const QStringList paths = recentPaths();
    QStringList chosen;
    // Rows are looked up in the list as it is now, and those beyond its end are skipped.
    for (uint64_t row : table_->selection())
        if (row < uint64_t(paths.size()))
            chosen << paths[qsizetype(row)];
    // The chosen paths are a list of their own, so resetting the cache while documents open does
    // not disturb the loop.
    openPaths(chosen);
}

void VXWelcomeToTarsinWindow::openPaths(const QStringList& paths)
{
    // The controller tells of a document that does not open.
    for (const QString& path : paths)
        controller_.openDocumentAtPath(path);
}

void VXWelcomeToTarsinWindow::newDocument() { controller_.newDocument(); }

void VXWelcomeToTarsinWindow::closeByPerson()
{
    // Hidden before didClose runs. A window hidden by orderOut() alone, as when a document opens,
    // does not send it.
    orderOut();
    if (didClose)
        didClose();
}

void VXWelcomeToTarsinWindow::openAnotherDocument()
{
    orderOut();
    // The test below counts on the panel having finished, and its document being listed, when this
    // returns.
    controller_.runOpenPanel();
    // Nothing chosen, and no other window: the person is welcomed again
    // rather than left without any.
    if (controller_.documents().empty())
        show();
}

void VXWelcomeToTarsinWindow::drawSimpleColorViewInContextRect(VXSimpleColorView& view, pf::GraphicsContext& context,
                                                               const pf::Rect&)
{
    pf::TextLabel::Run run;
    // The single run has to span the whole text, counted in QString's UTF-16 units.
    run.length = int(kNoRecentDocuments.size());
    run.family = QStringLiteral("DejaVu Sans");
    run.size = 22;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = 0.75;
    pf::TextLabel::Layout layout;
    layout.alignment = pf::TextLabel::Alignment::Center;
    // Leaves 10 points free on either side, matching the x of 10 in the draw call.
    layout.width = view.bounds().size.width - 20;
    pf::TextLabel label(kNoRecentDocuments, {run}, layout);
    const double height = label.size().height;
    // The y passed is the text's upper edge, with y growing upwards. In a pane 440 high, text 26
    // high is drawn from 233 down to 207, which leaves 207 above and below.
    label.draw(&context, {10, (view.bounds().size.height + height) / 2});
}
