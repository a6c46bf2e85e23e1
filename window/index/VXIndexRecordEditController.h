#pragma once
// The editor of one index record inside its row of the index pane: the
// record's name (rich text), its sort string (a link that opens the
// sort-string popover), whether it is left out of the index, its comment,
// marker and tags, whether it is an alias and of which record (chosen in
// the record picker), and its cross-references, each to a record (chosen in
// the picker) or a free text (typed in the generic-reference popover).
//
// The controls write into the record at once or when a field is left; each
// write is an undoable change of the document's soup, so one user action is
// one undo step. An alias or a cross-reference that would close a loop
// through the record is refused with a beep.
//
// The pane asks for the row's cell as often as it reloads the row: the
// controls are made once and move into each new cell, a field keeping the
// keyboard it had.

#include "window/fields/VXHooterViewOwner.h"
#include "window/index/VXIndexRecordPicker.h"
#include "window/index/VXIndexRecordPopovers.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <memory>
#include <vector>

class VXCheckboxButton;
class VXBlockBasedButton;
class VXDocumentStyleEnvironment;
class VXIndex;
class VXIndexRecord;
class VXIndexRecordCrossReference;
class VXIndexRecordEditController;
class VXIndexRecordView;
class VXLabelView;
class VXMarkerSelectorView;
class VXNewTableViewCellView;
class VXRolloverTextButton;
class VXSoup;
class VXTagSetEditor;
class VXTarsinPartialAttributesTextField;
class VXTarsinTextField;
namespace pf::ui {
class View;
}

class VXIndexRecordEditControllerOwner {
public:
    virtual ~VXIndexRecordEditControllerOwner() = default;
    virtual VXSoup* soupForRecordEditController(VXIndexRecordEditController&) = 0;
    virtual pf::Ref<pf::Array> documentIndexesForRecordEditController(VXIndexRecordEditController&) = 0;
    virtual VXIndex* currentDocumentIndexForRecordEditController(VXIndexRecordEditController&) = 0;
    // The cell's collapse strip was pressed.
    virtual void recordEditCellControllerCollapse(VXIndexRecordEditController&) = 0;
    virtual VXDocumentStyleEnvironment* styleEnvironmentForRecordEditController(VXIndexRecordEditController&) = 0;
};

class VXIndexRecordEditController : public pf::Object, public VXHooterViewOwner {
public:
    static constexpr double ReferenceRowHeight = 22;
    VXIndexRecordEditController(VXIndexRecordEditControllerOwner* owner, pf::Ref<VXIndexRecord> record);
    ~VXIndexRecordEditController() override;
    static pf::Ref<VXIndexRecordEditController> initWithOwnerIndexRecord(VXIndexRecordEditControllerOwner* owner,
                                                                        pf::Ref<VXIndexRecord> record)
    {
        return pf::make<VXIndexRecordEditController>(owner, std::move(record));
    }

    // The open row's height: the controls and one line per cross-reference.
    static double contentHeightForIndexRecord(const VXIndexRecord* record);
    static double rowHeightForIndexRecord(const VXIndexRecord* record, double width);

    VXIndexRecordEditControllerOwner* owner() const { return owner_; }
    void setOwner(VXIndexRecordEditControllerOwner* owner) { owner_ = owner; }
    VXIndexRecord* indexRecord() const { return record_.get(); }
    // Made on the first call for the width the row's content has; later
    // calls move the controls into a new cell, or make them anew for a new
    // width while no field has the keyboard.
    std::unique_ptr<VXNewTableViewCellView> cellView(double contentWidth = 0);
    VXIndexRecordView* indexRecordView() const { return rowView_; }

    // The controls read from the record (not while it is being written).
    void adjustToRecord();
    void adjustIcon();
    // The name, comment, tags, marker and exclusion written into the record.
    void flushEditing();
    void triggerCollapse();
    // The name field takes the keyboard with its text selected.
    void editName();

    // False (and a beep) when refused: a loop, or a record of another soup.
    bool setAliasTarget(VXIndexRecord* target);
    bool addReference(VXIndexRecordCrossReference* reference);
    bool replaceReferenceAtIndex(VXIndexRecordCrossReference* reference, uint64_t index);
    void deleteReferenceAtIndex(uint64_t index);
    // The text a row of the cross-reference list shows: the generic text,
    // or the name of the record referred to (empty when it is gone).
    QString referenceTitleAtIndex(uint64_t index) const;

