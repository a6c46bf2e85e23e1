#pragma once
// Asks for the document's citation style: the CSL styles of the system's
// collection by name, narrowed by what is typed; Return or OK takes the
// style chosen, Escape or Cancel none.

#include "controls/tables/VXTableView.h"

#include "pf/ui/Window.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace pf::ui {
class TextField;
}

class VXBibliographyStyleDialog : public VXTableViewDataSource {
public:
    // The styles' names ("apa", "ieee") and the document's style.
    VXBibliographyStyleDialog(QStringList styles, const QString& current);
    ~VXBibliographyStyleDialog() override;
    // The names of the styles in the folder (files ending in ".csl"), sorted.
    static QStringList stylesInFolder(const QString& folder);

    std::optional<QString> runForWindow(pf::ui::Window* parent);
    void setFilter(const QString& filter);
    const QStringList& shown() const { return shown_; }
    // The style chosen now; empty when none.
    QString chosenStyle() const;

    uint64_t numberOfRowsForVXTableView(VXTableView&) override { return uint64_t(shown_.size()); }
    QString stringForRowTableView(int64_t row, VXTableView&) override { return shown_.value(row); }
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&) override;
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override { row_ = row; }
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }

private:
    void select(int64_t row);
    void finish(bool ok);

    QStringList styles_;
    QStringList shown_;
    int64_t row_ = -1;
    bool ok_ = false;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* filter_ = nullptr;
    VXTableView* list_ = nullptr;
};
