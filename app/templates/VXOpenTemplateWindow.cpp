#include "app/templates/VXOpenTemplateWindow.h"

#include "app/controller/VXTarsinDocumentController.h"

#include "libraries/assets/VXAssetItem.h"
#include "libraries/templates/VXTemplateManager.h"
#include "ui/controls/buttons/VXCheckboxButton.h"
#include "ui/controls/panels/VXPanelParts.h"
#include "ui/controls/additions/VXScreenAdditions.h"
#include "ui/controls/views/VXLabelView.h"
#include "ui/controls/views/VXSimpleColorView.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"

namespace {

constexpr double kBrowserWidth = 460;
constexpr double kBrowserHeight = 420;
constexpr double kGroupRowHeight = 26;
constexpr double kTemplateRowHeight = 30;

} // namespace

bool VXOpenTemplateWindow::skipTemplateBrowser()
{
    return pf::UserDefaults::standard()->boolForKey(kSkipTemplateBrowserKey);
}

void VXOpenTemplateWindow::setSkipTemplateBrowser(bool skip)
{
    pf::UserDefaults::standard()->setBoolForKey(skip, kSkipTemplateBrowserKey);
}

VXOpenTemplateWindow::VXOpenTemplateWindow(VXTarsinDocumentController& controller) : controller_(controller) {}

VXOpenTemplateWindow::~VXOpenTemplateWindow()
{
    if (table_)
        table_->setDataSource(nullptr);
}

bool VXOpenTemplateWindow::isVisible() const { return window_ && window_->isVisible(); }

void VXOpenTemplateWindow::orderOut()
{
    if (window_)
        window_->orderOut();
}

void VXOpenTemplateWindow::reloadRows()
{
    rows_.clear();
    VXTemplateManager* templates = VXTemplateManager::sharedManager();
    templates->didModifyTemplates();
    std::vector<pf::Ref<VXTemplateItemGroup>> groups = templates->factoryGroups();
    const auto& custom = templates->customGroups();
    groups.insert(groups.end(), custom.begin(), custom.end());
    for (const pf::Ref<VXTemplateItemGroup>& group : groups) {
        if (group->items().empty())
            continue;
        rows_.push_back({group->groupName(), nullptr});
        for (const pf::Ref<VXTemplateItem>& item : group->items())
            rows_.push_back({item->templateName(), item});
    }
}

void VXOpenTemplateWindow::show()
{
    makeWindow();
    reloadRows();
    table_->reloadData();
    // The first template is chosen unless the person picks another.
    for (uint64_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].item) {
            table_->setSelection({row});
            break;
        }
    skipBox_->setOn(skipTemplateBrowser());
    VXCenterOnVisibleFrameMinusPalettes(*window_);
    window_->makeKeyAndShow();
    table_->makeFirstResponder();
    if (didShow)
        didShow();
}

bool VXOpenTemplateWindow::showIfAnyTemplate()
{
    reloadRows();
    if (rows_.empty())
        return false;
    show();
    return true;
}

void VXOpenTemplateWindow::makeWindow()
{
    if (window_)
        return;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kBrowserWidth, kBrowserHeight),
                                               pf::ui::Window::Titled | pf::ui::Window::Closable,
                                               QStringLiteral("New from Template"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kBrowserWidth - x - w : x, y, w, h);
    };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kBrowserWidth, kBrowserHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    scroll_ = static_cast<pf::ui::ScrollView*>(
        content->addSubview(std::make_unique<pf::ui::ScrollView>(place(20, 60, kBrowserWidth - 40, kBrowserHeight - 80))));
    table_ = static_cast<VXNewTableView*>(
        scroll_->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, kBrowserWidth - 40, 10))));
    table_->setDataSource(this);
    table_->setIsRTL(rtl);
    table_->viewDidMoveToSuperview();
    auto box = std::make_unique<VXCheckboxButton>(place(20, 20, 220, 22), QStringLiteral("Skip this window for New"));
    box->setAction([this](VXBlockBasedButton&) {
        skipBox_->setOn(!skipBox_->isOn());
        setSkipTemplateBrowser(skipBox_->isOn());
    });
    skipBox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(box)));
    content->addSubview(VXMakePanelButton(place(kBrowserWidth - 120, 16, 100, 26), QStringLiteral("Choose"), true, [this] {
        pf::ui::Application::shared()->performLater([this] { chooseSelection(); });
    }));
    content->addSubview(VXMakePanelButton(place(kBrowserWidth - 230, 16, 100, 26), QStringLiteral("Cancel"), false,
                                          [this] { cancel(); }));
    window_->keyEquivalent = [this](const pf::ui::KeyEvent& event) {
        if (event.key != pf::ui::Key::Escape)
            return false;
        cancel();
        return true;
    };
    window_->shouldClose = [this] {
        cancel();
        return false;
    };
}

double VXOpenTemplateWindow::rowHeightForRowIndexFittingWidthTableView(uint64_t row, double, VXNewTableView&)
{
    return rows_[row].item ? kTemplateRowHeight : kGroupRowHeight;
}

std::unique_ptr<VXNewTableViewCellView> VXOpenTemplateWindow::cellViewForRowIndexTableView(uint64_t row,
                                                                                           VXNewTableView& table)
{
    const Row& shown = rows_[row];
    const double height = shown.item ? kTemplateRowHeight : kGroupRowHeight;
    auto label = std::make_unique<VXLabelView>(pf::makeRect(0, 0, table.frame().size.width - 30, height), shown.title,
                                               shown.item ? 13 : 12, !shown.item);
    // Presses belong to the row, which selects and chooses.
    label->setIgnoresMouseEvents(true);
    return VXNewTableViewCellView::viewWithContentView(std::move(label));
}

VXIndexSet VXOpenTemplateWindow::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&)
{
    // A group's row is a heading, never chosen.
    VXIndexSet templates;
    for (uint64_t row : proposed)
        if (row < rows_.size() && rows_[row].item)
            templates.insert(row);
    return templates;
}

void VXOpenTemplateWindow::doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&)
{
    pf::ui::Application::shared()->performLater([this, row] { chooseRow(row); });
}

bool VXOpenTemplateWindow::doCommandBySelectorForTableView(const QString& selector, VXNewTableView&)
{
    if (selector == QLatin1String("insertNewline:")) {
        pf::ui::Application::shared()->performLater([this] { chooseSelection(); });
        return true;
    }
    if (selector == QLatin1String("cancelOperation:")) {
        cancel();
        return true;
    }
    return false;
}

void VXOpenTemplateWindow::cancel()
{
    orderOut();
    if (didCancel)
        didCancel();
}

void VXOpenTemplateWindow::chooseSelection()
{
    if (!table_->selection().empty())
        chooseRow(*table_->selection().begin());
}

bool VXOpenTemplateWindow::chooseRow(uint64_t row)
{
    if (row >= rows_.size() || !rows_[row].item)
        return false;
    pf::Ref<VXAssetItem> asset =
        VXTemplateManager::sharedManager()->assetItemForTemplateID(rows_[row].item->templateID());
    if (!asset)
        return false;
    orderOut();
    return controller_.openNewDocumentFromTemplateAtPath(asset->rawURL());
}