    // ---- the controls' actions ----
    void sortStringButton();
    void excludeCheckbox();
    void markerSelector();
    void aliasCheckbox();
    void aliasNameButton();
    void addReferencesButton();
    void addDirectReferenceAction();
    void addGenericReferenceAction();
    void editReferenceAction(uint64_t index);

    // The open popovers; forgetting one closes it.
    VXIndexRecordSortStringEditController* sortStringEditPopover() const { return sortStringPopover_.get(); }
    VXIndexRecordPickerPopover* recordPickerPopover() const { return recordPickerPopover_.get(); }
    VXGenericIndexRecordReferenceEditPopover* genericReferenceEditPopover() const { return genericPopover_.get(); }

    VXTarsinPartialAttributesTextField* nameField() const { return nameField_; }
    VXRolloverTextButton* sortStringButtonView() const { return sortButton_; }
    VXCheckboxButton* excludeFromIndexCheckbox() const { return excludeCheckbox_; }
    VXTarsinTextField* commentField() const { return commentField_; }
    VXTagSetEditor* tagsField() const { return tagsField_; }
    VXMarkerSelectorView* markerSelectorView() const { return markerSelector_; }
    VXCheckboxButton* aliasCheckboxView() const { return aliasCheckbox_; }
    VXRolloverTextButton* aliasNameButtonView() const { return aliasButton_; }
    VXBlockBasedButton* addReferenceButton() const { return addButton_; }

    // ---- VXHooterViewOwner ----
    VXDocumentStyleEnvironment* hooterViewStyleEnvironment(VXHooterView&) override;
    bool hooterViewDoCommandBySelector(VXHooterView& field, const QString& selector) override;
    void hooterViewTextDidChange(VXHooterView& field) override;
    void hooterViewDidLoseFocus(VXHooterView& field) override;

    // The row view or its cell is going.
    void rowViewWillClose(const pf::ui::View* view);
    void cellWillClose(const VXNewTableViewCellView* cell);
    void refocusAfterMove();

    const char* className() const override { return "VXIndexRecordEditController"; }

private:
    std::unique_ptr<pf::ui::View> makeForm(const pf::Rect& frame);
    void layoutReferences();
    void pickRecord(VXIndexRecord* start, pf::ui::View* from, std::function<void(pf::Ref<VXIndexRecord>)> completion);
    void editGenericText(const pf::AttributedString* text, pf::ui::View* from,
                         std::function<void(pf::Ref<pf::AttributedString>)> completion);
    void setReferences(const pf::Array* references);
    bool referenceAllowed(VXIndexRecordCrossReference* reference) const;

    VXIndexRecordEditControllerOwner* owner_;
    pf::Ref<VXIndexRecord> record_;
    int64_t blockAdjusting_ = 0;

    pf::Ref<VXIndexRecordSortStringEditController> sortStringPopover_;
    pf::Ref<VXIndexRecordPickerPopover> recordPickerPopover_;
    pf::Ref<VXGenericIndexRecordReferenceEditPopover> genericPopover_;

    VXNewTableViewCellView* cell_ = nullptr;
    VXIndexRecordView* rowView_ = nullptr;
    pf::ui::View* form_ = nullptr;
    VXTarsinPartialAttributesTextField* nameField_ = nullptr;
    VXRolloverTextButton* sortButton_ = nullptr;
    VXCheckboxButton* excludeCheckbox_ = nullptr;
    VXTarsinTextField* commentField_ = nullptr;
    VXMarkerSelectorView* markerSelector_ = nullptr;
    VXTagSetEditor* tagsField_ = nullptr;
    VXCheckboxButton* aliasCheckbox_ = nullptr;
    VXRolloverTextButton* aliasButton_ = nullptr;
    VXBlockBasedButton* addButton_ = nullptr;
    pf::ui::View* referencesView_ = nullptr;
    VXHooterView* refocusField_ = nullptr;
    double formWidth_ = 0;
};
