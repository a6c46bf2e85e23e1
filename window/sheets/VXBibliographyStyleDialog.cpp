/*
 * Builds a modal window in its constructor and runs it in runForWindow, which returns the chosen
 * name or nothing. Typing goes through setFilter, which rebuilds shown_ from styles_ and selects
 * the first row. Keys, clicks and the filter change row_, and chosenStyle looks that row up in
 * shown_, so row_ means something only against the present shown_. Every way out goes through
 * finish, which records ok_ and stops the modal loop.
 */
#include "window/sheets/VXBibliographyStyleDialog.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

#include <QDir>

#include <algorithm>

namespace {
constexpr double kStyleWidth = 420;
constexpr double kStyleHeight = 420;
} // namespace

QStringList VXBibliographyStyleDialog::stylesInFolder(const QString& folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    // The pattern guarantees a four-character ending, so chopping four leaves the bare name:
    // "apa.csl" becomes "apa".
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.csl")}, QDir::Files, QDir::Name))
        names.append(file.chopped(4));
    return names;
}

VXBibliographyStyleDialog::VXBibliographyStyleDialog(QStringList styles, const QString& current) : styles_(std::move(styles))
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kStyleWidth, kStyleHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Citation Style"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Frames are written for left-to-right and mirrored for right-to-left: the OK button at x 290,
    // 110 wide, lands at 420 - 290 - 110 = 20.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kStyleWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kStyleWidth, kStyleHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 392, 380, 18), VXLocalizedString("Style of the citations and the bibliography:"), 12, true));
    auto field = std::make_unique<pf::ui::TextField>(place(20, 360, 380, 24));
    field->setAccessibleName(VXLocalizedString("Find a style"));
    filter_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(field)));
    filter_->textDidChange = [this] { setFilter(filter_->stringValue()); };
    filter_->action = [this] { finish(true); };
    auto* scroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(place(20, 56, 380, 296))));
    auto list = std::make_unique<VXTableView>(pf::makeRect(0, 0, 380, 10));
    list->setDataSource(this);
    list->setRowHeight(18);
    list_ = static_cast<VXTableView*>(scroll->setDocumentView(std::move(list)));
    list_->awakeFromNib();
    content->addSubview(VXMakePanelButton(place(290, 14, 110, 24), VXLocalizedString("OK"), true, [this] { finish(true); }));
    content->addSubview(VXMakePanelButton(place(170, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { finish(false); }));
    window_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        switch (key.key) {
        case pf::ui::Key::Return:
        case pf::ui::Key::Enter:
            finish(true);
            return true;
        case pf::ui::Key::Escape:
            finish(false);
            return true;
        case pf::ui::Key::Up:
            select(row_ - 1);
            return true;
        case pf::ui::Key::Down:
            select(row_ + 1);
            return true;
        default:
            return false;
        }
    };
    // Needs list_, so it comes after the table is made. It selects row 0; the next line then moves
    // to the document's style, and a name not found (-1) is clamped back to the first row.
    setFilter(QString());
    select(shown_.indexOf(current));
}

VXBibliographyStyleDialog::~VXBibliographyStyleDialog() = default;

void VXBibliographyStyleDialog::setFilter(const QString& filter)
{
    const QString wanted = filter.trimmed();
    shown_.clear();
    // An empty filter is contained in every name, so it shows the whole collection.
    for (const QString& style : styles_)
        if (style.contains(wanted, Qt::CaseInsensitive))
            shown_.append(style);
    // A name typed whole comes first.
    if (const qsizetype exact = shown_.indexOf(wanted.toLower()); exact > 0)
        shown_.move(exact, 0);
    list_->reloadData();
    select(shown_.isEmpty() ? -1 : 0);
}

void VXBibliographyStyleDialog::select(int64_t row)
{
    // The empty list is handled apart because std::clamp needs its upper bound not below the lower
    // one. With five rows, 7 becomes 4 and -1 becomes 0, so the arrow keys stop at the ends.
    row_ = shown_.isEmpty() ? -1 : std::clamp<int64_t>(row, 0, shown_.size() - 1);
    list_->setSelectedRowNotify(row_, false);
    list_->scrollToShowSelection();
}

// value() gives an empty string for a row outside the list, -1 included; callers test for that.
QString VXBibliographyStyleDialog::chosenStyle() const { return shown_.value(row_); }

void VXBibliographyStyleDialog::tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&)
{
    // The clicked row must be in row_ before finish reads chosenStyle.
    select(row);
    finish(true);
}

std::optional<QString> VXBibliographyStyleDialog::runForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    // Cleared for each run, so a modal loop that ends without finish counts as cancelled.
    ok_ = false;
    running_ = true;
    filter_->selectText();
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    if (!ok_ || chosenStyle().isEmpty())
        return std::nullopt;
    return chosenStyle();
}

void VXBibliographyStyleDialog::finish(bool ok)
{
    if (!running_)
        return;
    // OK with no style matching the filter keeps the window open.
    if (ok && chosenStyle().isEmpty()) {
        pf::ui::Application::beep();
        return;
    }
    ok_ = ok;
    running_ = false;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}
