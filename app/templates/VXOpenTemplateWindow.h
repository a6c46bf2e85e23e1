#pragma once
// New from Template: the templates of the library by group (the factory
// ones, then the person's own folders), one of them chosen by a double
// click, Return or Choose, which opens an untitled copy of it. A box says
// whether New opens the default template without asking.

#include "ui/controls/tables/VXNewTableView.h"

#include "libraries/templates/VXTemplateItem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pf::ui {
class ScrollView;
class Window;
}
class VXCheckboxButton;
class VXTarsinDocumentController;

class VXOpenTemplateWindow : public VXNewTableViewDataSource {
public:
    inline static const QString kSkipTemplateBrowserKey = QStringLiteral("skip-template-browser");
    static bool skipTemplateBrowser();
    static void setSkipTemplateBrowser(bool skip);

    explicit VXOpenTemplateWindow(VXTarsinDocumentController& controller);
    ~VXOpenTemplateWindow() override;

    // Reads the library again and shows the window in front.
    void show();
    // Shows it when the library holds a template; false otherwise.
    bool showIfAnyTemplate();
    void orderOut();
    bool isVisible() const;
    // Sent when the window appears (the welcome window goes), and when the
    // person dismissed it without choosing.
    std::function<void()> didShow;
    std::function<void()> didCancel;

    // One row per group, then one per template of it.
    struct Row {
        QString title;
        pf::Ref<VXTemplateItem> item; // none for a group's row
    };
    const std::vector<Row>& rows() const { return rows_; }
    // Opens an untitled copy of the template of the row; false for a
    // group's row or a template that did not open.
    bool chooseRow(uint64_t row);

    uint64_t rowCountInTableView(VXNewTableView&) override { return rows_.size(); }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double, VXNewTableView&) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView&) override;
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView&) override { return rows_[row].item ? 1 : 0; }
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&) override;
    void doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&) override;
    bool doCommandBySelectorForTableView(const QString& selector, VXNewTableView&) override;

private:
    void makeWindow();
    void reloadRows();
    void chooseSelection();
    void cancel();

    VXTarsinDocumentController& controller_;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::ScrollView* scroll_ = nullptr;
    VXNewTableView* table_ = nullptr;
    VXCheckboxButton* skipBox_ = nullptr;
    std::vector<Row> rows_;
};
