/*
 * Opens a window with three buttons, each of which runs one dialog and reports what it handed
 * back. A press queues one of the run methods on the application; that method hooks didShow, runs
 * the dialog and turns its result into one line. The report therefore tells first that a dialog is
 * up, then how it ended, with a cancel given as a line of its own. show() puts the window up and
 * has to run before the buttons can be pressed.
 */
#include "controls/tools/gallery/GalleryDialogsPage.h"

#include "controls/tools/gallery/GalleryViews.h"

#include "controls/panels/VXAddTableRowsOrColumnsDialog.h"
#include "controls/panels/VXInsertDateSheet.h"
#include "controls/panels/VXSortingDialog.h"

#include "structure-operations/sorting/VXSortingOptions.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

namespace {

constexpr double DialogsPageWidth = 420;
constexpr double DialogsPageHeight = 120;

class DialogsBackground : public pf::ui::View {
public:
    using View::View;
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        // Looked up at each draw, so a repaint after a change of appearance takes the new ground:
        // 38/255, about 0.15, when dark and white otherwise.
        const double level = pf::ui::Appearance::isDark() ? 38 / 255.0 : 1;
        context.setFillColor(level, level, level, 1);
        context.fillRect(bounds());
    }
};

class DialogsPage : public GalleryPage {
public:
    DialogsPage(GalleryReport& report, bool rtl)
        : report_(report), rtl_(rtl),
          window_(pf::makeRect(100, 100, DialogsPageWidth, DialogsPageHeight), pf::ui::Window::Titled, "Tarsin gallery: dialogs")
    {
        background_ = window_.setContentView(
            std::make_unique<DialogsBackground>(pf::makeRect(0, 0, DialogsPageWidth, DialogsPageHeight)));
        add("sort", pf::makeRect(20, 50, 110, 24), "Sort…", [this] { runSort(); });
        add("date", pf::makeRect(150, 50, 110, 24), "Insert Date…", [this] { runInsertDate(); });
        add("rows", pf::makeRect(280, 50, 120, 24), "Add Rows…", [this] { runAddRows(); });
    }

    void show() override
    {
        window_.makeKeyAndShow();
        // The event loop runs for 0.3 s before the frames are measured, which gives the window
        // time to reach its place. "ready" goes out last, so whoever waits for it already has the
        // frames and the screen height.
        pf::ui::Application::shared()->runFor(0.3);
        for (const auto& [name, view] : buttons_)
            report_.frame(name, view->convertRectToScreen(view->bounds()));
        report_.line(QString("screen %1").arg(pf::ui::Application::mainScreen().frame.size.height));
        report_.line("ready");
    }

private:
    void add(const QString& name, const pf::Rect& ltr, const QString& title, std::function<void()> run)
    {
        // Mirrors a left-to-right frame about the page's width: the sort button at x 20, 110 wide,
        // lands at 420 - 20 - 110 = 290. The y and the size stay as they are.
        const pf::Rect frame =
            rtl_ ? pf::makeRect(DialogsPageWidth - ltr.origin.x - ltr.size.width, ltr.origin.y, ltr.size.width, ltr.size.height)
                 : ltr;
        auto button = makeTitledButton(frame, title, false);
        // The dialog runs once the press that opened it has ended.
        button->setAction([run](VXBlockBasedButton&) { pf::ui::Application::shared()->performLater(run); });
        // The background view owns the button; the pair keeps a plain pointer that is good while
        // the window lives.
        buttons_.emplace_back(name, background_->addSubview(std::move(button)));
    }

    void runSort()
    {
        VXSortingDialog& dialog = VXSortingDialog::sharedDialog();
        // Set before the run, because the run returns only with the dialog's result, and null
        // there means cancelled.
        dialog.didShow = [this](VXSortingDialog&) { report_.line("sort shown"); };
        pf::Ref<VXSortingOptions> options =
            dialog.runDialogWithSortingOptionsForTable(VXSortingOptions::defaultAscendingSortOptions().get(), false);
        if (!options)
            report_.line("sort cancelled");
        else
            report_.line(QString("sort %1 %2")
                             .arg(options->sortAscending() ? "ascending" : "descending")
                             .arg(options->numeric() ? "numeric" : "alphabetic"));
    }

    void runInsertDate()
    {
        VXInsertDateSheet sheet;
        sheet.didShow = [this](VXInsertDateSheet&) { report_.line("date shown"); };
        if (sheet.run())
            report_.line(QString("date type %1 format %2").arg(sheet.getDateType()).arg(sheet.getDateFormat()));
        else
            report_.line("date cancelled");
    }

    void runAddRows()
    {
        VXAddTableRowsOrColumnsDialog dialog;
        dialog.didShow = [this](VXAddTableRowsOrColumnsDialog&) { report_.line("rows shown"); };
        const VXAddTableRowsOrColumnsDetails details = dialog.run();
        // A count of 0 stands for cancel. Two rows with insertionPlace 0 give "add 2 rows before";
        // any other place reads as "after".
        if (details.count == 0)
            report_.line("rows cancelled");
        else
            report_.line(QString("add %1 %2 %3")
                             .arg(details.count)
                             .arg(details.addRows ? "rows" : "columns")
                             .arg(details.insertionPlace == 0 ? "before" : "after"));
    }

    GalleryReport& report_;
    bool rtl_;
    pf::ui::Window window_;
    pf::ui::View* background_ = nullptr;
    std::vector<std::pair<QString, pf::ui::View*>> buttons_;
};

} // namespace

std::unique_ptr<GalleryPage> makeGalleryDialogsPage(GalleryReport& report, const GalleryPageOptions& options)
{
    return std::make_unique<DialogsPage>(report, options.rtl);
}
