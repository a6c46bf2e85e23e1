#pragma once
// The template browser's two panes held together: the folder list (the
// header "Default", the group of all templates and the factory groups, the
// header "Custom Templates" and the person's own groups) and the grid of
// the selected group's templates, both fed from the shared template
// manager and reloaded whenever the person's templates change.

#include "app/templates/VXFileBrowser.h"
#include "app/templates/VXFileBrowserItem.h"

#include "libraries/templates/VXTemplateItem.h"
#include "controls/tables/VXNewTableView.h"

#include "pf/NotificationCenter.h"

#include <QString>

#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace pf::ui {
class Menu;
}
class VXFileBrowserController;
class VXSplitView;

class VXFileBrowserControllerDelegate {
public:
    virtual ~VXFileBrowserControllerDelegate() = default;
    virtual void fileBrowserSelectionChanged(VXFileBrowserController& controller) = 0;
    virtual void fileBrowserDidDoubleClickItem(VXFileBrowserController& controller) = 0;
    virtual std::unique_ptr<pf::ui::Menu> menuForItemWithIDBrowserController(const VXTemplateID* templateID,
                                                                             VXFileBrowserController& controller) = 0;
};

class VXFileBrowserController : public VXFileBrowserDataSource, public VXNewTableViewDataSource {
public:
    static constexpr double kMinimumSourceListWidth = 110;
    static constexpr double kMinimumGridWidth = 150;

    VXFileBrowserController();
    ~VXFileBrowserController() override;

    void setDelegate(VXFileBrowserControllerDelegate* delegate) { delegate_ = delegate; }
    // The two panes, made by the window that shows them.
    void setViews(VXNewTableView* folderTable, VXFileBrowser* fileBrowser);
    VXNewTableView* folderTable() const { return folderTable_; }
    VXFileBrowser* fileBrowser() const { return fileBrowser_; }

    // A row of the folder list: a section header's text or a group.
    using Row = std::variant<QString, pf::Ref<VXTemplateItemGroup>>;
    const std::vector<Row>& templateItemGroups() const { return rows_; }

    void reloadData();
    void templatesFolderDidChange();

    VXTemplateItemGroup* selectedGroup() const;
    VXTemplateItem* selectedItem() const;
    pf::Ref<VXTemplateID> selectedItemID() const;
    QString selectedSubfolderID() const;
    // Without an identifier the group of all templates and its first one;
    // otherwise the group given (or the identifier's own) and the template
    // in it, each falling back to the first.
    void selectItemWithIDInSubfolderWithID(const VXTemplateID* templateID, const QString& groupID);
    void focusOnBrowser();
    void adjustToCurrentSelectedItem();

    // The widest row's title with its margin and indent; kept until the
    // next reload.
    double optimalSourceListWidth();
    // A proposed width of the folder list, snapped to the optimal width when
    // within 10 points of it, at least 110 points, leaving the grid 150
    // points and the divider.
    double constrainSplitPosition(double proposed, double total, double dividerThickness);
    // The folder list's width once the split view changed size: the width
    // it had, at least 110 points, narrowed only so far that the grid keeps
    // 150 points and the divider.
    static double resizedSourceListWidth(double width, double total, double dividerThickness);
    // Gives the split view of the two panes both rules above.
    void constrainSplitView(VXSplitView& split, bool rightToLeft);
    // The folder list (`listWidth` wide) and the grid as the split view's
    // two panes, the list leading (at the right in a right-to-left
    // interface), each in a scroll view; this controller feeds both and
    // constrains the split view. On a panel both scroll views are clear,
    // otherwise the grid stands on white.
    void addPanesToSplitView(VXSplitView& split, bool rightToLeft, double listWidth, bool onPanel);

    // The grid's data source.
    uint64_t numberOfItemsInFileBrowser(VXFileBrowser& browser) override;
    std::unique_ptr<VXFileBrowserItem> fileBrowserItemAtIndex(VXFileBrowser& browser, uint64_t index) override;
    void selectedItemChangedInFileBrowser(VXFileBrowser& browser) override;
    void doubleClickedItem(VXFileBrowser& browser) override;
    std::unique_ptr<pf::ui::Menu> menuForItemAtIndex(VXFileBrowser& browser, uint64_t index) override;

    // The folder list's data source.
    uint64_t rowCountInTableView(VXNewTableView&) override { return rows_.size(); }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView&) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView&) override;
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&) override;
    void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&, const VXIndexSet&) override;

    // The picture the grid draws for a template (decoded once a listing).
    VXFileBrowserPicture* pictureForItem(VXTemplateItem* item);

private:
    VXTemplateItemGroup* groupAtRow(uint64_t row) const;

    VXFileBrowserControllerDelegate* delegate_ = nullptr;
    VXNewTableView* folderTable_ = nullptr;
    VXFileBrowser* fileBrowser_ = nullptr;
    std::vector<Row> rows_;
    double optimalSourceListWidth_ = -1.0;
    std::map<const VXTemplateItem*, std::unique_ptr<VXFileBrowserPicture>> pictures_;
    pf::NotificationCenter::Token observation_;
};
