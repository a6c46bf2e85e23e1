#pragma once
// The sheet an EPUB export shows first: the book's title, author, subject
// and unique identifier, its cover picture and its reading order (the
// spine), whose parts are included or left out by their boxes and
// reordered by dragging. It edits a copy of the document's prepared setup
// and hands it back after Export or Save; Cancel hands back nothing.

#include "ui/controls/tables/VXNewTableView.h"

#include "model/attributes/values/VXEPUBSetup.h"

#include <QString>

#include <functional>
#include <memory>

class VXImageView;
namespace pf::ui {
class TextField;
class Window;
}

inline const QString VXEPUBSetupSheetSpineElementDragType = QStringLiteral("VXEPUBSetupSheetSpineElementDragType");

class VXEPUBSetupSheetController : public VXNewTableViewDataSource {
public:
    enum Result : int32_t { Cancel = 0, Export = 1, Save = 2 };

    VXEPUBSetupSheetController();
    ~VXEPUBSetupSheetController() override;

    // Runs the sheet over the parent on a copy of the setup; the completion
    // gets the edited setup (none after Cancel) and whether to export.
    static void presentSheetWithEPUBSetupOverWindow(
        const VXEPUBSetup* setup, pf::ui::Window* parent,
        const std::function<void(pf::Ref<VXEPUBSetup> setup, bool exportBook)>& completion);
    // What runs the sheet once it is filled (tests drive it; the modal run
    // when unset). Answers the result.
    using Runner = std::function<Result(VXEPUBSetupSheetController&)>;
    static void setRunner(Runner runner);

    void setEpubSetup(const VXEPUBSetup* setup);
    VXEPUBSetup* epubSetup() const { return epubSetup_.get(); }
    void setSpine(pf::Ref<VXPXSpine> spine);
    Result sheetResult() const { return result_; }

    // ---- the controls' actions ----
    void exportButton() { finish(Export); }
    void saveButton() { finish(Save); }
    void cancelButton() { finish(Cancel); }
    void regenerateUUIDButton();
    void coverImageChanged();
    void textFieldChanged(pf::ui::TextField* field);
    // The row's include box clicked.
    void spineElementIncludeChanged(uint64_t row, bool include);
    // The rows dragged dropped before the target row: refused (false) when
    // nothing would move.
    bool moveSpineRowsToIndex(const VXIndexSet& rows, uint64_t target);
    // What a row of the spine reads ("Cover Page", "Unit: …") and whether
    // its box can be clicked.
    QString captionOfSpineRow(uint64_t row) const;
    bool spineRowIsEditable(uint64_t row) const;

    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::TextField* titleField() const { return titleField_; }
    pf::ui::TextField* authorField() const { return authorField_; }
    pf::ui::TextField* subjectField() const { return subjectField_; }
    pf::ui::TextField* uniqueIDField() const { return uniqueIDField_; }
    VXImageView* coverImageView() const { return coverImageView_; }
    VXNewTableView* spineTable() const { return spineTable_; }

    // ---- the spine table's source ----
    uint64_t rowCountInTableView(VXNewTableView& table) override;
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t, VXNewTableView&) override { return 0; }
    bool implementsWriteToDragPasteboard() const override { return true; }
    void tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard& board, const VXIndexSet& rows) override;
    VXNewTableViewDropPosition validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                     const pf::ui::Pasteboard& board) override;
    bool implementsAcceptDrop() const override { return true; }
    bool acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position, const pf::ui::Pasteboard& board) override;

private:
    void loadWindow();
    void readEpubSetup();
    void finish(Result result);
    static VXIndexSet rowsOfPasteboard(const pf::ui::Pasteboard& board);

    pf::Ref<VXEPUBSetup> epubSetup_;
    Result result_ = Cancel;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* titleField_ = nullptr;
    pf::ui::TextField* authorField_ = nullptr;
    pf::ui::TextField* subjectField_ = nullptr;
    pf::ui::TextField* uniqueIDField_ = nullptr;
    VXImageView* coverImageView_ = nullptr;
    VXNewTableView* spineTable_ = nullptr;
};
