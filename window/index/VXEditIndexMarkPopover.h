#pragma once
// The popover over one index mark in the page: the mark's record (chosen in
// an embedded record picker: index chooser, filter and the index's records),
// its type, scope, scope size in paragraphs, locator prefix and suffix, and
// a Delete button. It edits a copy: Return or a click elsewhere hands the
// host the mark the controls give (none when no record is picked, which
// removes the mark, as Delete does); Escape hands it nothing to apply.
// Return in the picker's filter picks the first record listed (unless one
// listed is selected) and closes as Return does elsewhere; a double click
// in the list does not close it.

#include "window/index/VXIndexRecordPicker.h"

#include "controls/popovers/VXPopover.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexMark.h"

#include "pf/Array.h"
#include "pf/Object.h"
#include "pf/ui/Events.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace pf::ui {
class PopUpButton;
class TextField;
class View;
}

class VXEditIndexMarkPopover : public pf::Object, public VXPopoverController, public VXIndexRecordPickerControllerOwner {
public:
    static constexpr double Width = 300;
    static constexpr double Height = 400;
    static pf::Ref<VXEditIndexMarkPopover> create() { return pf::make<VXEditIndexMarkPopover>(); }
    VXEditIndexMarkPopover();
    ~VXEditIndexMarkPopover() override;

    void setDocumentIndexes(pf::Ref<pf::Array> indexes) { documentIndexes_ = std::move(indexes); }
    void setIndexMark(pf::Ref<VXIndexMark> mark) { indexMark_ = std::move(mark); }
    VXIndexMark* indexMark() const { return indexMark_.get(); }

    // Once only, the controls loaded from the mark.
    void showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect);
    void deleteAction();
    bool handleKey(const pf::ui::KeyEvent& event);
    // After the close: whether the host applies, and the mark (none removes).
    bool apply() const { return apply_; }
    pf::Ref<VXIndexMark> resultMark() const { return result_; }

    // The controls, as the user sets them.
    VXIndexRecordPickerController* recordPicker() const { return picker_.get(); }
    // The record picked in the picker, or none.
    VXIndexRecord* pickedRecord() const { return picker_->pickedIndexRecord(); }
    int32_t markType() const { return type_; }
    void setMarkType(int32_t type) { type_ = type; }
    int32_t markScope() const { return scope_; }
    // The count follows the scope: kept (at least 1) for Paragraph, 0 else.
    void setMarkScope(int32_t scope);
    uint64_t scopeSize() const { return scopeSize_; }
    // Below 1 becomes 1 (the count is asked for the paragraph scope only).
    void setScopeSize(int64_t size);
    const QString& prefix() const { return prefix_; }
    void setPrefix(const QString& text) { prefix_ = text; }
    const QString& suffix() const { return suffix_; }
    void setSuffix(const QString& text) { suffix_ = text; }

    // The controls read from the mark; the mark they give.
    void adjustToMark();
    pf::Ref<VXIndexMark> markFromUI() const;

    // As the picker's owner it takes the interface's defaults: a pick, and
    // a double click, change nothing until the close reads the pick.

    const char* className() const override { return "VXEditIndexMarkPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;
    void willCallCompletion() override;

private:
    void showControls();

    pf::Ref<pf::Array> documentIndexes_;
    pf::Ref<VXIndexMark> indexMark_;
    pf::Ref<VXIndexRecordPickerController> picker_ = VXIndexRecordPickerController::create();
    int32_t type_ = 0;
    int32_t scope_ = 0;
    uint64_t scopeSize_ = 0;
    QString prefix_, suffix_;
    pf::Rect rectInParent_{};
    bool deleted_ = false;
    bool cancelled_ = false;
    bool apply_ = false;
    pf::Ref<VXIndexMark> result_;

    pf::ui::PopUpButton* typePopup_ = nullptr;
    pf::ui::PopUpButton* scopePopup_ = nullptr;
    pf::ui::TextField* countField_ = nullptr;
    pf::ui::TextField* prefixField_ = nullptr;
    pf::ui::TextField* suffixField_ = nullptr;
};
