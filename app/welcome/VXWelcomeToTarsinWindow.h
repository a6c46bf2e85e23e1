#pragma once
// The window that greets the person when the program starts without a
// document: the recent documents with their first pages in small and when
// each was last opened (a double click opens the selected ones), a button
// for a new document and one for opening another, and the version. It goes
// as soon as a document opens. One for the run, made when first shown.

#include "controls/tables/VXNewTableView.h"
#include "controls/views/VXSimpleColorView.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class VXTarsinBorderlessWindow;
class VXTarsinDocumentController;

namespace pf::ui {
class ScrollView;
class Window;
}

class VXWelcomeToTarsinWindow : public VXNewTableViewDataSource, public VXSimpleColorViewDelegate {
public:
    static constexpr double kWidth = 720;
    static constexpr double kHeight = 440;
    static constexpr double kSideWidth = 400;

    explicit VXWelcomeToTarsinWindow(VXTarsinDocumentController& controller);
    ~VXWelcomeToTarsinWindow() override;

    // Reads the recent documents again, and shows the window centred and in
    // front.
    void show();
    void orderOut();
    bool isVisible() const;
    // A document opened: the window goes.
    void relatedWindowDidOpen() { orderOut(); }

    QStringList recentPaths();
    bool showsNoRecentDocuments() const { return blocked_; }
    pf::ui::Window* window() const;
    VXNewTableView* recentsTable() const { return table_; }

    // Sent when the person closed the window (its close button, Escape).
    std::function<void()> didClose;

    // The buttons' work.
    void newDocument();
    void openAnotherDocument();
    // Opens the documents, each through the controller; one that does not
    // open is told of and the rest still open.
    void openPaths(const QStringList& paths);

    // ---- the list ----
    uint64_t rowCountInTableView(VXNewTableView&) override { return uint64_t(recentPaths().size()); }
    double rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView&) override;
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }
    void doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&) override;
    bool doCommandForTableView(VXCommand command, VXNewTableView&) override;

    // ---- the "No Recent Documents" pane ----
    void drawSimpleColorViewInContextRect(VXSimpleColorView& view, pf::GraphicsContext& context,
                                          const pf::Rect& rect) override;

private:
    void makeWindow();
    void clearRecentPaths();
    void adjustBlocking();
    void openSelectedRows();
    void closeByPerson();

    VXTarsinDocumentController& controller_;
    std::unique_ptr<VXTarsinBorderlessWindow> window_;
    pf::ui::View* pane_ = nullptr;
    pf::ui::ScrollView* scroll_ = nullptr;
    VXNewTableView* table_ = nullptr;
    VXSimpleColorView* blocker_ = nullptr;
    std::optional<QStringList> recentPaths_;
    bool blocked_ = false;
};
