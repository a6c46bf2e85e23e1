#pragma once
// The small popovers of the index record editor and the index pane:
//
// - the sort-string popover: sort a record by its name, or by a string of
//   its own typed in a field; Set hands back the chosen string (the name
//   itself for the first choice), a dismissal hands back none;
// - the generic-reference popover: the rich text of a cross-reference that
//   names no record; Set is on once the text has a character;
// - the manual locators popover: a record's typed locators, each a mark
//   type and a text, added, deleted and moved up or down by its buttons or
//   by dragging the handle at the row's start; every close hands back the
//   list as it stands.
//
// Each is shown once from a view of its host and reports through its
// completion, after which the host stores the result and lets it go.

#include "controls/popovers/VXPopover.h"
#include "controls/popups/VXEnumPopUpButtonCell.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Object.h"
#include "pf/ui/Events.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXCheckboxButton;
class VXHooterViewOwner;
class VXBlockBasedButton;
class VXTarsinTextField;
class VXTarsinPartialAttributesTextField;
class VXNewTableView;
namespace pf::ui {
class PopUpButton;
class TextField;
class View;
}

class VXIndexRecordSortStringEditController : public pf::Object, public VXPopoverController {
public:
    static constexpr double Width = 260;
    static constexpr double Height = 130;
    static pf::Ref<VXIndexRecordSortStringEditController> create()
    {
        return pf::make<VXIndexRecordSortStringEditController>();
    }
    ~VXIndexRecordSortStringEditController() override;

    // `completion` gets the chosen string, or none when the popover closed
    // without Set.
    void showForView(pf::ui::View* view, const QString& originalString, const std::optional<QString>& overrideString,
                     std::function<void(std::optional<QString>)> completion);

    const QString& originalString() const { return originalString_; }
    const std::optional<QString>& overrideString() const { return overrideString_; }
    void useRecordNameRadio();
    void useCustomRadio();
    void customTextDidChange(const QString& text);
    bool setButtonEnabled() const;
    void setButton();

    VXTarsinTextField* customNameField() const { return customNameField_; }

    const char* className() const override { return "VXIndexRecordSortStringEditController"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;
    void willCallCompletion() override;

private:
    void adjust();

    QString originalString_;
    std::optional<QString> overrideString_;
    std::function<void(std::optional<QString>)> completion_;
    std::optional<QString> result_;
    bool set_ = false;
    pf::ui::View* anchor_ = nullptr;
    VXCheckboxButton* useRecordNameRadio_ = nullptr;
    VXCheckboxButton* useCustomRadio_ = nullptr;
    VXTarsinTextField* customNameField_ = nullptr;
    VXBlockBasedButton* setButton_ = nullptr;
    std::shared_ptr<VXHooterViewOwner> fieldOwner_;
};

class VXGenericIndexRecordReferenceEditPopover : public pf::Object, public VXPopoverController {
public:
    static constexpr double Width = 260;
    static constexpr double Height = 74;
    static pf::Ref<VXGenericIndexRecordReferenceEditPopover> create()
    {
        return pf::make<VXGenericIndexRecordReferenceEditPopover>();
    }
    ~VXGenericIndexRecordReferenceEditPopover() override;

    // The text ends in the end-of-text character; `completion` gets the set
    // text, or none when the popover closed without Set.
    void showForView(pf::ui::View* view, const pf::AttributedString* text,
                     std::function<void(pf::Ref<pf::AttributedString>)> completion);
    pf::AttributedString* genericText() const { return genericText_.get(); }
    bool setButtonEnabled() const;
    void setButton();
    VXTarsinPartialAttributesTextField* textField() const { return textField_; }

    const char* className() const override { return "VXGenericIndexRecordReferenceEditPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;
    void willCallCompletion() override;

private:
    void textDidChange();

    pf::Ref<pf::AttributedString> genericText_;
    std::function<void(pf::Ref<pf::AttributedString>)> completion_;
    bool set_ = false;
    pf::ui::View* anchor_ = nullptr;
    VXTarsinPartialAttributesTextField* textField_ = nullptr;
    VXBlockBasedButton* setButton_ = nullptr;
    std::shared_ptr<VXHooterViewOwner> fieldOwner_;
};

class VXManualLocatorsPopover : public pf::Object, public VXPopoverController {
public:
    static constexpr double Width = 300;
    static constexpr double Height = 200;
    static constexpr int VisibleRows = 5;
    static pf::Ref<VXManualLocatorsPopover> create() { return pf::make<VXManualLocatorsPopover>(); }
    ~VXManualLocatorsPopover() override;

    // `completion` gets the list as it stands at the close, whatever closed it.
    void showForView(pf::ui::View* view, const pf::Rect& rect, const pf::Array* locators,
                     std::function<void(pf::Ref<pf::Array>)> completion);
    pf::Array* locators() const { return locators_.get(); }
    void setLocators(const pf::Array* locators);

    // The edits, each a new list.
    void addLocator();
    void deleteLocatorAtRow(uint64_t row);
    void setTypeAtRow(uint64_t row, int32_t type);
    void setContentAtRow(uint64_t row, const QString& content);
    // Moves the row to the gap before `target` (0 to the count); a move next
    // to itself changes nothing and answers false.
    bool moveRow(uint64_t row, uint64_t target);
    int64_t selectedRow() const { return selected_; }
    void selectRow(int64_t row);

    const char* className() const override { return "VXManualLocatorsPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;
    void willCallCompletion() override;

private:
    // The views of one shown row; slot 0 is the top one.
    struct RowViews {
        pf::ui::View* grip = nullptr;
        pf::ui::PopUpButton* type = nullptr;
        pf::ui::TextField* field = nullptr;
    };

    void showRows();
    void addRowViews();
    void removeLastRowViews();
    void showLocatorInSlot(size_t slot);

    // The type column's cell, shown as each row's pop-up.
    VXEnumPopUpButtonCell typeCell_;
    // Rows are kept and refilled as the list changes, not made again: a
    // screen reader's tree of the popover then only gains or loses the rows
    // that came or went, and the field being typed in stays.
    std::vector<RowViews> rowViews_;
    pf::Ref<pf::Array> locators_;
    std::function<void(pf::Ref<pf::Array>)> completion_;
    int64_t selected_ = -1;
    uint64_t firstShown_ = 0;
    pf::ui::View* anchor_ = nullptr;
    pf::Rect rect_{};
    pf::ui::View* rowsView_ = nullptr;
    VXBlockBasedButton* deleteButton_ = nullptr;
    VXBlockBasedButton* upButton_ = nullptr;
    VXBlockBasedButton* downButton_ = nullptr;
    bool focusLastRow_ = false;
};
