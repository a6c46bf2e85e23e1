#pragma once
// The quick index panel's popover for a new index record: a name field that
// starts with the selected text, Add, Add & Mark and Cancel. The add buttons
// are on only while the name has characters. Every close reports through
// the completion: the name (none for Cancel, Escape or a click away) and
// whether the new record should mark the selection at once.

#include "controls/popovers/VXPopover.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VXBlockBasedButton;
namespace pf::ui {
class TextField;
class View;
}

class VXQuickIndexAddRecordPopover : public VXPopoverController {
public:
    static constexpr double Width = 280;
    static constexpr double Height = 84;

    ~VXQuickIndexAddRecordPopover() override;

    // Shows it from the view with the name selected in its field; a shown
    // popover is left as it is.
    void showForView(pf::ui::View* view, const QString& recordName,
                     std::function<void(VXQuickIndexAddRecordPopover&)> completion);
    bool isShown() const { return popover() && popover()->isShown(); }

    // The name to add; none once the popover closed without adding.
    const std::optional<QString>& recordName() const { return recordName_; }
    bool markRecord() const { return markRecord_; }

    // The buttons' actions.
    void addRecord(bool mark);
    void cancel();
    bool addButtonsEnabled() const;

    pf::ui::TextField* recordNameField() const { return nameField_; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;

private:
    void adjustButtons();

    std::optional<QString> recordName_;
    bool markRecord_ = false;
    bool added_ = false;
    pf::ui::View* anchor_ = nullptr;
    std::function<void(VXQuickIndexAddRecordPopover&)> completion_;
    pf::ui::TextField* nameField_ = nullptr;
    VXBlockBasedButton* addButton_ = nullptr;
    VXBlockBasedButton* addAndMarkButton_ = nullptr;
};
