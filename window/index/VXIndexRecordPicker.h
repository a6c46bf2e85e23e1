#pragma once
// Choosing one index record of the document: an index chooser, a text
// filter and the chosen index's records as an indented list, kept by an
// index record browser of its own (which follows no undo). The picker can
// be told a record to select first and a record that cannot be picked (the
// record being edited). VXIndexRecordPickerController is that group of
// controls, hosted by the record picker popover (below) and the index mark
// popover; VXIndexRecordPickerPopover shows it with a Choose button.

#include "window/controls/VXSidePaneList.h"
#include "window/index/VXIndexRecordBrowserController.h"

#include "controls/popovers/VXPopover.h"
#include "controls/tables/VXNewTableView.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <functional>
#include <memory>

class VXBlockBasedButton;
class VXIndex;
class VXIndexRecord;
class VXIndexRecordPickerController;
namespace pf::ui {
class PopUpButton;
class TextField;
class View;
}

class VXIndexRecordPickerControllerOwner {
public:
    virtual ~VXIndexRecordPickerControllerOwner() = default;
    // The list, the index or the selection changed.
    virtual void adjustForIndexRecordPickerController(VXIndexRecordPickerController&) {}
    // A double click with a record selected.
    virtual void pickingCompleteForIndexPickerController(VXIndexRecordPickerController&) {}
};

class VXIndexRecordPickerController : public pf::Object,
                                      public VXIndexRecordBrowserControllerOwner,
                                      public VXNewTableViewDataSource {
public:
    VXIndexRecordPickerController();
    ~VXIndexRecordPickerController() override;
    static pf::Ref<VXIndexRecordPickerController> create() { return pf::make<VXIndexRecordPickerController>(); }

    void setOwner(VXIndexRecordPickerControllerOwner* owner) { owner_ = owner; }
    void setDocumentIndexes(pf::Ref<pf::Array> indexes) { documentIndexes_ = std::move(indexes); }
    void setDocumentIndex(pf::Ref<VXIndex> index) { documentIndex_ = std::move(index); }
    void setTargetRecord(pf::Ref<VXIndexRecord> record) { targetRecord_ = std::move(record); }
    void setSourceRecord(pf::Ref<VXIndexRecord> record) { sourceRecord_ = std::move(record); }
    VXIndexRecord* sourceRecord() const { return sourceRecord_.get(); }
    const QString& lastSelectedIndexID() const { return lastSelectedIndexID_; }

    // The controls, made once; `reload` then fills them.
    std::unique_ptr<pf::ui::View> makeView(const pf::Rect& frame);
    void reload();
    VXIndex* defaultDocumentIndex() const;
    // Makes the index holding the record current (the starting index
    // searched first) and selects its row; none, or a record in no index,
    // leaves nothing selected.
    void selectRecordWithID(const QString& soupKey);
    VXIndexRecord* pickedIndexRecord() const;
    VXIndex* pickedDocumentIndex() const { return browser_->currentDocumentIndex(); }
    void setCurrentDocumentIndex(const VXIndex* index);
    void setTextFilter(const QString& filter);
    // Return in the filter field: the selected record, else the first
    // listed one that may be picked, is picked.
    void pickFromFilterField();
    VXIndexRecordBrowserController* browser() const { return browser_.get(); }
    VXNewTableView* recordsTable() const { return list_.table(); }
    pf::ui::TextField* textFilterField() const { return textFilterField_; }

    // ---- VXIndexRecordBrowserControllerOwner ----
    void refreshDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override {}
    void refreshRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadFilterDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override;
    void reloadExpandedItemForIndexRecordBrowserController(VXIndexRecordBrowserController*) override {}
    void reloadTagRepertoireDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController*) override {}
    VXPlatformUndoManager* undoManager() override { return nullptr; }

    // ---- VXNewTableViewDataSource ----
    uint64_t rowCountInTableView(VXNewTableView&) override;
    double rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&) override { return 22; }
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView&) override;
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView&) override;
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&) override;
    void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&, const VXIndexSet& to) override;
    void doubleClickRowEventTableView(uint64_t row, const pf::ui::MouseEvent&, VXNewTableView&) override;
    bool doCommandForTableView(VXCommand command, VXNewTableView&) override;

    const char* className() const override { return "VXIndexRecordPickerController"; }

private:
    void setupDocumentIndexesPopup();
    void adjustDocumentIndexesPopup();
    void adjustOwner();
    VXIndexRecord* recordAtRow(uint64_t row) const;

    VXIndexRecordPickerControllerOwner* owner_ = nullptr;
    pf::Ref<VXIndexRecordBrowserController> browser_;
    pf::Ref<pf::Array> documentIndexes_;
    pf::Ref<VXIndex> documentIndex_;
    pf::Ref<VXIndexRecord> targetRecord_;
    pf::Ref<VXIndexRecord> sourceRecord_;
    QString lastSelectedIndexID_;
    pf::ui::PopUpButton* documentIndexesPopup_ = nullptr;
    pf::ui::TextField* textFilterField_ = nullptr;
    VXSidePaneList list_;
};

class VXIndexRecordPickerPopover : public pf::Object, public VXPopoverController, public VXIndexRecordPickerControllerOwner {
public:
    static constexpr double Width = 260;
    static constexpr double Height = 300;
    static pf::Ref<VXIndexRecordPickerPopover> create() { return pf::make<VXIndexRecordPickerPopover>(); }
    ~VXIndexRecordPickerPopover() override;

    // Once; `completion` gets the chosen record at the close, or none when
    // the popover closed without a choice.
    void showForView(pf::ui::View* view, pf::Ref<pf::Array> documentIndexes, pf::Ref<VXIndex> documentIndex,
                     pf::Ref<VXIndexRecord> targetRecord, pf::Ref<VXIndexRecord> sourceRecord,
                     std::function<void(pf::Ref<VXIndexRecord>)> completion);
    VXIndexRecordPickerController* pickerController() const { return picker_.get(); }
    void chooseButton();
    bool chooseButtonEnabled() const;

    void adjustForIndexRecordPickerController(VXIndexRecordPickerController&) override;
    void pickingCompleteForIndexPickerController(VXIndexRecordPickerController&) override { chooseButton(); }

    const char* className() const override { return "VXIndexRecordPickerPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;

private:
    pf::Ref<VXIndexRecordPickerController> picker_ = VXIndexRecordPickerController::create();
    std::function<void(pf::Ref<VXIndexRecord>)> completion_;
    pf::Ref<VXIndexRecord> chosen_;
    pf::ui::View* anchor_ = nullptr;
    VXBlockBasedButton* chooseButton_ = nullptr;
};
